#pragma once

#include "PixelRegion.h"
#include "PlainPixelMap.h"
#include "SxBounds.h"

class SxImageAlphaByte;

// One float per pixel: the height maps of the lighting and bevel code.
class SxImageAlphaFloat : public PlainPixelMap<float>
{
public:
    using PlainPixelMap::PlainPixelMap;

    PixelMapView view() const { return { reinterpret_cast<uint8_t*>(data), width, height, sizeof(float) }; }

    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner.
    void copyFrom(const SxImageAlphaFloat& source);
    // The source box copied with its top-left corner at the point, clipped to both maps.
    void copyRegionFrom(const SxImageAlphaFloat& source, const SxBounds& sourceBox, juce::Point<float> at);
    // The values of the box (clipped to the map) take the value.
    void fillRect(const SxBounds& box, float value);
    // Each value becomes the alpha value / 255: equal sizes in one pass, otherwise
    // into the top-left corner.
    void copyFromAlpha(const SxImageAlphaByte& alpha);

    // Bilinear sample; rows are clamped into the map, x is held inside it.
    float sampleBilinear(float x, float y) const;
};
