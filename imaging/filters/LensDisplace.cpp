/*
 * Samples an image through a lens whose strength at each point comes from a float map. For each
 * target pixel the map value under it moves the sampling point along both axes, and the source is
 * read there with bilinear filtering. The map is read at target pixel coordinates without scaling,
 * so the two are expected to share a coordinate system.
 */
#include "LensDisplace.h"

#include "FloatToInt.h"
#include "SxBounds.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"

#include <algorithm>

namespace
{
    // For positive value and strength the coordinate moves towards the centre: position 75, centre
    // 50, half size 50, value 1 and strength 1 give 75 - 0.5 * 2.75 = 73.625. A result between
    // size - 1 and size is returned unchanged.
    float displaceAxis(float position, float centre, float halfSize, float value, float strength, int size)
    {
        const float fromCentre = position - centre;
        const float moved = (fromCentre + centre) + (0.0f - value * (fromCentre / halfSize) * 2.75f * strength);
        if (moved < 0.0f)
            return 0.0f;
        if (moved >= static_cast<float>(size))
            return static_cast<float>(size - 1);
        return moved;
    }

    juce::Point<float> halfSizeOf(const SxImageAlphaFloat& map)
    {
        return { static_cast<float>(static_cast<double>(map.width) * 0.5),
                 static_cast<float>(static_cast<double>(map.height) * 0.5) };
    }

    // A coordinate held inside 0..size - 1; NaN becomes 0.
    float holdInside(float value, int size)
    {
        return value > 0.0f ? std::min(value, static_cast<float>(size - 1)) : 0.0f;
    }
}

juce::Point<float> lensDisplace(float x, float y, const SxImageAlphaFloat& map, float strength)
{
    return lensDisplaceAround(x, y, map, strength, halfSizeOf(map));
}

juce::Point<float> lensDisplaceAround(float x, float y, const SxImageAlphaFloat& map, float strength,
                                      juce::Point<float> centre)
{
    if (map.isEmpty())
        return { x, y };
    const juce::Point<float> half = halfSizeOf(map);
    // Points outside the map take the value of its nearest edge pixel. The clamp needs a size of
    // at least 1, hence the return for an empty map above.
    const int column = std::clamp(truncateToInt(x), 0, map.width - 1);
    const int row = std::clamp(truncateToInt(y), 0, map.height - 1);
    const float value = map.getRow(row)[column];
    return { displaceAxis(x, centre.x, half.x, value, strength, map.width),
             displaceAxis(y, centre.y, half.y, value, strength, map.height) };
}

void refractImage(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaFloat& map,
                  const SxMaterial& material, juce::Point<float> centre, const SxBounds& rect)
{
    if (src.isEmpty() || dst.isEmpty())
        return;
    // A larger side of 2048 with a warp of 0.5 gives a strength of 1.
    const float strength = static_cast<float>(std::max(dst.width, dst.height)) / 1024.0f * material.textureWarp;
    const int left = std::max(truncateToInt(rect.left), 0);
    // The right and bottom limits are inclusive, so they stop at the last pixel; a rect wholly
    // outside dst leaves the loops without a turn.
    const int right = std::min(truncateToInt(rect.right), dst.width - 1);
    const int top = std::max(truncateToInt(rect.top), 0);
    const int bottom = std::min(truncateToInt(rect.bottom), dst.height - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const juce::Point<float> seen =
                lensDisplaceAround(static_cast<float>(x), static_cast<float>(y), map, strength, centre);
            // The displacement is limited by the map's size, which may differ from that of either
            // image, and can end a fraction beyond the last pixel; both holds are needed before
            // sampling.
            const float sx = holdInside(holdInside(seen.x, dst.width), src.width);
            const float sy = holdInside(holdInside(seen.y, dst.height), src.height);
            dst.setPixel(src.sampleBilinear(sx, sy), x, y);
        }
}
