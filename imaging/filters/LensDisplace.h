#pragma once

#include <juce_graphics/juce_graphics.h>

struct SxBounds;
class SxImageAlphaFloat;
class SxImageRgbaBytes;
class SxMaterial;

// Moves a point away from the centre of the map in proportion to the map's
// value under it and to its distance from the centre, like a lens bulging
// where the map is high. The result is held inside the map; an empty map
// leaves the point as it is.
juce::Point<float> lensDisplace(float x, float y, const SxImageAlphaFloat& map, float strength);

// The same displacement about the given centre; distances from it are still
// measured in halves of the map's width and height.
juce::Point<float> lensDisplaceAround(float x, float y, const SxImageAlphaFloat& map, float strength,
                                      juce::Point<float> centre);

// Fills the pixels of rect that lie inside dst (edges included) with src seen
// through the lens of the map about centre, at the material's texture warp
// scaled by the larger side of dst / 1024. The point sampled is held inside
// dst, then inside src. src and dst are distinct images.
void refractImage(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaFloat& map,
                  const SxMaterial& material, juce::Point<float> centre, const SxBounds& rect);
