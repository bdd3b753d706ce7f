#pragma once

#include "SxBounds.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxShading.h"
#include "TileLighting.h"

#include <memory>

class PhotoJoiner;
class PhotoJoinerPlacement;
class SxTransform;
class TileLook;
struct LayerRenderContext;

// One render of a tile layer's tiles onto its composite image: the
// background, then every tile in list order with its photo, adjustments,
// paper fade, curl relief, shadow and light, each tile touching only its own
// box and the box its light reaches. The layer's tiles must have their
// corners and render values up to date. Effects whose tiles differ in
// coverage, colour or relief derive from it and replace those steps.
class TileRenderPass
{
public:
    struct Options
    {
        // Light at half strength and an eighth of the shadow strength (the plain tile effect);
        // false lights with the layer's own lighting as it stands.
        bool softenedLighting = true;
        // Height factor of the tiles' drop shadows.
        float shadowDepthScale = 1.0f;
    };

    TileRenderPass(PhotoJoiner& layer, const LayerRenderContext& context, Options options);
    virtual ~TileRenderPass();

    TileRenderPass(const TileRenderPass&) = delete;
    TileRenderPass& operator=(const TileRenderPass&) = delete;

    // Draws the background and every tile into the layer's composite image, which has the size of
    // the context's input image. False when there is no composite image, or when the working images
    // cannot be made (then only the background is drawn).
    bool run();

    // The pixels a tile draws into: the whole-pixel box of its corners grown by 5 on every side and
    // limited to a width x height picture. False when no part of it lies inside the picture.
    static bool drawBox(const SxTransform& tile, int width, int height, SxBounds& box);

protected:
    // The tile's antialiased coverage into the coverage map (it may recompute the tile's corners,
    // but must leave the shared tile generator as the corner update leaves it).
    virtual void drawCoverage(PhotoJoinerPlacement& tile, const SxBounds& box);
    // The tile's colours over the tile layer wherever the coverage is not 0.
    virtual void drawColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box);
    // The tile's colours over the tile layer wherever weights is not 0, each at its weight.
    void drawWeightedColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box,
                             const SxImageAlphaByte& weights);
    // The tile's relief into the height map at every pixel of the box.
    virtual void drawHeights(const PhotoJoinerPlacement& tile, const SxBounds& box);

    // Writes height(x, y) into the height map at every pixel of the box.
    template <typename Height> void fillHeights(const SxBounds& box, Height&& height)
    {
        const PixelRegion region = PixelRegion::within(&box, heights.width, heights.height);
        for (int y = region.firstRow; y <= region.lastRow; ++y)
        {
            float* row = heights.getRow(y);
            for (int x = region.firstColumn; x <= region.lastColumn; ++x)
                row[x] = height(x, y);
        }
    }

    // Calls paint(x, y, weight, grain, pixel) at every pixel of the box whose weight is not 0, pixel being
    // the tile layer's four bytes there.
    template <typename Paint> void paintWeighted(const SxBounds& box, const SxImageAlphaByte& weightMap, Paint&& paint)
    {
        const PixelRegion region = PixelRegion::within(&box, tileLayer.width, tileLayer.height);
        for (int y = region.firstRow; y <= region.lastRow; ++y)
        {
            const uint8_t* weights = weightMap.getRow(y);
            const uint8_t* grains = grain.getRow(y);
            uint8_t* pixels = tileLayer.getRow(y);
            for (int x = region.firstColumn; x <= region.lastColumn; ++x)
                if (weights[x] != 0)
                    paint(x, y, weights[x], grains[x],
                          pixels + static_cast<size_t>(x) * SxImageRgbaBytes::bytesPerPixel);
        }
    }

    // The image under a tile: its own image, else the layer's input.
    const SxImageRgbaBytes& photoFor(const PhotoJoinerPlacement& tile) const;

    PhotoJoiner& layer;
    const LayerRenderContext& context;
    SxImageRgbaBytes* composite = nullptr;
    SxImageAlphaByte coverage;
    SxImageAlphaFloat heights;
    SxImageRgbaBytes tileLayer;
    // The grain of every tile: the plain render's three grain images are made alike, so one serves.
    SxImageAlphaByte grain;
    // Set by any tile pixel that showed the tile-background colour.
    bool tileBackgroundShown = false;

private:
    void drawTile(PhotoJoinerPlacement& tile, const TileLightPass& lightPass, SxMaterial& material);

    const Options options;
};
