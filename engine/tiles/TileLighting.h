#pragma once

#include "BackgroundSettings.h"
#include "SxBounds.h"
#include "SxMaterial.h"
#include "SxSmartPtr.h"

#include <memory>

class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxImageRgbaBytes;
class SxShading;
class SxTransform;

// The lighting pieces the tile renders share: the paper material, the
// softened lighting of the plain tile effect and the per-tile paper texture.
namespace TileLighting
{
    // The paper material of a tile render over the height map: a dull, slightly shiny paper whose
    // relief texture tiles. The texture depth, scale and offset are set per tile (setTileTexture).
    SxMaterial makeMaterial(SxImageAlphaFloat& heightMap, SxImageAlphaByte* texture, bool fullSizeRender);

    // Gives the material one tile's texture: depth as given, an offset from two draws of the shared
    // tile generator (the first scales the tile's height, the second its width) and the scale
    // setting mapped to 0.3..0.7.
    void setTileTexture(SxMaterial& material, const SxTransform& tile, float depth, float scaleSetting);

    // A copy of the lighting with every light at half strength and an eighth of its shadow strength.
    std::unique_ptr<SxShading> softenedCopy(const SxShading& shading);
} // namespace TileLighting

// The working images of a tile render, all of the picture's size: the picture
// the tiles are composed onto, the layer one tile is drawn into, its coverage
// and its height map.
struct TileRenderImages
{
    SxImageRgbaBytes& composite;
    SxImageRgbaBytes& tileLayer;
    SxImageAlphaByte& coverage;
    SxImageAlphaFloat& heights;
};

// Shadows, lights and composes one drawn tile. Only the part of the images
// that the tile's light and shadow can reach is touched.
class TileLightPass
{
public:
    // The lighting must have been prepared for the picture (SxShading::prepareLights).
    TileLightPass(const SxShading& shading, const SxMaterial& material, float renderScale, bool fullSizeRender);

    // For a tile drawn into the tile layer, coverage and height map within box: finds the tile's lit
    // bounds, casts its shadows (with the given height factor) and lights it there on copies of that
    // rectangle, composes the result onto the composite and clears the three working images in that
    // rectangle again. Returns the rectangle.
    SxBounds lightAndCompose(const TileRenderImages& images, SxBounds box, float shadowDepthScale) const;

private:
    const SxShading& shading;
    const SxMaterial& material;
    const float renderScale;
    const bool fullSizeRender;
};
