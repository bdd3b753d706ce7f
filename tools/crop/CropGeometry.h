#pragma once

#include "SxBounds.h"

#include <optional>

// The arithmetic of a crop: a rectangle in the unit square of the uncropped
// photo (left, top, right, bottom as fractions of its width and height).
struct CropCut
{
    // The rectangle with left and top raised to at least 0 and right and
    // bottom lowered to at most 1: what the crop panel shows next time.
    SxBounds rectangle;
    // The new photo's size: the rectangle's share of each side, truncated.
    int width = 0;
    int height = 0;
    // The region of the uncropped photo copied into the new one.
    SxBounds sourceBox;
};

// The cut of a photo of that size; none when the rectangle leaves no pixel.
std::optional<CropCut> cropCutOf(const SxBounds& rectangle, int sourceWidth, int sourceHeight);

// The side of the square crop panel: two thirds of the screen's smaller side
// (each third truncated), or the largest square that fits the room when that
// is smaller; never below 0.
int cropPanelSide(int screenWidth, int screenHeight, int roomWidth, int roomHeight);
