/*
 * Sets up the paper surface and the lights of a tile render, then shadows, lights and composes one
 * drawn tile at a time. One material serves the whole render and setTileTexture changes it before
 * each tile, so a tile has to be lit before the next one's texture is set. The light pass works on
 * crops of the shared images and clears what the tile left in them, which is what lets the next
 * tile start from blank ones.
 */
#include "TileLighting.h"

#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxShading.h"
#include "SxTransform.h"

#include <cstdint>
#include <cstring>

namespace
{
    // Strict limit: a lit rectangle of exactly 512 x 512 already takes the path with band workers.
    constexpr int64_t smallTilePixels = 512 * 512;

    // Sets every pixel of the box (right and bottom included, limited to the image) to transparent black.
    void clearBox(SxImageRgbaBytes& image, const SxBounds& box)
    {
        const PixelRegion region = PixelRegion::within(&box, image.width, image.height);
        if (region.isEmpty() || image.isEmpty())
            return;
        const size_t bytes = static_cast<size_t>(region.columns()) * SxImageRgbaBytes::bytesPerPixel;
        for (int y = region.firstRow; y <= region.lastRow; ++y)
            std::memset(image.getRow(y) + static_cast<size_t>(region.firstColumn) * SxImageRgbaBytes::bytesPerPixel, 0,
                        bytes);
    }
} // namespace

SxMaterial TileLighting::makeMaterial(SxImageAlphaFloat& heightMap, SxImageAlphaByte* texture, bool fullSizeRender)
{
    SxMaterial material;
    material.specularStrength = 0.15f;
    material.roughness = 1.0f;
    material.reflection = 0.0f;
    material.refraction = 0.0f;
    material.tileTexture = true;
    material.auxCount = 5;
    material.sheen = 0.0f;
    material.auxValue = 0.0f;
    material.textureWarp = 0.0f;
    material.auxFactor = 1.0f;
    material.texture = texture;
    material.textureOffset[0] = material.textureOffset[1] = 0.0f;
    material.prepare(&heightMap, fullSizeRender);
    return material;
}

void TileLighting::setTileTexture(SxMaterial& material, const SxTransform& tile, float depth, float scaleSetting)
{
    material.textureDepth = depth;
    // Named variables fix the order of the two draws; taking them in the other order would move
    // the texture of every stored seed.
    const float first = nextTileRandomFloat();
    const float second = nextTileRandomFloat();
    material.textureOffset[0] = second * tile.size.x;
    material.textureOffset[1] = first * tile.size.y;
    // A setting of 0.5 gives a scale of 0.5; a setting outside 0..1 is not limited here.
    material.textureScale = scaleSetting * 0.4f + 0.3f;
}

std::unique_ptr<SxShading> TileLighting::softenedCopy(const SxShading& shading)
{
    // The loop relies on the copy owning its lights; shared ones would be dimmed in the source as
    // well, further with each render.
    auto copy = std::make_unique<SxShading>(shading);
    for (const auto& light : copy->lights)
    {
        light->lightStrength *= 0.5f;
        light->shadowStrength *= 0.125f;
    }
    return copy;
}

// Both references are kept, so the lighting and the material must outlive the pass, and a texture
// set on the material later applies to the next tile lit.
TileLightPass::TileLightPass(const SxShading& lighting, const SxMaterial& surface, float scale, bool fullSize)
    : shading(lighting), material(surface), renderScale(scale), fullSizeRender(fullSize)
{
}

SxBounds TileLightPass::lightAndCompose(const TileRenderImages& images, SxBounds box, float shadowDepthScale) const
{
    const SxBounds lit = shading.getLitBounds(box, images.heights, renderScale, 1.0f);
    // Both edges belong to the bounds, hence the added 1: left 10 and right 19 make 10 columns.
    const int width = static_cast<int>(lit.right - lit.left + 1.0f);
    const int height = static_cast<int>(lit.bottom - lit.top + 1.0f);
    if (width <= 0 || height <= 0)
        return lit;

    SxImageAlphaByte mask(width, height);
    SxImageRgbaBytes layer(width, height);
    SxImageAlphaFloat heights(width, height);
    // When one of the crops comes out empty only the lighting is skipped; the tile is still
    // composed and the images are still cleared below.
    if (!mask.isEmpty() && !layer.isEmpty() && !heights.isEmpty())
    {
        SxBounds maskBox = lit;
        mask.copyRegionFrom(images.coverage, maskBox, { 0.0f, 0.0f });
        layer.copyRegionFrom(images.tileLayer, lit, { 0.0f, 0.0f });
        heights.copyRegionFrom(images.heights, lit, { 0.0f, 0.0f });
        shading.castShadows(layer, heights, nullptr, renderScale, shadowDepthScale, fullSizeRender);
        // A small tile is lit on this thread: starting and joining band workers for it would cost more
        // than the lighting, and the bands give the same pixels either way.
        if (static_cast<int64_t>(width) * height < smallTilePixels)
            shading.illuminate(layer, layer, &mask, heights, material, 1.0f, nullptr, 1);
        else
            shading.illuminate(layer, layer, &mask, heights, material, 1.0f, nullptr);
        // The crop counts from its own corner, so its pixel (0, 0) goes back to the top left of
        // the lit rectangle.
        const SxBounds whole(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
        images.tileLayer.copyRegionFrom(layer, whole, { lit.left, lit.top });
    }

    images.composite.drawOver(images.tileLayer, &lit);
    // Clears the lit rectangle and not just the tile's box, because shadow and light can reach
    // past it; pixels left behind would be composed again with the next tile that overlaps them.
    clearBox(images.tileLayer, lit);
    images.coverage.fillRect(lit, 0);
    images.heights.fillRect(lit, 0.0f);
    return lit;
}
