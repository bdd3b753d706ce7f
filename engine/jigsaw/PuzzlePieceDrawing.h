#pragma once

#include "PackedColor.h"
#include "SxBounds.h"

class PhotoJoinerPlacement;
class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxImageRgbaBytes;
class SxTransform;

// Draws one jigsaw piece into the working images of a render: its outline
// coverage, its coloured pixels (photo, grain, exposure, saturation, colour
// shift and paper fade) and its bevel and curl heights. Everything a piece
// draws stays inside its drawing box, and all its random draws follow from its
// own seed, so pieces whose boxes do not meet can be drawn at the same time.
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
        PackedColor tileBackgroundColor = 0;
        // The radius of the bevel blur.
        float bevelRadius = 1.0f;
        bool fullSizeRender = false;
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

private:
    Setup setup;
};
