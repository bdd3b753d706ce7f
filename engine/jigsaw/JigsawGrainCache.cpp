#include "JigsawGrainCache.h"

#include "FloatToInt.h"
#include "GrainTexture.h"
#include "PixelRegion.h"
#include "RenderWorkers.h"

#include <algorithm>
#include <mutex>

namespace
{
    std::mutex cacheLock;
    JigsawGrainCache::Grains cache;

    // The seed of the grain image with that index (0 to 2) for the layer's seed.
    int grainSeed(float seed, int index)
    {
        static const float factors[3] = { 65535.0f, 32768.0f, 15541.0f };
        // A stored seed far outside 0..1 is held in floating point first, where the grain's noise still
        // counts every whole seed exactly; NaN gives 0.
        constexpr float largestSeed = 16777216.0f;
        return truncateToInt(std::clamp(seed * factors[index], -largestSeed, largestSeed));
    }

    // A new grain image, its rows filled in bands on the render workers; the
    // bands continue each other, so the texture is the one generateGrain makes.
    SxRef<SxImageAlphaByte> makeGrain(int width, int height, float renderScale, int seed)
    {
        auto image = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        if (!image)
            return image;
        RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                                   [&](int first, int last)
                                   {
                                       GrainTexture::fillRows(image->getRow(first), width, last - first + 1, width,
                                                              1.8f, renderScale, seed, 0.0f, static_cast<float>(first));
                                   });
        return image;
    }
} // namespace

JigsawGrainCache::Grains JigsawGrainCache::forRender(int width, int height, float renderScale, float seed)
{
    const std::lock_guard<std::mutex> lock(cacheLock);
    const SxImageAlphaByte* first = cache.images[0].get();
    if (first != nullptr && first->width == width && first->height == height)
        return cache;
    for (int i = 0; i < 3; ++i)
        cache.images[i] = {};
    for (int i = 0; i < 3; ++i)
        cache.images[i] = makeGrain(width, height, renderScale, grainSeed(seed, i));
    return cache;
}

void JigsawGrainCache::fullSizeRenderStarted(int width, int height, float renderScale, float seed)
{
    const std::lock_guard<std::mutex> lock(cacheLock);
    const SxImageAlphaByte* first = cache.images[0].get();
    if (first != nullptr && first->width == width && first->height == height)
    {
        cache.images[0] = {};
        cache.images[0] = makeGrain(width, height, renderScale, grainSeed(seed, 0));
        return;
    }
    for (auto& image : cache.images)
        image = {};
}

void JigsawGrainCache::clear()
{
    const std::lock_guard<std::mutex> lock(cacheLock);
    for (auto& image : cache.images)
        image = {};
}

JigsawFullSizeGrain::JigsawFullSizeGrain(float scale, float layerSeed)
    : renderScale(scale), seed(grainSeed(layerSeed, 0))
{
}

void JigsawFullSizeGrain::fill(uint8_t* pixels, ptrdiff_t rowStride, const PixelRegion& block,
                               const GrainTexture::ColumnSpan* spans) const
{
    if (!block.isEmpty())
        GrainTexture::fillRowSpans(pixels, block.columns(), block.lastRow - block.firstRow + 1, rowStride, 1.8f,
                                   renderScale, seed, static_cast<float>(block.firstColumn),
                                   static_cast<float>(block.firstRow), spans);
}
