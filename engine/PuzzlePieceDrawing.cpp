/*
 * Draws one puzzle piece into buffers shared by the pieces: colour is blended over what is there,
 * and height is merged for the later relief. draw first prepares a mask and a blurred bevel at the
 * piece's size, then renders the coverage, fixes the random look, and walks the pixels of
 * drawingBox. Coverage, colour and height are indexed by the same x and y, so the buffers must
 * match in size.
 */
#include "PuzzlePieceDrawing.h"

#include "Blurs.h"
#include "FloatToInt.h"
#include "GrainTexture.h"
#include "HueSaturationSettings.h"
#include "PhotoJoiner.h"
#include "PieceColourShift.h"
#include "PixelBlend.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    // The per-piece values drawn from the piece's seed, in the order of the draws.
    struct PieceLook
    {
        // The draws run in a fixed order: colour, grain, exposure, saturation. A draw inserted
        // between them changes the values after it.
        float colourAmount = 0.0f;
        std::vector<uint8_t> curves[3];
        int grainIndex = 0;
        float saturation = 0.0f;
        bool adjustExposure = false;
        std::array<uint8_t, 256> exposure {};

        PieceLook(const PhotoJoinerPlacement& piece, bool fullSizeRender)
        {
            colourAmount = nextTileRandomFloat() * piece.colorVariation * 0.5f;
            randomPieceColourShift(piece.seed, colourAmount, colourAmount, colourAmount, curves[0], curves[1],
                                   curves[2]);
            // The draw is made for full-size renders too, although they use grain 0, so exposure
            // and saturation don't shift. A draw of exactly 1 would give 3 and falls back to 0,
            // inside the grain array.
            const int g = static_cast<int>(nextTileRandomFloat() * 3.0f);
            grainIndex = fullSizeRender || g < 1 || g > 2 ? 0 : g;

            // The spread is lopsided: draws below one half give a gamma from about 1.15 to 2.275,
            // which darkens, and the others give 0.925 to 1, which brightens a little.
            // contrastVariation then blends toward 1: a draw of 0 gives 2.275, and at 0.5 that
            // becomes 1.6375.
            float e = 0.575f - nextTileRandomFloat() * 0.15f;
            e = e > 0.5f ? (e - 0.49f) * 15.0f + 1.0f : e + 0.5f;
            const float cv = piece.contrastVariation;
            const float gamma = e * cv + 1.0f - cv;
            adjustExposure = cv > 0.0f;
            if (adjustExposure)
                for (int v = 0; v < 256; ++v)
                    exposure[static_cast<size_t>(v)] = static_cast<uint8_t>(
                        static_cast<int>(std::pow(static_cast<float>(v) / 255.0f, gamma) * 255.0f));

            saturation = (nextTileRandomFloat() * 0.5f + 0.3f) * piece.saturation;
        }
    };
} // namespace

PuzzlePieceDrawing::PuzzlePieceDrawing(const Setup& setupToUse) : setup(setupToUse)
{
}

// The area a piece may touch, with a margin of 5 pixels and inclusive borders. An empty box isn't
// expanded, since the margin would turn it into a real area.
SxBounds PuzzlePieceDrawing::drawingBox(const SxTransform& piece) const
{
    SxBounds box = piece.getBounds();
    if (!box.isEmpty())
        box.expand(5.0f);
    box.clipTo({ 0.0f, 0.0f, static_cast<float>(setup.coverage->width - 1),
                 static_cast<float>(setup.coverage->height - 1) });
    return box;
}

