#pragma once

#include "PixelRegion.h"

class SxImageAlphaByte;
class SxImageAlphaFloat;

// Blurs of alpha images and float maps. Each covers the width and height that
// source and destination have in common and leaves the rest of the destination
// as it was; source and destination may be the same object.

// Every pixel becomes the mean of the square of radius trunc(radius + 0.5)
// around it, clipped to the image, truncated. A radius below 1 copies. The cost
// per pixel does not depend on the radius.
void integerBlur(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius);

// A box blur whose strength varies continuously with the radius: below 3 the
// mix of the two neighbouring whole radii, from 3 on two box passes of half
// the radius. A radius of 0 or below copies.
void fractionalBlur(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius);

// fractionalBlur of the map into itself for the pixels of the region alone: they get the values the
// blur of the whole map gives them, the rest keep theirs. The work grows with the region grown by
// the radius, not with the map.
void fractionalBlurWithin(SxImageAlphaByte& map, float radius, const PixelRegion& region);

// A separable blur with raised-cosine weights over trunc(radius + 0.5) pixels
// each side, renormalised at the borders so a constant map stays constant.
void raisedCosineBlur(const SxImageAlphaFloat& source, SxImageAlphaFloat& destination, float radius);
// The same blur of a coverage map taken as heights value / 255 (as SxImageAlphaFloat::copyFromAlpha
// gives them), without a map of those heights: the same values as converting and then blurring.
void raisedCosineBlur(const SxImageAlphaByte& coverage, SxImageAlphaFloat& destination, float radius);
