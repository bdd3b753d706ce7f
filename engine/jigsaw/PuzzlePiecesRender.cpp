/*
 * Draws the layer either as finished pieces or as a preview of the cut. renderCached calls
 * renderLayer when the kept picture is out of date, then lays compositeImage over a fresh copy of
 * the input in outputImage. While cutPreviewActive is set, renderLayer only prepares a pale photo
 * and a cut mask, and renderSecondPass joins them into the output. At full size compositeImage and
 * outputImage are the same image, so pieces are drawn straight onto the result; in a preview they
 * are separate, and the composite is kept between renders.
 */
#include "PuzzlePieces.h"

#include "PixelBlend.h"
#include "PuzzlePiecesRenderPass.h"
#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "TilePhotoColour.h"

#include <cstring>

namespace
{
    SxBounds wholeOf(const SxImageRgbaBytes& image)
    {
        // Bounds include their last pixel, so an image 100 wide ends at 99.
        return { 0.0f, 0.0f, static_cast<float>(image.width - 1), static_cast<float>(image.height - 1) };
    }

    // The requested region within the image: an empty or all-zero request means all of it.
    SxBounds requestedRegion(const SxBounds& bounds, const SxImageRgbaBytes& image)
    {
        SxBounds region = bounds;
        region.clipTo(wholeOf(image));
        return region;
    }

    // The target becomes a copy of the source (same size), or transparent without one; in bands on
    // the render workers, which also share out the first touch of a fresh image's pages.
    void startFrom(SxImageRgbaBytes& target, const SxImageRgbaBytes* source)
    {
        RenderWorkers::forEachBand(PixelRegion::whole(target.width, target.height),
                                   [&](int first, int last)
                                   {
                                       // Rows first to last are both included: 0 to 9 is ten rows.
                                       // They are copied as one block, which relies on both images
                                       // having the same row size and no gaps between rows.
                                       const size_t bytes = static_cast<size_t>(last - first + 1) * target.rowBytes();
                                       if (source != nullptr)
                                           std::memcpy(target.getRow(first), source->getRow(first), bytes);
                                       else
                                           std::memset(target.getRow(first), 0, bytes);
                                   });
    }

    // Lays the colour, its alpha replaced by the given one, over the pixel.
    void composeWithAlpha(uint8_t* pixel, PackedColor colour, int alpha)
    {
        // The alpha is the lowest byte: 0x112233FF with alpha 0x40 becomes 0x11223340. It must lie
        // in 0 to 255, or it would spill into the colour bits.
        PixelBlend::blendColourOverPixel(pixel, (colour & ~PackedColor(0xFF)) | static_cast<PackedColor>(alpha));
    }
} // namespace

void PuzzlePieces::renderLayer(LayerRenderContext& context)
{
    Layer::renderLayer(context);
    if (cutPreviewActive)
    {
        renderCutPreview(context);
        return;
    }
    cutPreviewMask = {};
    if (!prepareRenderTarget(context))
        return;
    SxImageRgbaBytes& composite = *compositeImage;
    tileBackgroundShown = false;
    {
        const RenderPhases::Scope phase("cut");
        // The order matters: the cut can replace pieces and their masks, so the overlaps are
        // pruned last, against the masks that the pass will use.
        cutPiecesForRender(context);
        refreshTiles();
        forgetOverlapsOfGonePieces();
    }

    // A preview of part of the picture redraws that part and keeps the rest as it was: the region
    // buffer takes a copy of the picture, then the redrawn region, and becomes the picture.
    const bool regionRender = !context.fullSizeRender && context.bounds != wholeOf(composite);
    if (!context.fullSizeRender && !keepRegionBuffer(regionRender))
        return;

    // A full-size render gets neither a region nor the kept working images, so the pass makes its
    // own and lets them go at its end.
    PuzzlePiecesRenderPass(*this, context, regionRender ? &context.bounds : nullptr,
                           context.fullSizeRender ? nullptr : &previewImages)
        .run();

    if (regionRender)
    {
        // The outer two pixels of the region are left out: for 100 to 200, only 102 to 198 is
        // taken from the new drawing, and the rim keeps the earlier picture already in the buffer.
        // An empty region is passed on as it is.
        SxBounds kept = context.bounds;
        if (!kept.isEmpty())
            kept = { kept.left + 2.0f, kept.top + 2.0f, kept.right - 2.0f, kept.bottom - 2.0f };
        regionBuffer->copyRegionFrom(composite, kept, { kept.left, kept.top });
        // The old composite becomes the next region buffer, where keepRegionBuffer overwrites it
        // before it is used again.
        std::swap(compositeImage, regionBuffer);
    }
    postRenderMessages(context.fullSizeRender);
    // Only this reference goes; outputImage still holds the finished picture.
    if (context.fullSizeRender)
        compositeImage = {};
}

