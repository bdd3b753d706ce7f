/*
 * Decides whether one puzzle piece covers an earlier one in narrowing steps: corner boxes, then
 * outlines, then mask values pixel by pixel. Image points are carried into each piece's own mask
 * through its transform, so the two masks may differ in size and turn. Nothing is kept between
 * calls, and the scan ends at the first pixel where both masks are firm.
 */
#include "PuzzlePieceOverlap.h"

#include "PixelRegion.h"
#include "SxImageAlphaByte.h"
#include "SxTransform.h"

namespace
{
    // The box of the four corners, grown by the pixel over which an outline's
    // coverage fades out.
    SxBounds cornerBox(const SxTransform& t)
    {
        SxBounds box;
        for (int i = 0; i < 4; ++i)
            box.addPoint(t.getCorner(i));
        box.expand(2.0f);
        return box;
    }

    // The mask value at the pixel the image point maps to, 0 outside the mask.
    int maskValueAt(const SxTransform& t, const SxImageAlphaByte& mask, float x, float y)
    {
        t.pointToUnit(x, y);
        const float u = x * static_cast<float>(mask.width);
        const float v = y * static_cast<float>(mask.height);
        // Truncation goes towards zero, so positions between -1 and 0 still read index 0: u = -0.6
        // reads column 0, while u = -1 is refused. The test is negated so that a NaN also gives 0
        // instead of becoming an index.
        if (!(u > -1.0f && u < static_cast<float>(mask.width) && v > -1.0f && v < static_cast<float>(mask.height)))
            return 0;
        return mask.getRow(static_cast<int>(v))[static_cast<int>(u)];
    }
} // namespace

bool cornerBoxesMeet(const SxTransform& piece, const SxTransform& earlier)
{
    return cornerBox(piece).intersects(cornerBox(earlier));
}

bool piecesOverlapFirmly(const SxTransform& piece, const SxImageAlphaByte& pieceMask, const SxTransform& earlier,
                         const SxImageAlphaByte& earlierMask, int imageWidth, int imageHeight)
{
    constexpr int firm = 199;
    if (pieceMask.isEmpty() || earlierMask.isEmpty() || !cornerBoxesMeet(piece, earlier) || !piece.overlaps(earlier))
        return false;
    const SxBounds common = piece.intersectionBounds(earlier);
    if (common.isEmptyValue())
        return false;
    const PixelRegion region = PixelRegion::within(&common, imageWidth, imageHeight);
    for (int y = region.firstRow; y <= region.lastRow; ++y)
        for (int x = region.firstColumn; x <= region.lastColumn; ++x)
        {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            if (maskValueAt(piece, pieceMask, fx, fy) > firm && maskValueAt(earlier, earlierMask, fx, fy) > firm)
                return true;
        }
    return false;
}
