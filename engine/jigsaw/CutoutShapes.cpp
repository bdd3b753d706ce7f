#include "CutoutShapes.h"

#include "FloatToInt.h"
#include "Resampling.h"

#include <algorithm>

namespace
{
    // The image scaled so that its longer side becomes longerSide, inside a zero margin.
    SxImageAlphaByte* makeShapeWithMargin(const SxImageAlphaByte& image, float longerSide, int filter)
    {
        if (image.isEmpty() || image.width <= 0 || image.height <= 0)
            return nullptr;
        const float d = static_cast<float>(std::max(image.width, image.height)) / longerSide;
        const int width = std::max(1, truncateToInt(static_cast<float>(image.width) / d));
        const int height = std::max(1, truncateToInt(static_cast<float>(image.height) / d));
        SxRef<SxImageAlphaByte> scaled = SxRef<SxImageAlphaByte>::adopt(image.clone());
        if (!scaled || !scaled->resize(width, height, filter))
            return nullptr;

        SxImageAlphaByte* shape =
            SxImageAlphaByte::create(width + 2 * cutoutShapeMargin, height + 2 * cutoutShapeMargin);
        if (shape == nullptr)
            return nullptr;
        SxBounds box(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
        shape->copyRegionFrom(*scaled, box,
                              { static_cast<float>(cutoutShapeMargin), static_cast<float>(cutoutShapeMargin) });
        return shape;
    }
} // namespace

SxImageAlphaByte* makeListedCutoutShape(const SxImageAlphaByte& shape)
{
    return makeShapeWithMargin(shape, 1500.0f, ScaleFilter::bilinear);
}

SxImageAlphaByte* makeCustomCutoutShape(const SxImageAlphaByte& image)
{
    return makeShapeWithMargin(image, 3000.0f, ScaleFilter::automatic);
}
