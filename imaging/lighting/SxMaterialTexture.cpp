/*
 * Works out how far a paper texture lowers the surface: an image position becomes a texture
 * coordinate, the texture is sampled there, and the sample is scaled by depth. textureHeight does
 * this for a single point. TextureRelief does it for part of a row, through textureHeight when the
 * texture is warped and otherwise with column coordinates prepared in its constructor.
 */
#include "LensDisplace.h"
#include "Resampling.h"
#include "SxImageAlphaByte.h"
#include "SxMaterial.h"
#include "TextureRelief.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A texture coordinate held inside 0..size; NaN (from a zero scale) becomes 0.
    float limitCoordinate(float value, float size) { return value > 0.0f ? std::min(value, size) : 0.0f; }

    // The texture coordinate along one axis of an image position: tiled from
    // the offset at the texture's scale, or the texture stretched over the image.
    float textureCoordinate(const SxMaterial& material, float position, int axis, float imageSize)
    {
        const auto size = static_cast<float>(axis == 0 ? material.texture->width : material.texture->height);
        // Tiled, position 300 with offset 0, textureScale 0.5, scale 1 and size 256 gives 600 mod
        // 256 = 88. Stretched over an image of 1024, position 512 gives 128.
        const float coordinate =
            material.tileTexture
                ? std::fmod((position + material.textureOffset[axis]) / material.textureScale / material.scale, size)
                : size / imageSize * position;
        return limitCoordinate(coordinate, size);
    }

    float reliefAt(const SxMaterial& material, float tx, float ty)
    {
        const auto sampled = static_cast<float>(material.texture->sample(tx, ty, ScaleFilter::bilinear));
        const float relief = material.reducedTextureRelief ? 1.0f : 1.35f;
        // A sample of 255 at depth 0.3 gives about 0.31 with factor 1.35 and 0.23 with factor 1.
        return relief * 0.03f * sampled * material.textureDepth * 0.1f;
    }
}

float SxMaterial::textureHeight(float x, float y, float width, float height) const
{
    if (texture == nullptr || texture->isEmpty())
        return 0.0f;
    if (textureWarp != 0.0f && heightMap != nullptr)
    {
        // The warp moves the image position, so it must come before the mapping to texture
        // coordinates.
        const juce::Point<float> warped = lensDisplace(x, y, *heightMap, textureWarp);
        x = warped.x;
        y = warped.y;
    }
    return reliefAt(*this, textureCoordinate(*this, x, 0, width), textureCoordinate(*this, y, 1, height));
}

TextureRelief::TextureRelief(const SxMaterial& surface, int imageWidth, int imageHeight)
    : material(surface), width(static_cast<float>(imageWidth)), height(static_cast<float>(imageHeight)),
      active(surface.texture != nullptr && !surface.texture->isEmpty() && surface.textureDepth != 0.0f),
      warped(surface.textureWarp != 0.0f && surface.heightMap != nullptr)
{
    // A warped position depends on both x and y, so one coordinate per column would not do.
    if (!active || warped)
        return;
    columnCoordinates.resize(static_cast<size_t>(std::max(imageWidth, 0)));
    for (int x = 0; x < imageWidth; ++x)
        columnCoordinates[static_cast<size_t>(x)] = textureCoordinate(material, static_cast<float>(x), 0, width);
}

void TextureRelief::subtractFromRow(float* heights, int row, int first, int last) const
{
    if (!active)
        return;
    if (warped)
    {
        for (int x = first; x <= last; ++x)
            heights[x] -= material.textureHeight(static_cast<float>(x), static_cast<float>(row), width, height);
        return;
    }
    // Without warp the whole row shares one vertical coordinate.
    const float ty = textureCoordinate(material, static_cast<float>(row), 1, height);
    // last is included, and first to last must lie within the image width given to the
    // constructor, which sized columnCoordinates.
    for (int x = first; x <= last; ++x)
        heights[x] -= reliefAt(material, columnCoordinates[static_cast<size_t>(x)], ty);
}
