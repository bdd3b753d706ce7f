#pragma once

#include "BackgroundSettings.h"
#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <mutex>

// The paper relief texture of the pack ("Texture04_t" of "PhotoJoiner_Resources")
// as a grey map, read at the first render that asks for it and kept until
// forgotten. Null when the pack lacks it (the paper then has no relief, and the
// next render asks the pack again). Renders that overlap may ask at the same time.
class ReliefTextureCache
{
public:
    SxRef<SxImageAlphaByte> get(const PackImageLoader& loader);
    void forget();

private:
    std::mutex mutex;
    SxRef<SxImageAlphaByte> texture;
};
