#pragma once

#include "PackedColor.h"

#include <juce_graphics/juce_graphics.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// One dab of a drawing brush stamped into an image. The dab is the brush's
// coverage image (the caller asks the brush for it at the scale it needs); its
// top-left corner lies at (trunc(x - width / 2), trunc(y - height / 2)) for the
// point (x, y). Only pixels under a dab value above 0 change; the dab is
// clipped at the image's edges.

// Coverage falls by the dab value times the strength.
void eraseBrushDab(SxImageAlphaByte& image, juce::Point<float> point, const SxImageAlphaByte& dab, float strength);
// Coverage rises towards 255 by the dab value scaled to the level.
void paintBrushDab(SxImageAlphaByte& image, juce::Point<float> point, uint8_t level, const SxImageAlphaByte& dab);
// Alpha falls by the dab value; the colour is kept.
void eraseBrushDab(SxImageRgbaBytes& image, juce::Point<float> point, const SxImageAlphaByte& dab);
// The colour is laid over the pixel with coverage colour alpha x dab value.
void paintBrushDab(SxImageRgbaBytes& image, juce::Point<float> point, PackedColor colour, const SxImageAlphaByte& dab);
