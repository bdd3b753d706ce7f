// One preset rendered over a photo on a document of its own (renderPresetOver,
// which makes the default presets' pictures): each default look in turn over
// the preview of a generated 24-megapixel photo (6000 x 4000, preview
// 1401 x 934), the stack rebuilt from the stored settings and the pieces cut
// afresh every time, as choosing the preset does. The function renders over
// the document's preview, whose long side is always 1401 pixels; a picture
// over a 300-px copy of that preview (the preview covering a 300 x 300 square,
// the render scale 300 / 1024) is timed with the function's steps on a stack
// of the benchmark's own, and that stack rendered again with its pieces kept
// (the render without the cut). Prints the median and worst wall time per look
// and over all, and the processor time of all threads.
// Usage: bench_PresetRender [repeats per look] (default 5).

#include "BenchSupport.h"
#include "DefaultLooks.h"
#include "EffectCategories.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "MessageThreadSlices.h"
#include "PhotoDocument.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"
#include "StaticImageLayer.h"

#include <cstdio>
#include <cstdlib>

namespace
{

    // The owner of a stack over a small copy of the preview.
    struct CopyOwner : public LayerCallback, public LayerManagerCallback
    {
        CopyOwner(SxImageRgbaBytes& picture, float renderScale) : image(picture), scale(renderScale) {}

        SxImageRgbaBytes* getPreviewImage() override { return &image; }
        SxImageRgbaBytes* getOriginalImage() override { return &image; }
        float getRenderScale() override { return scale; }

        SxImageRgbaBytes& image;
        const float scale;
    };

    // renderPresetOver's steps on a stack of its own over `copy`: the stack
    // rebuilt from the settings, then rendered.
    class StackOverCopy
    {
    public:
        StackOverCopy(SxImageRgbaBytes& copy, const SxPropertySet& settings)
            : owner(copy, static_cast<float>(std::max(copy.width, copy.height)) / 1024.0f)
        {
            stack.setCallback(&owner);
            auto photo = std::make_unique<StaticImageLayer>();
            photo->setPhotoImage(&copy);
            stack.appendLayer(std::move(photo));
            stack.restoreLayersFromPropertySet(settings, &owner, LayerSaveOptions());
        }

        // Every layer above the photo renders again; the pieces are cut at the first render.
        SxRef<SxImageRgbaBytes> render()
        {
            for (int i = 1; i < stack.getNumLayers(); ++i)
                stack.getLayer(i)->setNeedsRender(true);
            const SxImageRgbaBytes* result = stack.render(nullptr, false, false);
            return SxRef<SxImageRgbaBytes>::adopt(result != nullptr ? result->clone() : nullptr);
        }

    private:
        CopyOwner owner;
        LayerManager stack;
    };

    struct Times
    {
        std::vector<double> wall, cpu;

        template <typename Render> bool add(Render&& render)
        {
            const double cpuStart = bench::cpuSeconds();
            const auto start = bench::Clock::now();
            const bool rendered = render();
            wall.push_back(bench::msSince(start));
            cpu.push_back((bench::cpuSeconds() - cpuStart) * 1000.0);
            return rendered;
        }
        void addAll(const Times& other)
        {
            wall.insert(wall.end(), other.wall.begin(), other.wall.end());
            cpu.insert(cpu.end(), other.cpu.begin(), other.cpu.end());
        }
        double worst() const { return *std::max_element(wall.begin(), wall.end()); }
    };
} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        if (!bench::openGeneratedPhoto(document, 6000, 4000))
            return 1;
        const SxImageRgbaBytes* preview = document.getPreviewImage();

        auto copy = SxRef<SxImageRgbaBytes>::adopt(preview->clone());
        if (!copy || !copy->resizeCanvasTo(SxBounds(0, 0, 299, 299)))
            return 1;

        Times allPreview, allCopy, allAgain;
        for (const DefaultLooks::Look& look : DefaultLooks::all())
        {
            const SxPropertySet settings = DefaultLooks::makeSettings(look, document);
            Times overPreview, overCopy, again;
            for (int i = 0; i < repeats; ++i)
            {
                std::unique_ptr<StackOverCopy> stack;
                const bool rendered =
                    overPreview.add([&] { return static_cast<bool>(renderPresetOver(document, settings)); }) &&
                    overCopy.add(
                        [&]
                        {
                            stack = std::make_unique<StackOverCopy>(*copy, settings);
                            return static_cast<bool>(stack->render());
                        }) &&
                    again.add([&] { return static_cast<bool>(stack->render()); });
                if (!rendered)
                {
                    std::fprintf(stderr, "nothing rendered for %s\n", look.name);
                    return 1;
                }
            }
            std::printf("%-14s median (worst) in ms: over the preview %6.1f (%6.1f); over the 300-px copy %6.1f "
                        "(%6.1f), again with its pieces kept %5.1f (%5.1f)\n",
                        look.name, bench::median(overPreview.wall), overPreview.worst(), bench::median(overCopy.wall),
                        overCopy.worst(), bench::median(again.wall), again.worst());
            allPreview.addAll(overPreview);
            allCopy.addAll(overCopy);
            allAgain.addAll(again);
        }
        for (const auto& [label, times] :
             { std::pair { "over the preview", &allPreview }, std::pair { "over the 300-px copy", &allCopy },
               std::pair { "over the copy again, pieces kept", &allAgain } })
            std::printf("every look %s: median %.1f ms, worst %.1f ms; processor time of all threads: median %.1f ms\n",
                        label, bench::median(times->wall), times->worst(), bench::median(times->cpu));
        std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
    }
    LayerRegistry::layers().clear();
    return 0;
}
