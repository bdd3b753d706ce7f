#include "JigsawGrainCache.h"

#include "GrainTexture.h"
#include "PixelRegion.h"
#include "RenderWorkers.h"

#include <mutex>

namespace
{
    std::mutex cacheLock;
    JigsawGrainCache::Grains cache;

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

JigsawGrainCache::Grains JigsawGrainCache::forRender(int width, int height, float renderScale, float seed,
                                                     bool fullSizeRender)
{
    const int seeds[3] = { static_cast<int>(seed * 65535.0f), static_cast<int>(seed * 32768.0f),
                           static_cast<int>(seed * 15541.0f) };
    if (fullSizeRender)
    {
        Grains grains;
        {
            const std::lock_guard<std::mutex> lock(cacheLock);
            grains = cache;
        }
        grains.images[0] = makeGrain(width, height, renderScale, seeds[0]);
        return grains;
    }
    const std::lock_guard<std::mutex> lock(cacheLock);
    const SxImageAlphaByte* first = cache.images[0].get();
    if (first != nullptr && first->width == width && first->height == height)
        return cache;
    for (int i = 0; i < 3; ++i)
        cache.images[i] = {};
    for (int i = 0; i < 3; ++i)
        cache.images[i] = makeGrain(width, height, renderScale, seeds[i]);
    return cache;
}

void JigsawGrainCache::clear()
{
    const std::lock_guard<std::mutex> lock(cacheLock);
    for (auto& image : cache.images)
        image = {};
}
