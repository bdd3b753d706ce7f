// The memory the style browser's preset strip holds for many presets. Writes
// `count` presets (default 2,000), each with the 400 x 400 picture the preset
// writer embeds, into a temporary application-data folder; builds the style
// browser on the kit's fake host window and runs the message loop until every
// thumbnail shows its picture. Prints the resident memory before the browser
// and once every picture is shown, the bytes of the pictures the thumbnails
// hold and their size, how long the pictures took, and the peak resident
// memory of the process.
// Needs a display: xvfb-run -a bench_PresetStripMemory [count] (default 2000).

#include "BenchSupport.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessageThreadSlices.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "PresetWriter.h"
#include "SxMainLookAndFeel.h"
#include "TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
    using bench::Clock;
    using bench::msSince;

    constexpr int browserHeight = 140;
    constexpr int giveUpMs = 600000;

    // The same preset file `count` times: every preset's picture is decoded on its own.
    bool writePresets(const juce::File& folder, int count)
    {
        const auto picture = SxRef<SxImageRgbaBytes>::adopt(PresetWriter::makePicture(*bench::makePhoto(1200, 800)));
        if (!picture || !folder.createDirectory())
            return false;
        const juce::MemoryBlock file = PresetWriter::encode(SxPropertySet(), *picture);
        for (int i = 0; i < count; ++i)
            if (!folder.getChildFile("Preset " + juce::String(i + 1) + ".pre")
                     .replaceWithData(file.getData(), file.getSize()))
                return false;
        return true;
    }

    int picturesShown(const PresetImageList& list)
    {
        int shown = 0;
        for (int i = 0; i < list.getPresetFiles().size(); ++i)
            shown += list.getThumbnail(i)->getNormalImage().isValid() ? 1 : 0;
        return shown;
    }

    // The bytes of the distinct pictures the thumbnails show.
    double pictureMB(const PresetImageList& list)
    {
        std::set<const juce::ImagePixelData*> counted;
        double bytes = 0;
        for (int i = 0; i < list.getPresetFiles().size(); ++i)
        {
            const juce::Image picture = list.getThumbnail(i)->getNormalImage();
            if (!picture.isValid() || !counted.insert(picture.getPixelData()).second)
                continue;
            const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
            bytes += static_cast<double>(pixels.lineStride) * pixels.height;
        }
        return bytes / (1024.0 * 1024.0);
    }
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::actAsStandaloneApplication();
    juce::ScopedJuceInitialiser_GUI framework;
    SxMainLookAndFeelScope lookAndFeel;
    testing_support::TemporaryFolder appData;
    testing_support::ScopedEnvironment config { "XDG_CONFIG_HOME", appData.path().c_str() };
    if (!writePresets(PresetLibrary::effectFolder("Zarnello Pro"), count))
    {
        std::fprintf(stderr, "cannot write the presets\n");
        return 1;
    }
    {
        testing_support::FakeHost host;
        host.mainComponent.setSize(testing_support::FakeHost::mainWidth, testing_support::FakeHost::mainHeight);
        testing_support::TestWindow window(host.mainComponent);
        testing_support::pumpFor(300);
        const double before = bench::residentMemoryMB();

        PresetManager browser;
        host.mainComponent.addAndMakeVisible(browser);
        browser.setBounds(0, testing_support::FakeHost::mainHeight - browserHeight,
                          testing_support::FakeHost::mainWidth, browserHeight);
        const auto start = Clock::now();
        browser.buildUI();
        const PresetImageList& list = *browser.getImageList();
        const bool allShown = testing_support::pumpUntil([&] { return picturesShown(list) == count; }, giveUpMs);
        const double shownMs = msSince(start);
        testing_support::pumpFor(200);
        const double after = bench::residentMemoryMB();

        const juce::Image first = list.getThumbnail(0)->getNormalImage();
        std::printf("%d presets (400 x 400 pictures), thumbnail %d px: %s %.0f ms\n", list.getPresetFiles().size(),
                    list.getThumbnailSize(), allShown ? "every picture shown after" : "not every picture shown within",
                    shownMs);
        std::printf("pictures held: %.1f MB (%d x %d each)\n", pictureMB(list), first.getWidth(), first.getHeight());
        std::printf("resident memory: %.0f MB before the browser, %.0f MB with every picture shown (+%.0f MB)\n",
                    before, after, after - before);
        host.mainComponent.removeChildComponent(&browser);
    }
    std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
    return 0;
}
