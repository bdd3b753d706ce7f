#include "LensDisplace.h"
#include "Resampling.h"
#include "SxImageAlphaByte.h"
#include "SxMaterial.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A texture coordinate held inside 0..size; NaN (from a zero scale) becomes 0.
    float limitCoordinate(float value, float size) { return value > 0.0f ? std::min(value, size) : 0.0f; }
}

float SxMaterial::textureHeight(float x, float y, float width, float height) const
{
    if (texture == nullptr || texture->isEmpty())
        return 0.0f;
    if (textureWarp != 0.0f && heightMap != nullptr)
    {
        const juce::Point<float> warped = lensDisplace(x, y, *heightMap, textureWarp);
        x = warped.x;
        y = warped.y;
    }
    const auto textureWidth = static_cast<float>(texture->width);
    const auto textureHeightInPixels = static_cast<float>(texture->height);
    float tx;
    float ty;
    if (tileTexture)
    {
        tx = std::fmod((x + textureOffset[0]) / textureScale / scale, textureWidth);
        ty = std::fmod((y + textureOffset[1]) / textureScale / scale, textureHeightInPixels);
    }
    else
    {
        tx = textureWidth / width * x;
        ty = textureHeightInPixels / height * y;
    }
    tx = limitCoordinate(tx, textureWidth);
    ty = limitCoordinate(ty, textureHeightInPixels);
    const auto sampled = static_cast<float>(texture->sample(tx, ty, ScaleFilter::bilinear));
    const float relief = reducedTextureRelief ? 1.0f : 1.35f;
    return relief * 0.03f * sampled * textureDepth * 0.1f;
}
