// The preset thumbnails rendered over the user's photo: one pass of the
// renderer over 30 effect presets (the default looks in turn, written with
// the program's preset writer into a temporary folder) above the preview of a
// generated 24-megapixel photo (6000 x 4000, preview 1401 x 934), against the
// time of the preset rendering alone: the same 30 presets rendered one after
// the other over the same 300-px copy on this thread. During each pass the
// message loop runs here, as in the program: the renderer's set-up (the copy
// of the preview) and every picture's delivery are timed as message-thread
// slices. Prints the median of each, the pass against 30 single renders and
// the longest slice.
// Usage: bench_PresetThumbnails [passes] (default 5).

#include "BenchSupport.h"
#include "DefaultLooks.h"
#include "EffectCategories.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "MessageThreadSlices.h"
#include "PhotoDocument.h"
#include "PresetFiles.h"
#include "PresetRendering.h"
#include "PresetWriter.h"
#include "ProductDefinition.h"
#include "RenderPresetImagePreviewsThread.h"
#include "StaticImageLayer.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    using bench::Clock;
    using bench::msSince;
    using bench::Span;

    constexpr int presetCount = 30;

    // Counts the pictures as the main component would take them.
    class CountingTarget : public juce::Component, public PresetPreviewTarget
    {
    public:
        int getPresetPreviewRun() const override { return 0; }
        void presetPreviewRendered(const juce::String&, const SxImageRgbaBytes&) override { ++arrived; }
        int arrived = 0;
    };

    juce::Array<juce::File> writePresets(const juce::File& folder, PhotoDocument& document)
    {
        juce::Array<juce::File> files;
        auto picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(64, 64));
        const auto& looks = DefaultLooks::all();
        for (int i = 0; i < presetCount; ++i)
        {
            const DefaultLooks::Look& look = looks[(size_t)i % looks.size()];
            const juce::String name = juce::String(i).paddedLeft('0', 2) + " " + look.name;
            if (PresetWriter::save(folder, name, PresetFiles::Kind::effect, DefaultLooks::makeSettings(look, document),
                                   *picture))
                files.add(PresetWriter::targetFor(folder, name, PresetFiles::Kind::effect));
        }
        return files;
    }

    // The presets rendered one after the other on one stack over the copy, as
    // the renderer does; the mean time of one.
    double singleRenderMs(const juce::Array<juce::File>& presets, SxImageRgbaBytes& copy)
    {
        PresetRenderingLayerCallback owner((float)std::max(copy.width, copy.height) / 1024.0f, &copy);
        LayerManager stack;
        stack.setCallback(&owner);
        auto photo = std::make_unique<StaticImageLayer>();
        photo->setPhotoImage(&copy);
        stack.appendLayer(std::move(photo));
        const auto start = Clock::now();
        for (const juce::File& preset : presets)
            renderPresetOver(stack, &owner, PresetFiles::readFile(preset));
        return msSince(start) / presets.size();
    }

    struct Pass
    {
        double wallMs = 0;
        Span longest;
    };

    Pass runPass(const juce::Array<juce::File>& presets, const SxImageRgbaBytes& preview)
    {
        CountingTarget target;
        Pass pass;
        const auto start = Clock::now();
        std::unique_ptr<RenderPresetImagePreviewsThread> thread;
        pass.longest = Span::of(
            [&]
            {
                RenderPresetImagePreviewsThread::Pass work;
                work.presets = presets;
                thread = std::make_unique<RenderPresetImagePreviewsThread>(work, preview, target, target, 0);
                thread->startThread();
            });
        while (target.arrived < presets.size() && msSince(start) < 120000.0)
            bench::dispatchTimed(pass.longest);
        pass.wallMs = msSince(start);
        return pass;
    }
} // namespace

int main(int argc, char** argv)
{
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        if (!bench::openGeneratedPhoto(document, 6000, 4000))
            return 1;
        const SxImageRgbaBytes& preview = *document.getPreviewImage();
        const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                      .getNonexistentChildFile("bench_PresetThumbnails", {}, false);
        const juce::Array<juce::File> presets = writePresets(folder, document);
        auto copy = SxRef<SxImageRgbaBytes>::adopt(preview.clone());
        const float last = (float)RenderPresetImagePreviewsThread::sourceSide - 1.0f;
        if (presets.size() != presetCount || !copy || !copy->resizeCanvasTo(SxBounds(0.0f, 0.0f, last, last)))
        {
            std::fprintf(stderr, "cannot write the presets\n");
            return 1;
        }

        std::vector<double> singles, passTimes, sliceWall, sliceCpu;
        for (int i = 0; i < passes; ++i)
        {
            singles.push_back(singleRenderMs(presets, *copy));
            const Pass pass = runPass(presets, preview);
            passTimes.push_back(pass.wallMs);
            sliceWall.push_back(pass.longest.wallMs);
            sliceCpu.push_back(pass.longest.cpuMs);
            std::printf("run %d: one preset %.1f ms, pass %.0f ms (%.2f x 30 presets), longest message-thread slice "
                        "%.1f ms (%.1f ms CPU)\n",
                        i + 1, singles.back(), pass.wallMs, pass.wallMs / (presetCount * singles.back()),
                        pass.longest.wallMs, pass.longest.cpuMs);
        }
        const double single = bench::median(singles);
        const double pass = bench::median(passTimes);
        std::printf("median: one preset %.1f ms; pass %.0f ms = %.2f x 30 presets; longest slice %.1f ms (%.1f ms "
                    "CPU), worst %.1f ms\n",
                    single, pass, pass / (presetCount * single), bench::median(sliceWall), bench::median(sliceCpu),
                    *std::max_element(sliceWall.begin(), sliceWall.end()));
        std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
        folder.deleteRecursively();
    }
    LayerRegistry::layers().clear();
    return 0;
}