// Returns with drawn false and the shared buffers untouched if a buffer or the mask is empty or
// the mask can't be resized. A lifted piece writes height over its whole box, others only where
// they are visible.
PuzzlePieceDrawing::Result PuzzlePieceDrawing::draw(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask,
                                                    bool lifted) const
{
    Result result;
    SxImageAlphaByte& coverage = *setup.coverage;
    SxImageRgbaBytes& pieces = *setup.pieces;
    SxImageAlphaFloat& heights = *setup.heights;
    if (mask.isEmpty() || coverage.isEmpty() || pieces.isEmpty() || heights.isEmpty())
        return result;

    // A private copy, because resizing must not alter the caller's mask.
    SxImageAlphaByte pieceMask(mask);
    if (pieceMask.isEmpty()
        || !pieceMask.resize(truncateToInt(piece.size.x), truncateToInt(piece.size.y), ScaleFilter::automatic))
        return result;
    SxImageAlphaFloat bevel(pieceMask.width, pieceMask.height);
    if (bevel.isEmpty())
        return result;
    bevel.copyFromAlpha(pieceMask);
    // Blurring the mask turns its hard outline into a slope, which becomes the raised edge of the
    // piece.
    raisedCosineBlur(bevel, bevel, setup.bevelRadius);

    const SxBounds box = drawingBox(piece);
    piece.renderMask(coverage);
    const PieceLook look(piece, setup.fullSizeRender);

    const SxImageRgbaBytes* photo = piece.customImage ? piece.customImage.get() : setup.photo;
    const bool hasPhoto = photo != nullptr && !photo->isEmpty();
    const float photoWidth = hasPhoto ? static_cast<float>(photo->width) : 0.0f;
    const float photoHeight = hasPhoto ? static_cast<float>(photo->height) : 0.0f;
    const auto maskWidth = static_cast<float>(pieceMask.width);
    const auto maskHeight = static_cast<float>(pieceMask.height);
    const SxImageAlphaByte* grain = setup.grain[look.grainIndex];
    // Grain is read at the picture's own x and y without wrapping, so a smaller grain image can't
    // be used and is skipped.
    const bool hasGrain = grain != nullptr && grain->width >= coverage.width && grain->height >= coverage.height;
    const float grainAmount = piece.grain * 0.75f;
    const PackedColor background = setup.tileBackgroundColor;

    const PixelRegion region = PixelRegion::within(&box, coverage.width, coverage.height);
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        const uint8_t* coverageRow = coverage.getRow(y);
        uint8_t* pixel = pieces.getRow(y) + static_cast<size_t>(region.firstColumn) * SxImageRgbaBytes::bytesPerPixel;
        float* height = heights.getRow(y) + region.firstColumn;
        const uint8_t* grainRow = hasGrain ? grain->getRow(y) : nullptr;
        const auto fy = static_cast<float>(y);
        for (int x = region.firstColumn; x <= region.lastColumn;
             ++x, pixel += SxImageRgbaBytes::bytesPerPixel, ++height)
        {
            const int a = coverageRow[x];
            if (a == 0 && !lifted)
                continue;
            const auto fx = static_cast<float>(x);
            float u = fx;
            float v = fy;
            piece.pointToUnit(u, v);
            u *= maskWidth;
            v *= maskHeight;
            const bool insideMask = u >= 0.0f && u < maskWidth && v >= 0.0f && v < maskHeight;
            // Both masks must allow a pixel, and partial values multiply: 128 and 128 give 64.
            const int c = insideMask && a != 0 ? PixelBlend::div255(a * pieceMask.sample(u, v, ScaleFilter::bilinear))
                                               : 0;
            // A lifted piece goes on, so that heights left in its box by other pieces are
            // replaced.
            if (c == 0 && !lifted)
                continue;
            const float h = insideMask ? bevel.sampleBilinear(u, v) : 0.0f;

            if (c != 0)
            {
                float su = fx;
                float sv = fy;
                piece.imagePlacement.pointToUnit(su, sv);
                su *= photoWidth;
                sv *= photoHeight;
                uint8_t colour[4];
                // The background lies under the photo and shows through its transparent parts.
                storePixel(colour, background);
                if (hasPhoto && su >= 0.0f && su < photoWidth && sv >= 0.0f && sv < photoHeight)
                {
                    // Full-size renders interpolate; otherwise the nearest lower pixel is taken,
                    // which is cheaper.
                    const PackedColor sample = setup.fullSizeRender
                                                   ? photo->sampleBilinear(su, sv)
                                                   : photo->getPixel(static_cast<int>(su), static_cast<int>(sv));
                    if (alphaOf(sample) == 0)
                        result.tileBackgroundShown = true;
                    else
                        PixelBlend::blendColourOverPixel(colour, sample);
                    // Scaling alpha by the mask before the final blend softens the piece's
                    // outline.
                    colour[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(colour[PixelBytes::alpha] * c));
                    if (grainRow != nullptr)
                        applyGrainToPixel(colour, grainRow[x], grainAmount);
                    if (look.adjustExposure)
                        for (int i = PixelBytes::red; i <= PixelBytes::blue; ++i)
                            colour[i] = look.exposure[colour[i]];
                    adjustHueSaturationPixel(colour, look.saturation);
                    if (look.colourAmount != 0.0f)
                        for (int i = PixelBytes::red; i <= PixelBytes::blue; ++i)
                            colour[i] = look.curves[i - 1][colour[i]];
                    storePixel(colour, PhotoJoiner::applyPaperFade(piece, { fx, fy }, loadPixel(colour)));
                }
                else
                {
                    // Outside the photo the plain background is used, without grain, exposure,
                    // colour shift or paper fade.
                    colour[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(colour[PixelBytes::alpha] * c));
                    result.tileBackgroundShown = true;
                }
                PixelBlend::blendColourOverPixel(pixel, loadPixel(colour));
            }

            const float q = PhotoJoiner::curlHeight(piece, { fx, fy }) + h * 7.0f * 0.25f;
            *height = lifted ? q : (1.0f - *height) * q + *height;
        }
    }
    result.drawn = true;
    return result;
}
