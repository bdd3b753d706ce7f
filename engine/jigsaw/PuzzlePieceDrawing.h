#pragma once

#include "GrainTexture.h"
#include "PackedColor.h"
#include "PixelRegion.h"
#include "RenderWorkers.h"
#include "SxBounds.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"

#include <cstdint>
#include <vector>

class JigsawFullSizeGrain;
class PhotoJoinerPlacement;
class SxImageRgbaBytes;
class SxTransform;

// Draws one jigsaw piece into the working images of a render: its outline
// coverage, its coloured pixels (photo, grain, exposure, saturation, colour
// shift and paper fade) and its bevel and curl heights. Everything a piece
// draws stays inside its drawing box, and all its random draws follow from its
// own seed, so pieces whose boxes do not meet can be drawn at the same time.
// A piece can also be drawn in two steps: prepare works out everything it
// will lay down without touching the working images, so any number of pieces
// can be prepared at the same time, and apply lays it down (in list order
// wherever boxes meet), giving the same bytes as draw.
class PuzzlePieceDrawing
{
public:
    struct Setup
    {
        SxImageAlphaByte* coverage = nullptr; // when given, each drawn piece's outline is united into it
        SxImageRgbaBytes* pieces = nullptr;   // the drawn pieces; they set the size of the working images
        SxImageAlphaFloat* heights = nullptr; // bevel and curl heights
        const SxImageRgbaBytes* photo = nullptr;
        // The three grain images, of the size of the working images.
        const SxImageAlphaByte* grain[3] = {};
        // When given, a full-size render's pieces make the grain of their own
        // boxes from it instead of reading the first grain image.
        const JigsawFullSizeGrain* fullSizeGrain = nullptr;
        PackedColor tileBackgroundColor = 0;
        // The radius of the bevel blur.
        float bevelRadius = 1.0f;
        bool fullSizeRender = false;
        // When given, the pieces' colours show only there: beyond it only their alpha is worked out.
        const PixelRegion* shownRegion = nullptr;
        // From this many pixels a piece's rows are shared out among the render workers; a caller that
        // draws as many pieces at once as there are workers keeps each piece on one thread.
        int64_t bandPixels = RenderWorkers::costlyWorkPixels;
    };

    explicit PuzzlePieceDrawing(const Setup& setup);

    // The pixels the piece draws into: its integer box grown by 5 pixels and
    // limited to the working images. False when none of it lies inside them.
    bool drawingBox(const SxTransform& piece, SxBounds& box) const;

    struct Result
    {
        bool drawn = false;
        // Some pixel showed the tile background colour.
        bool tileBackgroundShown = false;
    };

    // Draws the piece with its mask. In the first batch the heights of the
    // coloured pixels are stacked onto what is there; a lifted piece sets the
    // height of every pixel of its box. Nothing is drawn for a mask that cannot
    // be fitted to the piece's size.
    Result draw(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask, bool lifted) const;

    // What a piece lays down over its drawing box, row by row: a pixel of coverage 0 keeps its
    // colour, and its height too unless the piece is lifted. Its buffers, and the working maps
    // that preparing a piece needs, are kept from one piece to the next: they only grow.
    struct Prepared
    {
        PixelRegion region;
        SxImageAlphaByte outline;
        std::vector<uint8_t> coverages;
        std::vector<PackedColor> colours;
        std::vector<float> heights;
        // The state of the tile generator at the start of each row's paper-fade draws.
        std::vector<uint64_t> rowStates;
        // The first and last column of each row (from the box's first) that the piece covers.
        std::vector<GrainTexture::ColumnSpan> coveredColumns;
        bool lifted = false;
        // drawn is false when there is nothing to lay down.
        Result result;

        // The mask at the piece's size and its coverage blurred into the bevel's heights.
        SxImageAlphaByte pieceMask;
        SxImageAlphaFloat bevel;
        // A full-size render's grain of the box.
        std::vector<uint8_t> grain;

        // Makes room in the buffers for any box of up to boxColumns x boxRows pixels.
        void reserve(int boxColumns, int boxRows);
        // Makes the working maps, cleared, for any such box and any piece of up to pieceWidth x
        // pieceHeight pixels, so that preparing such a piece allocates nothing.
        void reserveMaps(int boxColumns, int boxRows, int pieceWidth, int pieceHeight);
    };

    // The piece's pixels, heights and outline as draw would lay them down, into
    // prepared (whose buffers are reused); reads nothing of the working images.
    // A large box is worked out in row bands on the render workers; the calling
    // thread's tile generator ends where drawing the pixels one by one leaves it.
    void prepare(PhotoJoinerPlacement& piece, const SxImageAlphaByte& mask, bool lifted, Prepared& prepared) const;
    // Lays a prepared piece onto the working images and returns its result.
    Result apply(const Prepared& prepared) const;

private:
    Setup setup;
};
