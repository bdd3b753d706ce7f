/*
 * Renders a layer's tiles one after another through a single set of picture-sized working images.
 * The run prepares background, material, lights and grain once; each tile then fills the coverage,
 * colours and heights, and the light pass composes them and empties the images again. The order
 * within a tile matters twice: colours are painted by the coverage drawn before them, and look,
 * colours and paper texture take their draws in turn from one shared generator.
 */
#include "TileRenderPass.h"

#include "FloatToInt.h"
#include "GrainTexture.h"
#include "LayerRenderContext.h"
#include "PhotoJoiner.h"
#include "PixelBlend.h"
#include "TileLook.h"
#include "TilePhotoColour.h"

#include <algorithm>

TileRenderPass::TileRenderPass(PhotoJoiner& owner, const LayerRenderContext& renderContext, Options renderOptions)
    : layer(owner), context(renderContext), options(renderOptions)
{
}

TileRenderPass::~TileRenderPass() = default;

bool TileRenderPass::drawBox(const SxTransform& tile, int width, int height, SxBounds& box)
{
    box = tile.getBounds();
    // In a picture 24 wide, a tile from 10 to 20 gets columns 5 to 23; one from -12 to -8 gets 0
    // to -3, which counts as outside.
    box.left = std::max(box.left - 5.0f, 0.0f);
    box.top = std::max(box.top - 5.0f, 0.0f);
    box.right = std::min(box.right + 5.0f, static_cast<float>(width - 1));
    box.bottom = std::min(box.bottom + 5.0f, static_cast<float>(height - 1));
    return box.left <= box.right && box.top <= box.bottom;
}

bool TileRenderPass::run()
{
    if (!layer.compositeImage)
        return false;
    composite = layer.compositeImage.get();
    const int width = composite->width;
    const int height = composite->height;
    coverage.allocate(width, height);
    heights = SxImageAlphaFloat(width, height);
    layer.renderBackground(context);
    if (coverage.isEmpty() || heights.isEmpty() || !tileLayer.allocate(width, height) || !grain.allocate(width, height)
        || context.inputImage == nullptr)
        return false;

    // Held until the run ends, since the material is given only the bare pointer.
    const SxRef<SxImageAlphaByte> texture = layer.getReliefTexture();
    SxMaterial material = TileLighting::makeMaterial(heights, texture.get(), context.fullSizeRender);
    std::unique_ptr<SxShading> softened;
    if (options.softenedLighting)
        softened = TileLighting::softenedCopy(*layer.shading);
    // Without softening, the lights are prepared on the layer's own shading and not on a copy.
    SxShading& shading = softened ? *softened : *layer.shading;
    shading.prepareLights(*composite);

    // The layer's seed becomes a whole number for the grain: 0.5 gives 32767.
    generateGrain(grain, 1.8f, context.renderScale, truncateToInt(layer.autoTileData->seed * 65535.0f));

    const TileLightPass lightPass(shading, material, context.renderScale, context.fullSizeRender);
    for (const auto& tile : layer.tiles)
        drawTile(*tile, lightPass, material);
    // Only ever turns the layer's flag on; a run that shows no background leaves an earlier true
    // in place.
    layer.tileBackgroundShown = layer.tileBackgroundShown || tileBackgroundShown;
    return true;
}

void TileRenderPass::drawTile(PhotoJoinerPlacement& tile, const TileLightPass& lightPass, SxMaterial& material)
{
    tile.updateCorners();
    SxBounds box;
    if (!drawBox(tile, composite->width, composite->height, box))
        return;
    drawCoverage(tile, box);
    // Built before the colours because the paper fade draws from the same generator for each photo
    // pixel; the other order would change the exposure, saturation and grain choice.
    const TileLook look(tile);
    drawColours(tile, look, box);
    drawHeights(tile, box);
    // These two draws follow the fade draws, so a colour step that takes a different number of
    // them also shifts the paper texture.
    TileLighting::setTileTexture(material, tile, tile.paperTexture * 0.35f, tile.paperTextureScale);
    lightPass.lightAndCompose({ *composite, tileLayer, coverage, heights }, box, options.shadowDepthScale);
}

void TileRenderPass::drawCoverage(PhotoJoinerPlacement& tile, const SxBounds&)
{
    tile.renderMask(coverage);
}

const SxImageRgbaBytes& TileRenderPass::photoFor(const PhotoJoinerPlacement& tile) const
{
    // The run has already returned if the input image is null, so it can be dereferenced here.
    return tile.customImage ? *tile.customImage : *context.inputImage;
}

void TileRenderPass::drawColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box)
{
    drawWeightedColours(tile, look, box, coverage);
}

void TileRenderPass::drawWeightedColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box,
                                         const SxImageAlphaByte& weightMap)
{
    const TilePhotoSampler sampler(photoFor(tile), tile.imagePlacement, context.fullSizeRender);
    const TilePhotoColour colour(tile, sampler, look, layer.tileBackgroundColor);
    // The weight scales the colour's alpha before blending: an opaque colour at weight 128 is laid
    // on with alpha 128, before grain and fade. The background flag is only set, never reset, so
    // it gathers over all tiles.
    paintWeighted(
        box, weightMap,
        [this, &colour](int x, int y, uint8_t weight, uint8_t grainValue, uint8_t* pixel)
        { PixelBlend::blendColourOverPixel(pixel, colour.colourAt(x, y, weight, grainValue, tileBackgroundShown)); });
}

void TileRenderPass::drawHeights(const PhotoJoinerPlacement& tile, const SxBounds& box)
{
    // Heights are written without looking at the coverage, so the box's margin around the tile
    // gets curl values too.
    fillHeights(box, [&tile](int x, int y)
                { return PhotoJoiner::curlHeight(tile, { static_cast<float>(x), static_cast<float>(y) }); });
}
