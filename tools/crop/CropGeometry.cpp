/*
 * Turns a fractional crop rectangle into whole pixels of the photo and sizes the square panel,
 * using nothing but the arguments.
 */
#include "CropGeometry.h"

#include <algorithm>

std::optional<CropCut> cropCutOf(const SxBounds& rectangle, int sourceWidth, int sourceHeight)
{
    CropCut cut;
    cut.rectangle = SxBounds(std::max(rectangle.left, 0.0f), std::max(rectangle.top, 0.0f),
                             std::min(rectangle.right, 1.0f), std::min(rectangle.bottom, 1.0f));
    const SxBounds& r = cut.rectangle;
    const float w = static_cast<float>(sourceWidth);
    const float h = static_cast<float>(sourceHeight);
    const float width = (r.right - r.left) * w;
    const float height = (r.bottom - r.top) * h;
    // Written as a negation so that NaN sides, for which comparisons are false, also give no cut.
    if (!(width >= 1.0f && height >= 1.0f))
        return std::nullopt;
    cut.width = static_cast<int>(width);
    cut.height = static_cast<int>(height);
    // Right and bottom name the last pixel, hence the less one: 0.25 to 0.75 of 1000 pixels gives
    // width 500 and box 250 to 749.
    cut.sourceBox = SxBounds(w * r.left, h * r.top, w * r.left + static_cast<float>(cut.width - 1),
                             h * r.top + static_cast<float>(cut.height - 1));
    return cut;
}

int cropPanelSide(int screenWidth, int screenHeight, int roomWidth, int roomHeight)
{
    const int twoThirds = std::min(static_cast<int>(screenWidth / 1.5), static_cast<int>(screenHeight / 1.5));
    return std::max(0, std::min({ twoThirds, roomWidth, roomHeight }));
}
