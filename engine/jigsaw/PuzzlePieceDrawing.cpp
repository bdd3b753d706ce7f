/*
 * Works out a puzzle piece in private buffers and then lays it onto the shared images. The first
 * pass over the drawing box finds coverage, heights and the number of random draws per row; from
 * those counts each row gets its own generator state, so the second pass can colour rows on
 * several threads and still match a run in order. The apply step blends the colours, stacks or
 * replaces the heights and unites the outline with the coverage map. The setup's pointers are
 * borrowed, and its pieces and heights images have to be there for every call.
 */
#include "PuzzlePieceDrawing.h"

#include "Blurs.h"
#include "FloatToInt.h"
#include "JigsawGrainCache.h"
#include "PhotoJoiner.h"
#include "PixelBlend.h"
#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "TileLook.h"
#include "TilePhotoColour.h"
#include "TileRenderPass.h"

#include <algorithm>
#include <atomic>

PuzzlePieceDrawing::PuzzlePieceDrawing(const Setup& setupToUse) : setup(setupToUse)
{
}

bool PuzzlePieceDrawing::drawingBox(const SxTransform& piece, SxBounds& box) const
{
    return TileRenderPass::drawBox(piece, setup.pieces->width, setup.pieces->height, box);
}

// Uses fresh buffers for each call; a caller with many pieces saves the allocations by keeping a
// Prepared and calling the two steps itself.
PuzzlePieceDrawing::Result PuzzlePieceDrawing::draw(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask,
                                                    bool lifted) const
{
    Prepared prepared;
    prepare(piece, mask, lifted, prepared);
    return apply(prepared);
}

