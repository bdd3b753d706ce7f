// The full-size render of a default document (photo, background, jigsaw effect) on a generated
// 24-megapixel photo with fixed seeds: the program's main wait. Also checks that 1, 2 and all
// render threads give the same bytes. Usage: bench_PieceRender [threads...] (default: 1 2 all).
#include "BenchSupport.h"

#include "BackgroundLayer.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "LayerManagerCallback.h"
#include "PuzzlePieces.h"
#include "RenderWorkers.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int fullWidth = 6000;
    constexpr int fullHeight = 4000;
    constexpr int previewWidth = 1400;
    constexpr int previewHeight = 933;

    class Owner : public LayerCallback, public LayerManagerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxImageRgbaBytes* getOriginalImage() override { return full.get(); }
        float getRenderScale() override { return scale; }

        SxRef<SxImageRgbaBytes> full = bench::makePhoto(fullWidth, fullHeight);
        SxRef<SxImageRgbaBytes> preview = SxRef<SxImageRgbaBytes>::adopt(full->clone());
        float scale = 1.0f;

        Owner() { preview->resize(previewWidth, previewHeight); }
    };

    uint64_t checksum(const SxImageRgbaBytes& image)
    {
        uint64_t sum = 1469598103934665603ULL;
        const size_t bytes = image.rowBytes() * static_cast<size_t>(image.height);
        for (size_t i = 0; i < bytes; i += 8)
        {
            uint64_t word = 0;
            std::memcpy(&word, image.data + i, std::min<size_t>(8, bytes - i));
            sum = (sum ^ word) * 1099511628211ULL;
        }
        return sum;
    }

    // One default document, cut on the preview, then rendered at full size; returns the checksum.
    uint64_t renderDocument(Owner& owner, int threads, bool report)
    {
        RenderWorkers::setThreadCount(threads);
        seedSystemRandom(42);
        LayerManager stack;
        stack.setCallback(&owner);
        auto photoLayer = std::make_unique<StaticImageLayer>();
        photoLayer->setPhotoImage(owner.preview.get());
        StaticImageLayer* photo = static_cast<StaticImageLayer*>(stack.appendLayer(std::move(photoLayer)));
        stack.appendLayer(std::make_unique<BackgroundLayer>())->setCallback(&owner);
        auto jigsaw = std::make_unique<PuzzlePiecesPro>();
        jigsaw->setCallback(&owner);
        jigsaw->getPuzzleData().seed = 0.5f;
        PuzzlePiecesPro* pieces = jigsaw.get();
        stack.appendLayer(std::move(jigsaw));

        owner.scale = 1.0f;
        stack.render(nullptr, false, false);
        const size_t pieceCount = pieces->tiles.size();

        stack.rescaleAllToImage(owner.preview.get(), owner.full.get());
        photo->setPhotoImage(owner.full.get());
        owner.scale = static_cast<float>(fullWidth) / static_cast<float>(previewWidth);
        stack.setFullSizeMode(true);
        stack.setAllNeedRender();
        uint64_t sum = 0;
        const std::string label =
            "full-size render, " + std::to_string(threads) + " threads, " + std::to_string(pieceCount) + " pieces";
        bench::measure(label, 1,
                       [&]
                       {
                           SxImageRgbaBytes* result = stack.render(nullptr, false, true);
                           if (result != nullptr)
                           {
                               sum = checksum(*result);
                               result->release();
                           }
                       });
        if (report)
            std::printf("  checksum %016llx\n", static_cast<unsigned long long>(sum));
        return sum;
    }
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<int> counts = bench::threadCounts(argc, argv, { 1, 2, juce::SystemStats::getNumCpus() });
    Owner owner;
    uint64_t first = 0;
    bool same = true;
    for (size_t i = 0; i < counts.size(); ++i)
    {
        const uint64_t sum = renderDocument(owner, counts[i], true);
        if (i == 0)
            first = sum;
        same = same && sum == first;
    }
    std::printf("same bytes with every thread count: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