// Must run before the pass draws, since it saves the picture as it was. If the buffer cannot be
// made, a whole render still goes ahead, but a region render has to stop because the rest of the
// picture would have nowhere to come from.
bool PuzzlePieces::keepRegionBuffer(bool regionRender)
{
    const SxImageRgbaBytes& composite = *compositeImage;
    if (!regionBuffer || regionBuffer->width != composite.width || regionBuffer->height != composite.height)
        regionBuffer = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(composite.width, composite.height));
    if (!regionBuffer)
        return !regionRender;
    // A whole render fills it too, on its own thread, so that the region render after it finds its
    // pages made.
    startFrom(*regionBuffer, &composite);
    return true;
}

bool PuzzlePieces::prepareRenderTarget(const LayerRenderContext& context)
{
    if (!context.fullSizeRender)
    {
        ensureCompositeImage(context);
        return static_cast<bool>(compositeImage);
    }
    // Lets go of a preview's composite, as the output itself takes its place at full size.
    compositeImage = {};
    if (!outputImage || context.inputImage == nullptr)
        return false;
    const RenderPhases::Scope phase("picture copied");
    // When allocateSourceCache has taken over the input, the output already is that image and
    // needs no copy. If the input is the base photo, the output starts transparent, so the photo
    // shows only through the pieces.
    if (outputImage.get() != context.inputImage)
        startFrom(*outputImage, context.inputImage == context.baseOutputImage ? nullptr : context.inputImage);
    compositeImage = outputImage;
    return true;
}

// At full size the input image itself can become the output, which saves a copy of the picture.
// The base photo is never taken over this way, because pieces still read their colours from it
// while the output is drawn. A cut preview does not take the input either, as it clears its
// output.
void PuzzlePieces::allocateSourceCache(const LayerRenderContext& context)
{
    SxRef<SxImageRgbaBytes>* handedOver = context.handedOverInput;
    if (context.fullSizeRender && !cutPreviewActive && handedOver != nullptr && *handedOver &&
        handedOver->get() == context.inputImage && context.inputImage != context.baseOutputImage)
    {
        outputImage = std::move(*handedOver);
        return;
    }
    PhotoJoiner::allocateSourceCache(context);
}

// A piece that lies on an earlier one in the list is drawn later, on its own, by the render pass.
// The pass asks this from several workers at once, so anything touched here, the memo included,
// has to stand concurrent calls. A piece without a mask never counts as overlapping.
bool PuzzlePieces::overlapsEarlierPiece(size_t index) const
{
    if (index >= tiles.size() || !compositeImage)
        return false;
    const PuzzlePiecesPlacement& piece = getPiece(index);
    if (!piece.maskImage)
        return false;
    for (size_t earlier = 0; earlier < index; ++earlier)
    {
        const PuzzlePiecesPlacement& other = getPiece(earlier);
        if (overlapMemo.overlapFirmly(piece, piece.maskImage, other, other.maskImage, compositeImage->width,
                                      compositeImage->height))
            return true;
    }
    return false;
}

// Keeps the memo to the masks now in use; otherwise results for pieces that are gone would stay in
// it from cut to cut.
void PuzzlePieces::forgetOverlapsOfGonePieces()
{
    std::vector<const SxImageAlphaByte*> masks;
    masks.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        masks.push_back(getPiece(i).maskImage.get());
    overlapMemo.keepOnly(masks);
}

SxImageRgbaBytes* PuzzlePieces::renderCached(LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    // A change of input size forces a render even when nothing was flagged, since the kept images
    // would no longer match it.
    if (renderNeeded || !outputImage || input == nullptr || outputImage->width != input->width ||
        outputImage->height != input->height)
    {
        renderLayer(context);
        renderNeeded = false;
    }
    // A full-size output already has the pieces on it, so composing again would lay them down
    // twice.
    if (!outputImage || context.fullSizeRender)
        return outputImage.get();

    SxImageRgbaBytes& output = *outputImage;
    SxBounds region = requestedRegion(context.bounds, output);
    // The region is reset before the pieces go over it; without this, soft edges would build up
    // with each call.
    if (input == context.baseOutputImage || input == nullptr)
        output.fillRect(region, 0);
    else
        output.copyRegionFrom(*input, region, { region.left, region.top });
    // The preview's picture is put in by renderSecondPass.
    if (cutPreviewActive)
        return outputImage.get();
    if (compositeImage)
        output.drawOver(*compositeImage, &region);
    if (context.interactive && moveImageTool != nullptr && moveImageTool->isToolSelected())
        drawMoveImagePreview(output, context);
    return outputImage.get();
}

