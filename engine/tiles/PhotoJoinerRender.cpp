/*
 * Renders the tile layer and hands out its output image, rendering again only when the cached
 * result no longer fits. renderCached calls renderLayer, which builds a pass and lets renderTiles
 * prepare the layer, generate tiles if needed, run the pass and post the follow-up messages. The
 * finished tiles stay in compositeImage; the output gets a copy of the requested region, over
 * which the photo preview is drawn while the move tool is in use.
 */
#include "PhotoJoiner.h"

#include "LayerMessage.h"
#include "PixelBlend.h"
#include "TilePhotoColour.h"
#include "TileRenderPass.h"

#include <algorithm>

namespace
{
    // The region of a render request within the image: an empty or all-zero request means all of it.
    SxBounds requestedRegion(const SxBounds& bounds, const SxImageRgbaBytes& image)
    {
        SxBounds region = bounds;
        // The last column and row are width - 1 and height - 1, because bounds here include their
        // far edge.
        region.clipTo({ 0.0f, 0.0f, static_cast<float>(image.width - 1), static_cast<float>(image.height - 1) });
        return region;
    }
} // namespace

void PhotoJoiner::renderLayer(LayerRenderContext& context)
{
    TileRenderPass pass(*this, context, {});
    renderTiles(
        context, [this] { generateTiles(); }, pass);
}

void PhotoJoiner::renderTiles(LayerRenderContext& context, const std::function<void()>& generate, TileRenderPass& pass)
{
    Layer::renderLayer(context);
    ensureCompositeImage(context);
    tileBackgroundShown = false;
    // Tiles that exist are never replaced here. The flag is cleared below whether or not anything
    // was generated, so a layer left without tiles is not filled again at the next render.
    if (tiles.empty() && needsTileGeneration && generate)
        generate();
    refreshTiles();
    needsTileGeneration = false;
    pass.run();
    postRenderMessages(context.fullSizeRender);
}

void PhotoJoiner::postSelectFirstTile()
{
    LayerMessage::post(*this,
                       [](Layer& layer)
                       {
                           auto& joiner = static_cast<PhotoJoiner&>(layer);
                           // Tested inside the callback, since the tiles may have changed between
                           // posting the message and running it.
                           if (!joiner.tiles.empty())
                               joiner.selectTile(0);
                       });
}

void PhotoJoiner::postRenderMessages(bool fullSizeRender)
{
    if (selectFirstPending)
    {
        // Cleared before posting so that one request leads to one message, not one per render.
        selectFirstPending = false;
        postSelectFirstTile();
    }
    if (!fullSizeRender)
        LayerMessage::post(*this, [](Layer& layer) { layer.updateUI(); });
}

SxImageRgbaBytes* PhotoJoiner::renderCached(LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    // Besides an explicit request, a missing output, a missing input or an input of another size
    // forces a new render.
    if (renderNeeded || !outputImage || input == nullptr || outputImage->width != input->width ||
        outputImage->height != input->height)
    {
        renderLayer(context);
        renderNeeded = false;
    }
    if (!outputImage || !compositeImage)
        return outputImage.get();

    SxImageRgbaBytes& output = *outputImage;
    const SxBounds region = requestedRegion(context.bounds, output);
    // Copying from the composite also wipes the preview that an earlier call drew into this region
    // of the output, so previews do not pile up.
    output.copyRegionFrom(*compositeImage, region, { region.left, region.top });

    if (!context.interactive || context.fullSizeRender || moveImageTool == nullptr ||
        !moveImageTool->isToolSelected() || input == nullptr)
        return outputImage.get();

    // While the photo under the selected tiles is being moved, they show it plainly where it now lies.
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        const SxImageRgbaBytes& photo = tile->customImage ? *tile->customImage : *input;
        const TilePhotoSampler sampler(photo, tile->imagePlacement, false);
        const SxBounds box = tile->getBounds();
        const PixelRegion pixels = PixelRegion::within(&box, output.width, output.height);
        for (int y = pixels.firstRow; y <= pixels.lastRow; ++y)
        {
            uint8_t* row = output.getRow(y);
            for (int x = pixels.firstColumn; x <= pixels.lastColumn; ++x)
            {
                // Written as a negated comparison so that a coverage that is not a number skips
                // the pixel too.
                if (!(tile->coverageAt(static_cast<float>(x), static_cast<float>(y)) > 0.0f))
                    continue;
                uint8_t colour[4];
                // The background colour goes in first and stays visible where the sampler finds no
                // photo at this pixel, or where the photo is translucent.
                storePixel(colour, tileBackgroundColor);
                PackedColor sample = 0;
                if (sampler.sample(x, y, sample))
                    PixelBlend::blendColourOverPixel(colour, sample);
                PixelBlend::blendColourOverPixel(row + static_cast<size_t>(x) * SxImageRgbaBytes::bytesPerPixel,
                                                 loadPixel(colour));
            }
        }
    }
    return outputImage.get();
}
