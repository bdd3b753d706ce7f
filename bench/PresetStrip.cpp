// The style browser's preset strip with 30 presets: how long building it holds
// the message thread, the longest message-thread callback while the pictures
// arrive, and when the last thumbnail shows its picture. The presets are
// written with the program's preset writer into a temporary application-data
// folder, their pictures rendered from the default looks over a generated
// photo. Each run builds a new browser (nothing decoded yet) on the kit's fake
// host window and follows the message loop until every picture is shown and
// 200 ms more; then the same browser is rebuilt, its pictures kept, and
// followed for 200 ms. Text is drawn once before the runs (the fonts' set-up,
// timed apart). Prints each run, the medians over the runs and the worst.
// Needs a display: xvfb-run -a bench_PresetStrip [runs] (default 9).

#include "BenchSupport.h"
#include "DefaultLooks.h"
#include "EffectCategories.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "LayerRegistry.h"
#include "MessageThreadSlices.h"
#include "PhotoDocument.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "PresetRendering.h"
#include "PresetWriter.h"
#include "ProductDefinition.h"
#include "SxMainLookAndFeel.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    using bench::Clock;
    using bench::msSince;
    using bench::Span;

    constexpr int presetCount = 30;
    constexpr int browserHeight = 140;
    // How long the loop is followed after the last picture, for its paint.
    constexpr int settleMs = 200;
    constexpr int giveUpMs = 10000;

    // Writes presetCount presets, the default looks in turn, into the effect folder.
    bool writePresets(const juce::File& folder)
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        bool written = false;
        {
            PhotoDocument document(effects);
            if (document.openPicture(bench::makePhoto(1800, 1200)))
            {
                const auto& looks = DefaultLooks::all();
                std::vector<std::pair<SxPropertySet, SxRef<SxImageRgbaBytes>>> made;
                for (const DefaultLooks::Look& look : looks)
                {
                    SxPropertySet settings = DefaultLooks::makeSettings(look, document);
                    SxRef<SxImageRgbaBytes> render = renderPresetOver(document, settings);
                    made.emplace_back(std::move(settings), std::move(render));
                }
                written = true;
                for (int i = 0; i < presetCount && written; ++i)
                {
                    const auto& [settings, render] = made[static_cast<size_t>(i) % made.size()];
                    const juce::String name =
                        juce::String(looks[static_cast<size_t>(i) % looks.size()].name) + " " + juce::String(i + 1);
                    written = render && PresetWriter::save(folder, name, PresetFiles::Kind::effect, settings, *render);
                }
            }
        }
        LayerRegistry::layers().clear();
        return written;
    }

    // The framework sets up its fonts when the first text is drawn. The
    // program's window has drawn text before the strip shows; the benchmark
    // does it here, so the runs measure the strip alone.
    void drawFirstText()
    {
        juce::Image image(juce::Image::ARGB, 100, 30, true);
        juce::Graphics g(image);
        g.setFont(juce::Font(9.0f));
        g.drawText("Presets", 0, 0, 100, 30, juce::Justification::centred);
    }

    int picturesShown(const PresetImageList& list)
    {
        int shown = 0;
        for (int i = 0; i < list.getPresetFiles().size(); ++i)
            shown += list.getThumbnail(i)->getNormalImage().isValid() ? 1 : 0;
        return shown;
    }

    struct Run
    {
        Span build, longest, rebuild, longestAfterRebuild;
        double allShownMs = -1;
        int thumbnails = 0, shownAfterBuild = 0, shownAfterRebuild = 0;
    };

    // Follows the message loop for `milliseconds` after `start`, keeping the longest callback.
    void follow(Clock::time_point start, int milliseconds, Span& longest)
    {
        while (msSince(start) < milliseconds)
            bench::dispatchTimed(longest);
    }

    Run runOnce(testing_support::FakeHost& host)
    {
        Run run;
        PresetManager browser;
        host.mainComponent.addAndMakeVisible(browser);
        browser.setBounds(0, testing_support::FakeHost::mainHeight - browserHeight,
                          testing_support::FakeHost::mainWidth, browserHeight);

        const auto start = Clock::now();
        run.build = Span::of([&] { browser.buildUI(); });
        PresetImageList& list = *browser.getImageList();
        run.thumbnails = list.getPresetFiles().size();
        run.shownAfterBuild = picturesShown(list);
        while (picturesShown(list) < run.thumbnails && msSince(start) < giveUpMs)
            bench::dispatchTimed(run.longest);
        if (picturesShown(list) == run.thumbnails)
            run.allShownMs = msSince(start);
        follow(Clock::now(), settleMs, run.longest);

        const auto again = Clock::now();
        run.rebuild = Span::of([&] { list.rebuild(); });
        run.shownAfterRebuild = picturesShown(list);
        follow(again, settleMs, run.longestAfterRebuild);

        host.mainComponent.removeChildComponent(&browser);
        return run;
    }

    void print(const std::vector<Run>& runs)
    {
        const Run& first = runs.front();
        std::printf("%d presets, %d cores, %zu runs; pictures shown at once: %d after the build, %d after a rebuild\n",
                    first.thumbnails, juce::SystemStats::getNumCpus(), runs.size(), first.shownAfterBuild,
                    first.shownAfterRebuild);
        std::printf("build (the strip shown at once): median %.1f ms (cpu %.1f), worst %.1f ms\n",
                    bench::medianOf(runs, [](const Run& r) { return r.build.wallMs; }),
                    bench::medianOf(runs, [](const Run& r) { return r.build.cpuMs; }),
                    bench::worstOf(runs, [](const Run& r) { return r.build.wallMs; }));
        std::printf("longest callback while filling: median %.1f ms (cpu %.1f), worst %.1f ms (cpu %.1f)\n",
                    bench::medianOf(runs, [](const Run& r) { return r.longest.wallMs; }),
                    bench::medianOf(runs, [](const Run& r) { return r.longest.cpuMs; }),
                    bench::worstOf(runs, [](const Run& r) { return r.longest.wallMs; }),
                    bench::worstOf(runs, [](const Run& r) { return r.longest.cpuMs; }));
        std::printf("every picture shown after: median %.1f ms, worst %.1f ms (-1: not within %d ms)\n",
                    bench::medianOf(runs, [](const Run& r) { return r.allShownMs; }),
                    bench::worstOf(runs, [](const Run& r) { return r.allShownMs; }), giveUpMs);
        std::printf("rebuild, pictures kept: median %.1f ms (cpu %.1f); longest callback after it: median %.1f ms, "
                    "worst %.1f ms\n",
                    bench::medianOf(runs, [](const Run& r) { return r.rebuild.wallMs; }),
                    bench::medianOf(runs, [](const Run& r) { return r.rebuild.cpuMs; }),
                    bench::medianOf(runs, [](const Run& r) { return r.longestAfterRebuild.wallMs; }),
                    bench::worstOf(runs, [](const Run& r) { return r.longestAfterRebuild.wallMs; }));
    }
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::actAsStandaloneApplication();
    juce::ScopedJuceInitialiser_GUI framework;
    SxMainLookAndFeelScope lookAndFeel;
    testing_support::TemporaryFolder appData;
    testing_support::ScopedEnvironment config { "XDG_CONFIG_HOME", appData.path().c_str() };
    if (!writePresets(PresetLibrary::effectFolder("Zarnello Pro")))
    {
        std::fprintf(stderr, "cannot write the presets\n");
        return 1;
    }
    {
        testing_support::FakeHost host;
        host.mainComponent.setSize(testing_support::FakeHost::mainWidth, testing_support::FakeHost::mainHeight);
        testing_support::TestWindow window(host.mainComponent);
        testing_support::pumpFor(300);
        std::printf("first text drawn in the process (font set-up, once; the window's first paint pays it): %.1f ms\n",
                    Span::of(drawFirstText).wallMs);
        std::vector<Run> figures;
        for (int i = 0; i < runs; ++i)
        {
            figures.push_back(runOnce(host));
            const Run& run = figures.back();
            std::printf("run %d: build %.1f ms, longest callback %.1f ms (cpu %.1f), all shown %.1f ms, rebuild %.1f "
                        "ms, longest after it %.1f ms\n",
                        i + 1, run.build.wallMs, run.longest.wallMs, run.longest.cpuMs, run.allShownMs,
                        run.rebuild.wallMs, run.longestAfterRebuild.wallMs);
        }
        print(figures);
    }
    std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
    return 0;
}