// Shows the selected pieces flat, without light or shadow, while their picture is being moved,
// which spares a run of the whole render pass at each step.
void PuzzlePieces::drawMoveImagePreview(SxImageRgbaBytes& output, const LayerRenderContext& context) const
{
    // The sampler takes a reference, so an empty image stands in when there is no photo.
    static const SxImageRgbaBytes noPhoto;
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        const auto& piece = static_cast<const PuzzlePiecesPlacement&>(*tile);
        const SxImageRgbaBytes* photo = piece.customImage ? piece.customImage.get() : context.baseOutputImage;
        const TilePhotoSampler sampler(photo != nullptr ? *photo : noPhoto, piece.imagePlacement, false);
        const SxImageAlphaByte* mask = piece.maskImage.get();
        const SxBounds box = piece.getBounds();
        const PixelRegion pixels = PixelRegion::within(&box, output.width, output.height);
        for (int y = pixels.firstRow; y <= pixels.lastRow; ++y)
        {
            uint8_t* row = output.getRow(y);
            for (int x = pixels.firstColumn; x <= pixels.lastColumn; ++x)
            {
                const auto fx = static_cast<float>(x);
                const auto fy = static_cast<float>(y);
                // Written as a negation so that a NaN coverage is skipped too.
                if (!(piece.coverageAt(fx, fy) > 0.0f))
                    continue;
                int held = 255;
                if (mask != nullptr)
                {
                    float u = fx;
                    float v = fy;
                    // Turns the pixel into a position within the piece, 0 to 1 on each axis, which
                    // is then scaled to the mask: 0.25 across a mask 200 wide is column 50.
                    // Positions off the mask count as fully cut away.
                    piece.pointToUnit(u, v);
                    u *= static_cast<float>(mask->width);
                    v *= static_cast<float>(mask->height);
                    const bool inside = u >= 0.0f && u < static_cast<float>(mask->width) && v >= 0.0f &&
                                        v < static_cast<float>(mask->height);
                    held = inside ? mask->sample(u, v, ScaleFilter::bilinear) : 0;
                }
                uint8_t colour[4];
                // The photo goes over the tile background first, and the mask then scales the
                // joint alpha, so where the photo does not reach, the background shows in the
                // piece's shape.
                storePixel(colour, tileBackgroundColor);
                PackedColor sample = 0;
                if (sampler.sample(x, y, sample))
                    PixelBlend::blendColourOverPixel(colour, sample);
                colour[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(colour[PixelBytes::alpha] * held));
                PixelBlend::blendColourOverPixel(row + static_cast<size_t>(x) * SxImageRgbaBytes::bytesPerPixel,
                                                 loadPixel(colour));
            }
        }
    }
}

void PuzzlePieces::renderCutPreview(LayerRenderContext& context)
{
    // The old images are let go before the template and the new ones are made, so that both sets
    // are not held together.
    cutPreviewMask = {};
    compositeImage = {};
    outputImage = {};
    const auto cutTemplate = SxRef<SxImageAlphaByte>::adopt(buildCutTemplate());
    ensureCompositeImage(context);
    if (compositeImage)
    {
        SxImageRgbaBytes& composite = *compositeImage;
        if (cutTemplate)
        {
            SxBounds templateBox(0.0f, 0.0f, static_cast<float>(cutTemplate->width - 1),
                                 static_cast<float>(cutTemplate->height - 1));
            SxBounds fitted = templateBox;
            // The template is scaled into the picture's box, while the mask has the full picture
            // size, so renderSecondPass can read it with plain pixel positions.
            fitted.fitInside(wholeOf(composite));
            cutPreviewMask =
                SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(composite.width, composite.height));
            if (cutPreviewMask)
                cutPreviewMask->drawScaled(*cutTemplate, templateBox, fitted, ScaleFilter::automatic);
        }
        // The photo is mixed into white at a weight of 0.35, which leaves it pale under the cut.
        composite.fill(packColor(255, 255, 255, 255));
        if (context.baseOutputImage != nullptr)
            composite.blendFrom(*context.baseOutputImage, 0.35f);
    }
    allocateSourceCache(context);
    if (outputImage)
        outputImage->clear();
}