void PuzzlePieceDrawing::prepare(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask, bool lifted,
                                 Prepared& prepared) const
{
    // The buffers may still hold the previous piece. With drawn reset here and set only at the
    // very end, an early return makes apply skip the piece instead of laying down old data.
    prepared.result = {};
    prepared.lifted = lifted;
    const SxImageRgbaBytes& pieces = *setup.pieces;
    if (mask.isEmpty() || pieces.isEmpty() || setup.heights->isEmpty())
        return;

    SxBounds box;
    if (!drawingBox(piece, box))
        return;
    RenderPhases::Scope phase("piece: mask scaled", RenderPhases::Kind::summedOverWorkers);
    SxImageAlphaByte& pieceMask = prepared.pieceMask;
    if (!pieceMask.scaledFrom(mask, truncateToInt(piece.size.x), truncateToInt(piece.size.y),
                              ScaleFilter::automatic))
        return;
    // A read-only name for the same map: the blur below writes prepared.bevel, and the workers
    // sample it through this reference.
    const SxImageAlphaFloat& bevel = prepared.bevel;
    if (!prepared.bevel.reshape(pieceMask.width, pieceMask.height) || bevel.isEmpty())
        return;
    phase.next("piece: bevel blurred");
    raisedCosineBlur(pieceMask, prepared.bevel, setup.bevelRadius);
    phase.next("piece: outline");

    // The piece's outline is drawn for its drawing box alone.
    const PixelRegion region = PixelRegion::within(&box, pieces.width, pieces.height);
    SxImageAlphaByte& outline = prepared.outline;
    if (!outline.reshape(region.columns(), region.lastRow - region.firstRow + 1))
        return;
    // The outline image holds just the box, so its pixel (0, 0) is the box's first column and row
    // in the full picture.
    piece.renderMask(outline, pieces.width, pieces.height, { region.firstColumn, region.firstRow });
    const TileLook look(piece);

    static const SxImageRgbaBytes noPhoto;
    // The piece's own image goes before the shared photo. With neither, the empty image is used,
    // so the sampler always has one to refer to.
    const SxImageRgbaBytes* photo = piece.customImage ? piece.customImage.get() : setup.photo;
    const TilePhotoSampler sampler(photo != nullptr ? *photo : noPhoto, piece.imagePlacement, setup.fullSizeRender);
    const TilePhotoColour colours(piece, sampler, look, setup.tileBackgroundColor);
    // The grain of the box's rows, each row starting at the box's first column.
    const SxImageAlphaByte* grain = setup.grain[setup.fullSizeRender ? 0 : look.getGrainIndex()];
    const uint8_t* grainStart = nullptr;
    size_t grainStride = 0;
    const bool ownGrain = setup.fullSizeRender && setup.fullSizeGrain != nullptr;
    if (ownGrain)
    {
        grainStride = static_cast<size_t>(outline.width);
        // Only sized here, because the columns to fill are known after the first pass. Nothing
        // resizes the buffer later, so grainStart stays valid.
        prepared.grain.resize(grainStride * static_cast<size_t>(outline.height));
        grainStart = prepared.grain.data();
    }
    else if (grain != nullptr && grain->width >= pieces.width && grain->height >= pieces.height)
    {
        // Reached only when the grain image covers the working images, since a smaller one would
        // be read past its end. Otherwise grainStart stays null and the colour pass uses 127 for
        // every pixel.
        grainStride = static_cast<size_t>(grain->width);
        grainStart = grain->getRow(region.firstRow) + region.firstColumn;
    }
    const auto maskWidth = static_cast<float>(pieceMask.width);
    const auto maskHeight = static_cast<float>(pieceMask.height);

    const auto rowStart = [&](int y)
    { return static_cast<size_t>(y - region.firstRow) * static_cast<size_t>(outline.width); };
    const size_t count = static_cast<size_t>(outline.width) * static_cast<size_t>(outline.height);
    // Coverages must be cleared because the loop skips pixels. Colours and heights may keep old
    // values there: apply reads a colour only where coverage is not 0, and for a lifted piece the
    // loop writes every height.
    prepared.coverages.assign(count, 0);
    prepared.colours.resize(count);
    prepared.heights.resize(count);
    prepared.rowStates.assign(static_cast<size_t>(outline.height), 0);
    prepared.coveredColumns.resize(static_cast<size_t>(outline.height));
    phase.next("piece: coverage, heights");

    // Coverage and height of every pixel, and how many paper-fade draws each row takes.
    RenderWorkers::forEachBand(
        region,
        [&](int first, int last)
        {
            for (int y = first; y <= last; ++y)
            {
                const uint8_t* outlineRow = outline.getRow(y - region.firstRow);
                const auto fy = static_cast<float>(y);
                uint64_t draws = 0;
                // Starts as an empty span, first beyond last, and stays so for a row without a
                // covered pixel. In a box 40 columns wide, coverage from column 5 to 30 turns (40,
                // -1) into (5, 30).
                GrainTexture::ColumnSpan covered { region.columns(), -1 };
                size_t index = rowStart(y);
                for (int x = region.firstColumn; x <= region.lastColumn; ++x, ++index)
                {
                    const int a = outlineRow[x - region.firstColumn];
                    if (a == 0 && !lifted)
                        continue;
                    const auto fx = static_cast<float>(x);
                    float u = fx;
                    float v = fy;
                    piece.pointToUnit(u, v);
                    // Kept before scaling to mask pixels, because the curl height is asked for in
                    // unit coordinates.
                    const float unitU = u, unitV = v;
                    u *= maskWidth;
                    v *= maskHeight;
                    const bool insideMask = u >= 0.0f && u < maskWidth && v >= 0.0f && v < maskHeight;
                    // Outline and mask multiply: 128 and 128 give 16384 / 255, about 64. The mask
                    // is sampled only inside its bounds.
                    const int c = insideMask && a != 0
                                      ? PixelBlend::div255(a * pieceMask.sample(u, v, ScaleFilter::bilinear))
                                      : 0;
                    if (c == 0 && !lifted)
                        continue;
                    prepared.coverages[index] = static_cast<uint8_t>(c);
                    if (c != 0)
                    {
                        covered.first = std::min(covered.first, x - region.firstColumn);
                        covered.last = x - region.firstColumn;
                    }
                    // This count has to agree with the draws the colour pass takes for the pixel;
                    // otherwise the rows below would start at the wrong place in the random
                    // sequence.
                    if (c != 0 && colours.photoUnder(x, y))
                        ++draws;
                    // Outside the mask, which only a lifted piece gets to here, the bevel adds
                    // nothing and the curl height stands alone. Inside, a bevel of 0.4 adds 0.4 *
                    // 7 * 0.25 = 0.7.
                    const float h = insideMask ? bevel.sampleBilinear(u, v) : 0.0f;
                    prepared.heights[index] = PhotoJoiner::curlHeightAtUnit(piece, unitU, unitV) + h * 7.0f * 0.25f;
                }
                // Holds a count for now and a state after the loop below. Each row has its own
                // slot, so the bands write without a lock.
                prepared.rowStates[static_cast<size_t>(y - region.firstRow)] = draws;
                prepared.coveredColumns[static_cast<size_t>(y - region.firstRow)] = covered;
            }
        },
        setup.bandPixels);
    // A full-size render's grain is made only where the piece covers a pixel.
    phase.next("piece: grain");
    if (ownGrain)
        setup.fullSizeGrain->fill(prepared.grain.data(), outline.width, region, prepared.coveredColumns.data());

    // The draws follow the rows in order: each row starts where the rows above it leave the generator.
    auto state = static_cast<uint64_t>(getTileRandomState());
    // Swaps each row's count for its starting state. With counts 3, 0 and 5 the rows start 0, 3
    // and 3 draws past the initial state, and state ends 8 past it.
    for (uint64_t& row : prepared.rowStates)
    {
        const uint64_t draws = row;
        row = state;
        state = SeededRandom::advance(state, draws);
    }

    // The colours; beyond the shown region only their alpha.
    phase.next("piece: colours");
    const PixelRegion shown = setup.shownRegion != nullptr ? *setup.shownRegion : region;
    std::atomic<bool> backgroundShown { false };
    RenderWorkers::forEachBand(
        region,
        [&](int first, int last)
        {
            // Gathered per band so that the shared flag is written at most once by each. It is
            // only ever set to true, so the order in which bands finish does not matter.
            bool bandShowsBackground = false;
            for (int y = first; y <= last; ++y)
            {
                // Resuming at every row makes the colours independent of how the rows are split
                // into bands and of which thread draws them.
                resumeTileRandom(static_cast<int64_t>(prepared.rowStates[static_cast<size_t>(y - region.firstRow)]));
                const uint8_t* grainRow = grainStart != nullptr
                                              ? grainStart + static_cast<size_t>(y - region.firstRow) * grainStride
                                              : nullptr;
                const bool rowShown = y >= shown.firstRow && y <= shown.lastRow;
                size_t index = rowStart(y);
                for (int x = region.firstColumn; x <= region.lastColumn; ++x, ++index)
                {
                    const int c = prepared.coverages[index];
                    if (c == 0)
                        continue;
                    const uint8_t grainValue = grainRow != nullptr ? grainRow[x - region.firstColumn] : 127;
                    prepared.colours[index] = rowShown && x >= shown.firstColumn && x <= shown.lastColumn
                                                  ? colours.colourAt(x, y, c, grainValue, bandShowsBackground)
                                                  : colours.alphaAt(x, y, c, grainValue, bandShowsBackground);
                }
            }
            if (bandShowsBackground)
                backgroundShown = true;
        },
        setup.bandPixels);
    // Leaves the calling thread's generator after all the piece's draws, whatever rows that thread
    // may have coloured itself.
    setTileRandomState(static_cast<int64_t>(state));
    prepared.result.tileBackgroundShown = backgroundShown;
    prepared.region = region;
    prepared.result.drawn = true;
}

