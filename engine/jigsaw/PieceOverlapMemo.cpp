/*
 * Caches the overlap test for pairs of puzzle pieces. A question first passes a cheap box check,
 * then a lookup under the lock, and only then the pixel test, whose answer is stored with
 * everything it depended on. keepOnly trims the cache, which otherwise grows with each new pair of
 * masks.
 */
#include "PieceOverlapMemo.h"

#include "PuzzlePieceOverlap.h"
#include "SxTransform.h"

#include <algorithm>

// Values are compared exactly, without a tolerance. A NaN equals nothing, so a frame holding one
// is tested again on every call.
PieceOverlapMemo::Frame::Frame(const SxTransform& t)
    : values { t.corners[0].x, t.corners[0].y, t.corners[1].x,  t.corners[1].y, t.corners[2].x, t.corners[2].y,
               t.corners[3].x, t.corners[3].y, t.center.x,      t.center.y,     t.size.x,       t.size.y,
               t.origin.x,     t.origin.y,     t.invEdgeLength, t.edgeDirX,     t.edgeDirY,     t.invHeightScale,
               t.shearU,       t.warpU,        t.warpV },
      orientation(t.orientation)
{
}

bool PieceOverlapMemo::overlapFirmly(const SxTransform& piece, const SxRef<SxImageAlphaByte>& pieceMask,
                                     const SxTransform& earlier, const SxRef<SxImageAlphaByte>& earlierMask,
                                     int imageWidth, int imageHeight)
{
    if (!pieceMask || !earlierMask || !cornerBoxesMeet(piece, earlier))
        return false;
    const Pair pair(pieceMask.get(), earlierMask.get());
    const Frame pieceFrame(piece), earlierFrame(earlier);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto known = answers.find(pair);
        if (known != answers.end() && known->second.piece == pieceFrame && known->second.earlier == earlierFrame &&
            known->second.imageWidth == imageWidth && known->second.imageHeight == imageHeight)
            return known->second.overlap;
    }
    // The test runs outside the lock so that other threads can go on asking. Two threads may
    // therefore work out the same pair at once; the later one simply overwrites the entry.
    const bool overlap = piecesOverlapFirmly(piece, *pieceMask, earlier, *earlierMask, imageWidth, imageHeight);
    const std::lock_guard<std::mutex> lock(mutex);
    answers.insert_or_assign(
        pair, Answer { pieceMask, earlierMask, pieceFrame, earlierFrame, imageWidth, imageHeight, overlap });
    return overlap;
}

void PieceOverlapMemo::keepOnly(const std::vector<const SxImageAlphaByte*>& masks)
{
    // A sorted copy allows binary searches and leaves the caller's list in its order.
    std::vector<const SxImageAlphaByte*> kept(masks);
    std::sort(kept.begin(), kept.end());
    const auto isKept = [&](const SxImageAlphaByte* mask)
    { return std::binary_search(kept.begin(), kept.end(), mask); };
    const std::lock_guard<std::mutex> lock(mutex);
    for (auto it = answers.begin(); it != answers.end();)
        it = isKept(it->first.first) && isKept(it->first.second) ? std::next(it) : answers.erase(it);
}
