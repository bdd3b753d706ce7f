#include "PuzzlePieceDrawing.h"

#include "Blurs.h"
#include "FloatToInt.h"
#include "PhotoJoiner.h"
#include "PixelBlend.h"
#include "Resampling.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "TileLook.h"
#include "TilePhotoColour.h"
#include "TileRenderPass.h"

PuzzlePieceDrawing::PuzzlePieceDrawing(const Setup& setupToUse) : setup(setupToUse)
{
}

bool PuzzlePieceDrawing::drawingBox(const SxTransform& piece, SxBounds& box) const
{
    return TileRenderPass::drawBox(piece, setup.pieces->width, setup.pieces->height, box);
}

PuzzlePieceDrawing::Result PuzzlePieceDrawing::draw(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask,
                                                    bool lifted) const
{
    Result result;
    SxImageRgbaBytes& pieces = *setup.pieces;
    SxImageAlphaFloat& heights = *setup.heights;
    if (mask.isEmpty() || pieces.isEmpty() || heights.isEmpty())
        return result;

    SxBounds box;
    if (!drawingBox(piece, box))
        return result;
    SxImageAlphaByte pieceMask(mask);
    if (pieceMask.isEmpty() ||
        !pieceMask.resize(truncateToInt(piece.size.x), truncateToInt(piece.size.y), ScaleFilter::automatic))
        return result;
    SxImageAlphaFloat bevel(pieceMask.width, pieceMask.height);
    if (bevel.isEmpty())
        return result;
    bevel.copyFromAlpha(pieceMask);
    raisedCosineBlur(bevel, bevel, setup.bevelRadius);

    // The piece's outline is drawn for its drawing box alone.
    const PixelRegion region = PixelRegion::within(&box, pieces.width, pieces.height);
    SxImageAlphaByte outline(region.columns(), region.lastRow - region.firstRow + 1);
    if (outline.isEmpty())
        return result;
    piece.renderMask(outline, pieces.width, pieces.height, { region.firstColumn, region.firstRow });
    const TileLook look(piece);

    static const SxImageRgbaBytes noPhoto;
    const SxImageRgbaBytes* photo = piece.customImage ? piece.customImage.get() : setup.photo;
    const TilePhotoSampler sampler(photo != nullptr ? *photo : noPhoto, piece.imagePlacement, setup.fullSizeRender);
    const TilePhotoColour colours(piece, sampler, look, setup.tileBackgroundColor);
    const SxImageAlphaByte* grain = setup.grain[setup.fullSizeRender ? 0 : look.getGrainIndex()];
    const bool hasGrain = grain != nullptr && grain->width >= pieces.width && grain->height >= pieces.height;
    const auto maskWidth = static_cast<float>(pieceMask.width);
    const auto maskHeight = static_cast<float>(pieceMask.height);

    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        const uint8_t* outlineRow = outline.getRow(y - region.firstRow);
        uint8_t* pixel = pieces.getRow(y) + static_cast<size_t>(region.firstColumn) * SxImageRgbaBytes::bytesPerPixel;
        float* height = heights.getRow(y) + region.firstColumn;
        const uint8_t* grainRow = hasGrain ? grain->getRow(y) : nullptr;
        const auto fy = static_cast<float>(y);
        for (int x = region.firstColumn; x <= region.lastColumn;
             ++x, pixel += SxImageRgbaBytes::bytesPerPixel, ++height)
        {
            const int a = outlineRow[x - region.firstColumn];
            if (a == 0 && !lifted)
                continue;
            const auto fx = static_cast<float>(x);
            float u = fx;
            float v = fy;
            piece.pointToUnit(u, v);
            const float unitU = u, unitV = v;
            u *= maskWidth;
            v *= maskHeight;
            const bool insideMask = u >= 0.0f && u < maskWidth && v >= 0.0f && v < maskHeight;
            const int c =
                insideMask && a != 0 ? PixelBlend::div255(a * pieceMask.sample(u, v, ScaleFilter::bilinear)) : 0;
            if (c == 0 && !lifted)
                continue;
            if (c != 0)
                PixelBlend::blendColourOverPixel(
                    pixel,
                    colours.colourAt(x, y, c, grainRow != nullptr ? grainRow[x] : 127, result.tileBackgroundShown));
            const float h = insideMask ? bevel.sampleBilinear(u, v) : 0.0f;
            const float q = PhotoJoiner::curlHeightAtUnit(piece, unitU, unitV) + h * 7.0f * 0.25f;
            *height = lifted ? q : (1.0f - *height) * q + *height;
        }
    }
    if (setup.coverage != nullptr)
        setup.coverage->uniteAt(outline,
                                { static_cast<float>(region.firstColumn), static_cast<float>(region.firstRow) });
    result.drawn = true;
    return result;
}
