// The preview's answer to an edit: the default document (photo, background, jigsaw) on a generated
// photo whose preview is 1401 x 933, fixed seed, pieces cut. The jigsaw's bevel size changes through
// layerChanged, as its slider does, and the new preview renders on the render thread and is shown on
// a canvas. Prints the time from the change to the shown preview, the message-thread steps of that
// cycle (the change itself, the render's end that shows the result), a region render of one
// piece's box, and the region render after that piece is dragged 20 pixels and dropped on top, as
// the placement tool leaves it. Times are wall-clock, so a busy machine lengthens them; the
// processor times beside them count all threads.
// Usage: bench_PreviewRender [repeats] (default 10).
#include "BenchSupport.h"

#include "EffectCategories.h"
#include "GenericAppDocument.h"
#include "LayerRegistry.h"
#include "PhotoDocument.h"
#include "PreviewRenderer.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // A photo-like picture: soft colour fields with fine noise.
    juce::File writePhoto(const juce::File& folder)
    {
        juce::Image image(juce::Image::RGB, 4200, 2799, false);
        juce::Random random(20261214);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const int noise = random.nextInt(24) - 12;
                image.setPixelAt(x, y,
                                 juce::Colour(static_cast<uint8_t>(juce::jlimit(0, 255, x * 255 / 4200 + noise)),
                                              static_cast<uint8_t>(juce::jlimit(0, 255, y * 255 / 2799 + noise)),
                                              static_cast<uint8_t>(juce::jlimit(0, 255, (x + y) / 40 % 200 + noise))));
            }
        const juce::File file = folder.getChildFile("preview-bench.png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
        return file;
    }

    // Shows each finished render on the canvas and times the message-thread steps.
    class TimedWindow : public PreviewRenderer::Display, public LayerManagerCallback
    {
    public:
        explicit TimedWindow(GenericAppDocument& view) : canvas(view) {}

        void previewRenderStarted(bool) override {}
        void previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy) override
        {
            canvas.showImage(rendered, renderedCopy);
            shown = true;
        }
        void previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds* region) override
        {
            if (canvas.getShownImage() != rendered)
                canvas.showImage(rendered);
            else
                canvas.updateRegion(region != nullptr ? *region : SxBounds());
        }
        void layerStackChanged(bool showBusy, const SxBounds* region) override
        {
            renderer->requestRender(showBusy, region);
        }

        GenericAppDocument& canvas;
        PreviewRenderer* renderer = nullptr;
        bool shown = false;
    };

    // Times the end of each render on the message thread: joining the thread and showing the result.
    class TimedRenderer : public PreviewRenderer
    {
    public:
        using PreviewRenderer::PreviewRenderer;

        void renderThreadFinished(juce::uint64 threadNumber) override
        {
            const auto start = Clock::now();
            PreviewRenderer::renderThreadFinished(threadNumber);
            ending = millisecondsSince(start);
        }

        double ending = 0.0;
    };

    // Moves the piece across by dx and puts it last, on top of the others, as a finished drag of the
    // placement tool does; returns the box the tool then redraws: both positions, grown by 15 %.
    SxBounds dragPiece(PuzzlePieces& jigsaw, PhotoJoinerPlacement& piece, float dx)
    {
        SxBounds dirty = piece.getBounds();
        piece.center.x += dx;
        piece.updateCorners();
        dirty.addBounds(piece.getBounds());
        auto& tiles = jigsaw.tiles;
        const auto at =
            std::find_if(tiles.begin(), tiles.end(), [&](const auto& tile) { return tile.get() == &piece; });
        std::rotate(at, at + 1, tiles.end());
        const SxBounds whole(0.0f, 0.0f, static_cast<float>(jigsaw.compositeImage->width - 1),
                             static_cast<float>(jigsaw.compositeImage->height - 1));
        dirty.clipTo(whole);
        dirty.expand(0.15f * static_cast<float>(std::max(dirty.getWidth(), dirty.getHeight())));
        dirty.clipTo(whole);
        return dirty;
    }

    // Runs the message loop until the render's end has shown the preview.
    void pumpUntilShown(TimedWindow& window)
    {
        while (!window.shown)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    struct Figures
    {
        std::vector<double> toShown, cpu, change, ending, region, regionCpu, moved, movedCpu;

        static double worst(const std::vector<double>& values)
        {
            return *std::max_element(values.begin(), values.end());
        }
    };
} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    const juce::File photo = writePhoto(folder);
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        GenericAppDocument canvas(GenericAppDocument::Setup { nullptr, &document.getLayers(), true, false });
        canvas.setSize(1600, 1000);
        TimedWindow window(canvas);
        TimedRenderer renderer(document, window);
        window.renderer = &renderer;
        document.getLayers().setCallback(&window);

        seedSystemRandom(20261214);
        if (!document.openImage(photo))
        {
            std::fprintf(stderr, "cannot open the generated photo\n");
            return 1;
        }
        pumpUntilShown(window); // the first render cuts the pieces
        auto* jigsaw = dynamic_cast<PuzzlePieces*>(document.getLayers().getFirstEffectLayer());
        for (Layer* layer : document.getLayers().getLayers())
            if (auto* pieces = dynamic_cast<PuzzlePieces*>(layer))
                jigsaw = pieces;
        if (jigsaw == nullptr || jigsaw->tiles.empty())
        {
            std::fprintf(stderr, "the default document has no cut jigsaw\n");
            return 1;
        }
        const SxImageRgbaBytes* preview = document.getPreviewImage();
        std::printf("preview %d x %d, %zu pieces, %d cores\n", preview->width, preview->height, jigsaw->tiles.size(),
                    juce::SystemStats::getNumCpus());

        Figures figures;
        const SxBounds pieceBox = jigsaw->tiles[jigsaw->tiles.size() / 2]->getBounds();
        PhotoJoinerPlacement& movedPiece = *jigsaw->tiles[jigsaw->tiles.size() / 2];
        SxBounds dragged;
        for (int i = 0; i < repeats; ++i)
        {
            window.shown = false;
            jigsaw->bevelSize = i % 2 == 0 ? 0.8f : 0.5f;
            const auto start = Clock::now();
            const double cpuStart = bench::cpuSeconds();
            jigsaw->layerChanged(nullptr);
            figures.change.push_back(millisecondsSince(start));
            pumpUntilShown(window);
            figures.toShown.push_back(millisecondsSince(start));
            figures.cpu.push_back((bench::cpuSeconds() - cpuStart) * 1000.0);
            figures.ending.push_back(renderer.ending);

            jigsaw->setNeedsRender(true);
            auto regionStart = Clock::now();
            double regionCpuStart = bench::cpuSeconds();
            renderer.renderRegion(&pieceBox, true);
            figures.region.push_back(millisecondsSince(regionStart));
            figures.regionCpu.push_back((bench::cpuSeconds() - regionCpuStart) * 1000.0);

            dragged = dragPiece(*jigsaw, movedPiece, i % 2 == 0 ? 20.0f : -20.0f);
            jigsaw->setNeedsRender(true);
            regionStart = Clock::now();
            regionCpuStart = bench::cpuSeconds();
            renderer.renderRegion(&dragged, true);
            figures.moved.push_back(millisecondsSince(regionStart));
            figures.movedCpu.push_back((bench::cpuSeconds() - regionCpuStart) * 1000.0);
        }
        std::printf("bevel change to shown preview: median %.1f ms, worst %.1f ms\n", bench::median(figures.toShown),
                    Figures::worst(figures.toShown));
        std::printf("  processor time of that cycle, all threads: median %.0f ms\n", bench::median(figures.cpu));
        std::printf("message thread, the change itself: worst %.2f ms\n", Figures::worst(figures.change));
        std::printf("message thread, the render's end (join, show on the canvas): worst %.2f ms\n",
                    Figures::worst(figures.ending));
        std::printf("region render of one piece's box (%.0f x %.0f): median %.2f ms, worst %.2f ms, processor "
                    "time median %.1f ms\n",
                    pieceBox.right - pieceBox.left, pieceBox.bottom - pieceBox.top, bench::median(figures.region),
                    Figures::worst(figures.region), bench::median(figures.regionCpu));
        std::printf("region render after dragging a piece (%.0f x %.0f): median %.2f ms, worst %.2f ms, processor "
                    "time median %.1f ms\n",
                    dragged.right - dragged.left, dragged.bottom - dragged.top, bench::median(figures.moved),
                    Figures::worst(figures.moved), bench::median(figures.movedCpu));
        std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
        document.getLayers().setCallback(nullptr);
    }
    LayerRegistry::layers().clear();
    photo.deleteFile();
    return 0;
}
