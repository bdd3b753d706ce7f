// The style browser's hover pop-up over presets whose same-named ".jpg" beside them holds a
// large picture: one of 30.7 megapixels (6400 x 4800, over the largest side the strip decodes,
// PresetFiles::largestPictureSide, so the pop-up falls back on the picture inside the preset)
// and one of 16.8 megapixels (4096 x 4096, the largest it decodes). For each, the longest
// message-thread callback from the moment the display's pointer moves onto the thumbnail until
// the pop-up shows its picture, and 300 ms more; and when the picture shows. The presets and
// their pictures are written into a temporary application-data folder; the style browser is
// built on the kit's fake host window, the thumbnails' own pictures read first. Each run moves
// the pointer onto a thumbnail, follows the message loop, then moves it off (the pop-up closes)
// and follows the loop 300 ms more. Prints each run, the medians over the runs and the worst.
// Needs a display: xvfb-run -a bench_PresetHover [runs] (default 7).

#include "BenchSupport.h"
#include "DisplayPointer.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessageThreadSlices.h"
#include "PresetImageListButton.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "PresetWriter.h"
#include "SxKitWorker.h"
#include "SxMainLookAndFeel.h"
#include "TestFiles.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    using bench::Clock;
    using bench::msSince;
    using bench::Span;

    constexpr int browserHeight = 140;
    struct Picture
    {
        const char* preset;
        int width, height;
    };
    constexpr Picture pictures[] = { { "photo30", 6400, 4800 }, { "photo16", 4096, 4096 } };
    constexpr int settleMs = 300;
    constexpr int giveUpMs = 20000;

    // The preset with a small embedded picture, and its large ".jpg" beside it.
    bool writePreset(const juce::File& folder, const Picture& large)
    {
        const auto small = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(40, 40));
        small->fill(packColor(255, 90, 90, 90));
        if (!PresetWriter::save(folder, large.preset, PresetFiles::Kind::effect, SxPropertySet(), *small))
            return false;
        const SxRef<SxImageRgbaBytes> photo = bench::makePhoto(large.width, large.height);
        juce::Image picture;
        photo->wrapAsImage(picture);
        juce::FileOutputStream out(folder.getChildFile(juce::String(large.preset) + ".jpg"));
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality(0.85f);
        return out.openedOk() && jpeg.writeImageToStream(picture, out);
    }

    struct Run
    {
        Span longest;
        double pictureMs = -1;
    };

    void follow(int milliseconds, Span& longest)
    {
        const auto start = Clock::now();
        while (msSince(start) < milliseconds)
            bench::dispatchTimed(longest);
    }

    // Follows the message loop until the pop-up shows and the worker has nothing left to read
    // for it, and a message posted after that has run (so what the worker delivered has too).
    bool followUntilThePictureShows(Clock::time_point start, Span& longest)
    {
        bool delivered = false, posted = false;
        while (!delivered && msSince(start) < giveUpMs)
        {
            bench::dispatchTimed(longest);
            if (!posted && PresetImageListButton::getShownPopUp() != nullptr && sx::kitWorker().getNumJobs() == 0)
            {
                posted = true;
                juce::MessageManager::callAsync([&delivered] { delivered = true; });
            }
        }
        return delivered;
    }

    Run runOnce(juce::Point<int> onThumbnail)
    {
        Run run;
        const auto start = Clock::now();
        testing_support::moveDisplayPointer(onThumbnail.x, onThumbnail.y);
        if (followUntilThePictureShows(start, run.longest))
            run.pictureMs = msSince(start);
        follow(settleMs, run.longest);
        testing_support::moveDisplayPointer(0, 0);
        Span away;
        follow(settleMs, away);
        return run;
    }

    void measure(const Picture& large, juce::Component& thumbnail, int runs)
    {
        const juce::Point<int> onThumbnail = thumbnail.localPointToGlobal(thumbnail.getLocalBounds().getCentre());
        std::printf("a %d x %d picture (%.1f megapixels) beside the preset\n", large.width, large.height,
                    large.width * (double)large.height / 1.0e6);
        std::vector<Run> figures;
        for (int i = 0; i < runs; ++i)
        {
            figures.push_back(runOnce(onThumbnail));
            const Run& run = figures.back();
            std::printf("run %d: longest callback %.1f ms (cpu %.1f), picture shown after %.1f ms\n", i + 1,
                        run.longest.wallMs, run.longest.cpuMs, run.pictureMs);
        }
        std::printf("longest message-thread callback: median %.1f ms (cpu %.1f), worst %.1f ms (cpu %.1f)\n",
                    bench::medianOf(figures, [](const Run& r) { return r.longest.wallMs; }),
                    bench::medianOf(figures, [](const Run& r) { return r.longest.cpuMs; }),
                    bench::worstOf(figures, [](const Run& r) { return r.longest.wallMs; }),
                    bench::worstOf(figures, [](const Run& r) { return r.longest.cpuMs; }));
        std::printf("picture shown after: median %.1f ms, worst %.1f ms (-1: not within %d ms)\n",
                    bench::medianOf(figures, [](const Run& r) { return r.pictureMs; }),
                    bench::worstOf(figures, [](const Run& r) { return r.pictureMs; }), giveUpMs);
    }
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::actAsStandaloneApplication();
    juce::ScopedJuceInitialiser_GUI framework;
    SxMainLookAndFeelScope lookAndFeel;
    testing_support::TemporaryFolder appData;
    testing_support::ScopedEnvironment config { "XDG_CONFIG_HOME", appData.path().c_str() };
    for (const Picture& large : pictures)
        if (!writePreset(PresetLibrary::effectFolder("Zarnello Pro"), large))
        {
            std::fprintf(stderr, "cannot write the presets\n");
            return 1;
        }
    {
        testing_support::FakeHost host;
        host.mainComponent.setSize(testing_support::FakeHost::mainWidth, testing_support::FakeHost::mainHeight);
        testing_support::TestWindow window(host.mainComponent);
        PresetManager browser;
        host.mainComponent.addAndMakeVisible(browser);
        browser.setBounds(0, testing_support::FakeHost::mainHeight - browserHeight,
                          testing_support::FakeHost::mainWidth, browserHeight);
        browser.buildUI();
        const PresetImageList& list = *browser.getImageList();
        const auto allShown = [&]
        {
            for (int i = 0; i < list.getPresetFiles().size(); ++i)
                if (list.getThumbnail(i)->getNormalImage().isNull())
                    return false;
            return true;
        };
        if (list.getPresetFiles().size() != std::size(pictures) || !testing_support::pumpUntil(allShown, giveUpMs))
        {
            std::fprintf(stderr, "the thumbnails never showed their pictures\n");
            return 1;
        }
        testing_support::pumpFor(300);
        std::printf("%d cores, %d runs each\n", juce::SystemStats::getNumCpus(), runs);
        for (const Picture& large : pictures)
            for (int i = 0; i < list.getPresetFiles().size(); ++i)
                if (PresetLibrary::nameOf(list.getPresetFiles()[i]) == large.preset)
                    measure(large, *list.getThumbnail(i), runs);
        host.mainComponent.removeChildComponent(&browser);
    }
    std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
    return 0;
}
