#pragma once

#include "SxImageAlphaByte.h"

// The empty margin around every cut-out shape mask of the resource pack, in
// mask pixels: the room of the cut around the shape, which the piece
// extraction draws within the mask. A shape the user loaded has none: where it
// reaches its image's edge it is not cut.
constexpr int cutoutShapeMargin = 10;

// Scales the image in place so that its longer side becomes exactly longerSide and the other keeps
// the ratio (truncated, at least 1); false when the image is empty or the scaling fails.
bool scaleToLongerSide(SxImageAlphaByte& image, int longerSide, int filter);

// A cut-out shape mask from a shape of the resource pack: 1500 pixels on the
// longer side (bilinear), with the margin. Null for an empty image.
SxImageAlphaByte* makeListedCutoutShape(const SxImageAlphaByte& shape);

// A cut-out shape mask from an image the user loaded: 3000 pixels on the
// longer side (automatic filter), without a margin: the image is used as the
// user made it. Null for an empty image.
SxImageAlphaByte* makeCustomCutoutShape(const SxImageAlphaByte& image);
