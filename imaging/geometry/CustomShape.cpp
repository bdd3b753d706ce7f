/*
 * Prepares and counts the regions on a copy of the mask, which is written back only on success, so
 * each early return leaves the caller's pixels alone.
 */
#include "CustomShape.h"

#include "MedianFilter.h"
#include "SxImageAlphaByte.h"
#include "SxImageShort.h"

#include <algorithm>
#include <vector>

namespace
{
    constexpr size_t maxShapeRegions = 30;
    constexpr uint8_t shapeThreshold = 200;
} // namespace

bool validateCustomShape(SxImageAlphaByte& mask)
{
    const int width = mask.width;
    const int height = mask.height;
    SxImageAlphaByte copy(mask);
    SxImageShort labels(width, height);
    if (width <= 0 || height <= 0 || copy.isEmpty() || labels.isEmpty())
        return false;

    copy.binarize();
    // Bounds include their last pixel, hence width - 1 and height - 1 for a shape reaching all
    // borders.
    if (copy.getBoundsAbove(shapeThreshold) == SxBounds(0.0f, 0.0f, float(width - 1), float(height - 1)))
        copy.invert();

    std::vector<SxBounds> boxes;
    std::vector<juce::Point<float>> seeds;
    copy.findBlobs(&labels, boxes, seeds, shapeThreshold);
    if (boxes.size() > maxShapeRegions)
    {
        // Despeckle with a radius that grows with the mask; the filter keeps it within what the
        // mask's shorter side allows.
        const int radius = int(float(std::max(width, height)) * 5.0f / 1024.0f);
        // A longer side of 2048 gives radius 10; below 205 pixels the radius truncates to 0.
        medianFilterAlpha(copy, copy, radius);
        boxes.clear();
        seeds.clear();
        copy.findBlobs(&labels, boxes, seeds, shapeThreshold);
    }
    if (boxes.empty() || boxes.size() > maxShapeRegions)
        return false;
    mask.copyFrom(copy);
    return true;
}
