/*
 * Loads the relief texture on demand, converts it to grey and shares one copy until it is
 * forgotten.
 */
#include "ReliefTextureCache.h"

#include "SxImageRgbaBytes.h"

SxRef<SxImageAlphaByte> ReliefTextureCache::get(const PackImageLoader& loader)
{
    // Held during loading too, so overlapping renders wait for one load.
    const std::lock_guard<std::mutex> lock(mutex);
    if (texture || !loader)
        return texture;
    const SxRef<SxImageRgbaBytes> image = loader("PhotoJoiner_Resources", "Texture04_t");
    // Nothing is stored on failure.
    if (!image || image->isEmpty())
        return {};
    auto grey = SxRef<SxImageAlphaByte>::adopt(new SxImageAlphaByte());
    grey->setFromGrey(*image);
    if (!grey->isEmpty())
        texture = grey;
    return texture;
}

void ReliefTextureCache::forget()
{
    const std::lock_guard<std::mutex> lock(mutex);
    texture = {};
}