// Outside a cut preview the output is handed back untouched. In one, the region is built from
// black: the pale photo goes on through the cut mask, dimmed outside the conform shape if there is
// one.
SxImageRgbaBytes* PuzzlePieces::renderSecondPass(LayerRenderContext& context)
{
    if (!outputImage || !cutPreviewActive || !compositeImage)
        return outputImage.get();
    SxImageRgbaBytes& output = *outputImage;
    const SxImageRgbaBytes& composite = *compositeImage;
    // Without a template (a pack without the shape sheets) nothing is cut.
    const SxImageAlphaByte* cut = cutPreviewMask.get();
    SxBounds region = requestedRegion(context.bounds, output);
    output.fillRect(region, packColor(255, 0, 0, 0));

    auto& data = getPuzzleData();
    if (data.conformShape && !data.conformShape->isEmpty())
    {
        const SxImageAlphaByte& shape = *data.conformShape;
        // The corners have to be current before pointToUnit is used below.
        data.conformPlacement.updateCorners();
        const PixelRegion pixels = PixelRegion::within(&region, std::min(output.width, composite.width),
                                                       std::min(output.height, composite.height));
        for (int y = pixels.firstRow; y <= pixels.lastRow; ++y)
        {
            uint8_t* row = output.getRow(y);
            for (int x = pixels.firstColumn; x <= pixels.lastColumn; ++x)
            {
                // Without a template nothing is held back (255); a pixel beyond the mask is fully
                // cut away (0).
                const int t = cut == nullptr ? 255 : (cut->width > x && cut->height > y ? cut->getRow(y)[x] : 0);
                const PackedColor p = composite.getPixel(x, y);
                float u = static_cast<float>(x);
                float v = static_cast<float>(y);
                data.conformPlacement.pointToUnit(u, v);
                int alpha;
                if (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)
                {
                    // Lifts the shape's 0 to 255 to 38 to 254, so the picture stays faintly
                    // visible outside the shape. For an opaque pixel, 0 gives 38, the same as the
                    // 0.15 used beyond the box (255 * 0.15 is 38), so the box leaves no visible
                    // edge.
                    const int w = static_cast<int>(static_cast<float>(shape.sample(u * static_cast<float>(shape.width),
                                                                                   v * static_cast<float>(shape.height),
                                                                                   ScaleFilter::boxAverage)) *
                                                       0.85f +
                                                   38.0f);
                    alpha = PixelBlend::div255(t * PixelBlend::div255(w * alphaOf(p)));
                }
                else
                {
                    alpha = PixelBlend::div255(t * static_cast<int>(static_cast<float>(alphaOf(p)) * 0.15f));
                }
                composeWithAlpha(row + static_cast<size_t>(x) * SxImageRgbaBytes::bytesPerPixel, p, alpha);
            }
        }
    }
    else if (cut != nullptr)
    {
        output.drawMasked(composite, *cut, &region);
    }
    else
    {
        output.drawOver(composite, &region);
    }

    // The cut-out shapes show in translucent red over the whole picture.
    for (const auto& shapeTile : layoutTiles)
    {
        if (!shapeTile->shapeMask || shapeTile->shapeMask->isEmpty())
            continue;
        const SxImageAlphaByte& shape = *shapeTile->shapeMask;
        shapeTile->updateCorners();
        const SxBounds box = shapeTile->getBounds();
        const PixelRegion pixels = PixelRegion::within(&box, output.width, output.height);
        for (int y = pixels.firstRow; y <= pixels.lastRow; ++y)
        {
            uint8_t* row = output.getRow(y);
            for (int x = pixels.firstColumn; x <= pixels.lastColumn; ++x)
            {
                float u = static_cast<float>(x);
                float v = static_cast<float>(y);
                shapeTile->pointToUnit(u, v);
                // The bounds of a turned shape also hold corners that lie outside the shape's own
                // rectangle.
                if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
                    continue;
                const int m = shape.sample(u * static_cast<float>(shape.width), v * static_cast<float>(shape.height),
                                           ScaleFilter::boxAverage);
                // A full mask value of 255 gives an alpha of 178, so the picture still shows
                // through the red.
                composeWithAlpha(row + static_cast<size_t>(x) * SxImageRgbaBytes::bytesPerPixel,
                                 packColor(255, 255, 0, 0), static_cast<int>(static_cast<float>(m) * 0.7f));
            }
        }
    }
    return outputImage.get();
}

void PuzzlePiecesPro::renderBackground(const LayerRenderContext&)
{
    // At full size the composite is the output and already holds the copied input, which clearing
    // would wipe out. A preview's separate composite has to be cleared of the pieces drawn before.
    if (compositeImage && compositeImage.get() != outputImage.get())
        compositeImage->clear();
}
