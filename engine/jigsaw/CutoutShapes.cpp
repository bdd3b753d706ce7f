/*
 * Turns alpha images into the masks that cut shapes out of the puzzle. Both makers reject images
 * without pixels, scale a clone through scaleToLongerSide so that the caller's image stays as it
 * was, and give the caller the reference to the result, or null when a step fails. Only shapes
 * from the pack are then copied into a larger image that leaves a border around them.
 */
#include "CutoutShapes.h"

#include "FloatToInt.h"
#include "Resampling.h"

#include <algorithm>

namespace
{
    // The image scaled so that its longer side becomes longerSide, inside a zero margin.
    SxImageAlphaByte* makeShapeWithMargin(const SxImageAlphaByte& image, int longerSide, int filter)
    {
        if (image.isEmpty() || image.width <= 0 || image.height <= 0)
            return nullptr;
        SxRef<SxImageAlphaByte> scaled = SxRef<SxImageAlphaByte>::adopt(image.clone());
        if (!scaled || !scaleToLongerSide(*scaled, longerSide, filter))
            return nullptr;
        const int width = scaled->width;
        const int height = scaled->height;

        SxImageAlphaByte* shape =
            SxImageAlphaByte::create(width + 2 * cutoutShapeMargin, height + 2 * cutoutShapeMargin);
        if (shape == nullptr)
            return nullptr;
        // The far corner is the last pixel, not one past it: a 1500 x 500 image gives a box from
        // (0, 0) to (1499, 499).
        SxBounds box(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
        shape->copyRegionFrom(*scaled, box,
                              { static_cast<float>(cutoutShapeMargin), static_cast<float>(cutoutShapeMargin) });
        return shape;
    }
} // namespace

bool scaleToLongerSide(SxImageAlphaByte& image, int longerSide, int filter)
{
    if (image.isEmpty() || image.width <= 0 || image.height <= 0)
        return false;
    // The longer side is set, not divided out, so that a float quotient cannot leave it one pixel short.
    const float d = static_cast<float>(std::max(image.width, image.height)) / static_cast<float>(longerSide);
    const bool wide = image.width >= image.height;
    // A 6000 x 3 image brought to 1500 has d = 4; 3 / 4 truncates to 0 and is raised to 1, so a
    // very thin shape keeps a row of pixels.
    const int width = wide ? longerSide : std::max(1, truncateToInt(static_cast<float>(image.width) / d));
    const int height = wide ? std::max(1, truncateToInt(static_cast<float>(image.height) / d)) : longerSide;
    return image.resize(width, height, filter);
}

SxImageAlphaByte* makeListedCutoutShape(const SxImageAlphaByte& shape)
{
    return makeShapeWithMargin(shape, 1500, ScaleFilter::bilinear);
}

SxImageAlphaByte* makeCustomCutoutShape(const SxImageAlphaByte& image)
{
    if (image.isEmpty() || image.width <= 0 || image.height <= 0)
        return nullptr;
    SxRef<SxImageAlphaByte> scaled = SxRef<SxImageAlphaByte>::adopt(image.clone());
    if (!scaled || !scaleToLongerSide(*scaled, 3000, ScaleFilter::automatic))
        return nullptr;
    // Gives up the holder's reference without releasing it, so the image outlives this function.
    return scaled.detach();
}