void PuzzlePieceDrawing::Prepared::reserve(int boxColumns, int boxRows)
{
    // A negative count would turn into a huge size_t, so it is taken as 0. Converting before
    // multiplying keeps the product of two large sides out of int range trouble.
    const size_t pixels = static_cast<size_t>(std::max(boxColumns, 0)) * static_cast<size_t>(std::max(boxRows, 0));
    coverages.reserve(pixels);
    colours.reserve(pixels);
    heights.reserve(pixels);
    grain.reserve(pixels);
    rowStates.reserve(static_cast<size_t>(std::max(boxRows, 0)));
    coveredColumns.reserve(static_cast<size_t>(std::max(boxRows, 0)));
}

void PuzzlePieceDrawing::Prepared::reserveMaps(int boxColumns, int boxRows, int pieceWidth, int pieceHeight)
{
    // Failures are not reported here; prepare shapes the maps again for each piece and checks the
    // outcome itself.
    outline.reshape(boxColumns, boxRows);
    pieceMask.reshape(pieceWidth, pieceHeight);
    bevel.reshape(pieceWidth, pieceHeight);
}

PuzzlePieceDrawing::Result PuzzlePieceDrawing::apply(const Prepared& prepared) const
{
    if (!prepared.result.drawn)
        return {};
    const PixelRegion& region = prepared.region;
    SxImageRgbaBytes& pieces = *setup.pieces;
    SxImageAlphaFloat& heights = *setup.heights;
    // Runs on across rows without a gap, matching the buffers, whose row length is the box's
    // width.
    size_t index = 0;
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        uint8_t* pixel = pieces.getRow(y) + static_cast<size_t>(region.firstColumn) * SxImageRgbaBytes::bytesPerPixel;
        float* height = heights.getRow(y) + region.firstColumn;
        for (int x = region.firstColumn; x <= region.lastColumn;
             ++x, ++index, pixel += SxImageRgbaBytes::bytesPerPixel, ++height)
        {
            const uint8_t coverage = prepared.coverages[index];
            if (coverage == 0 && !prepared.lifted)
                continue;
            if (coverage != 0)
                PixelBlend::blendColourOverPixel(pixel, prepared.colours[index]);
            // Stacking closes part of the gap to 1: a height of 0.5 under a q of 0.4 becomes 0.5 *
            // 0.4 + 0.5 = 0.7. A lifted piece overwrites instead, also where its coverage is 0,
            // which removes the heights of pieces below it throughout its box.
            const float q = prepared.heights[index];
            *height = prepared.lifted ? q : (1.0f - *height) * q + *height;
        }
    }
    // Unites the outline and not the coverages, so pixels inside the outline count even where the
    // mask leaves them empty.
    if (setup.coverage != nullptr)
        setup.coverage->uniteAt(prepared.outline,
                                { static_cast<float>(region.firstColumn), static_cast<float>(region.firstRow) });
    return prepared.result;
}
