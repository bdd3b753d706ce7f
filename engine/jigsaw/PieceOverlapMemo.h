#pragma once

#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class SxTransform;

// Remembers the answers of piecesOverlapFirmly, so that a render after an edit
// tests again only the pairs of pieces that changed. A pair is known by its two
// masks, and an answer holds while both pieces keep the exact frame (corners,
// size and inverse map) and the image size it was found for; any move, turn or
// resize asks again. The memo keeps the masks it knows alive, so a mask cut
// later can never take the address of one it remembers. Safe to ask from
// several threads at once.
class PieceOverlapMemo
{
public:
    PieceOverlapMemo() = default;
    PieceOverlapMemo(const PieceOverlapMemo&) = delete;
    PieceOverlapMemo& operator=(const PieceOverlapMemo&) = delete;

    // piecesOverlapFirmly for the pair, remembered. Pieces whose corner boxes do not meet are
    // answered at once and not remembered.
    bool overlapFirmly(const SxTransform& piece, const SxRef<SxImageAlphaByte>& pieceMask, const SxTransform& earlier,
                       const SxRef<SxImageAlphaByte>& earlierMask, int imageWidth, int imageHeight);

    // Forgets every pair with a mask that is not in the list, such as the masks of an earlier cut.
    void keepOnly(const std::vector<const SxImageAlphaByte*>& masks);

private:
    // Every value of a frame that the overlap test reads.
    struct Frame
    {
        explicit Frame(const SxTransform& t);
        bool operator==(const Frame& other) const { return values == other.values && orientation == other.orientation; }

        std::array<float, 21> values;
        double orientation;
    };

    struct Answer
    {
        SxRef<SxImageAlphaByte> pieceMask;
        SxRef<SxImageAlphaByte> earlierMask;
        Frame piece;
        Frame earlier;
        int imageWidth;
        int imageHeight;
        bool overlap;
    };

    using Pair = std::pair<const SxImageAlphaByte*, const SxImageAlphaByte*>;
    std::mutex mutex;
    std::map<Pair, Answer> answers;
};
