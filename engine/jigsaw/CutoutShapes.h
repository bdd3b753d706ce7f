#pragma once

#include "SxImageAlphaByte.h"

// The empty margin around every cut-out shape mask, in mask pixels: the cut
// around the shape is drawn inside the mask's rectangle, so it needs room there
// even where the shape touches its image's border.
constexpr int cutoutShapeMargin = 10;

// A cut-out shape mask from a shape of the resource pack: 1500 pixels on the
// longer side (bilinear), with the margin. Null for an empty image.
SxImageAlphaByte* makeListedCutoutShape(const SxImageAlphaByte& shape);

// A cut-out shape mask from an image the user loaded: 3000 pixels on the
// longer side (automatic filter), with the same margin as the listed shapes.
// Null for an empty image.
SxImageAlphaByte* makeCustomCutoutShape(const SxImageAlphaByte& image);
