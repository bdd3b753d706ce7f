#pragma once

class SxImageAlphaByte;
class SxTransform;

// Whether a piece lies on an earlier one: their outlines overlap and at some
// pixel of the image, inside the box of their common area, both masks are
// above 199 (each mask read at the truncated position of the piece's inverse
// map, scaled to the mask). Pieces whose corner boxes do not meet are ruled out
// before any outline test, and a common area without a box has no pixels to
// test.
// Whether the boxes of the two pieces' corners, grown by the pixel over which an
// outline fades out, meet: the cheap first test of piecesOverlapFirmly.
bool cornerBoxesMeet(const SxTransform& piece, const SxTransform& earlier);

bool piecesOverlapFirmly(const SxTransform& piece, const SxImageAlphaByte& pieceMask, const SxTransform& earlier,
                         const SxImageAlphaByte& earlierMask, int imageWidth, int imageHeight);
