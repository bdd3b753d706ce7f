/*
 * Turns float boxes into inclusive pixel ranges and copies rows of bytes between two maps. Ranges
 * are clipped before an address is formed, so the row loops check no bounds. The copies use
 * memcpy, so the two maps must not overlap in memory and must share one pixelBytes.
 */
#include "PixelRegion.h"

#include "FloatToInt.h"

#include <algorithm>
#include <cstring>

PixelRegion PixelRegion::within(const SxBounds* box, int width, int height)
{
    if (box == nullptr)
        return whole(width, height);
    // A box past the right edge comes out empty, not clamped: left 12 on a 10-wide map gives
    // columns 12 to 9.
    return { std::max(truncateToInt(box->left), 0), std::max(truncateToInt(box->top), 0),
             std::min(truncateToInt(box->right), width - 1), std::min(truncateToInt(box->bottom), height - 1) };
}

namespace PixelCopy
{
    void copyFrom(const PixelMapView& target, const PixelMapView& source)
    {
        if (target.data == nullptr || source.data == nullptr)
            return;
        if (target.width == source.width && target.height == source.height)
        {
            std::memcpy(target.data, source.data, target.rowBytes() * static_cast<size_t>(target.height));
            return;
        }
        const int rows = std::min(target.height, source.height);
        // A 4 x 3 target given a 6 x 2 source gets 2 rows of 4 pixels and keeps its third row.
        const size_t bytes = std::min(target.rowBytes(), source.rowBytes());
        for (int y = 0; y < rows; ++y)
            std::memcpy(target.at(0, y), source.at(0, y), bytes);
    }

    void copyRegion(const PixelMapView& target, const PixelMapView& source, const SxBounds& box, juce::Point<float> at)
    {
        if (target.data == nullptr || source.data == nullptr)
            return;
        const int64_t atX = truncateToInt(at.x), atY = truncateToInt(at.y);
        // Where source pixel (0, 0) lands.
        const int64_t dx = truncateToInt(static_cast<double>(atX) - box.left);
        const int64_t dy = truncateToInt(static_cast<double>(atY) - box.top);
        // dx keeps the source column from going negative and atX leaves out what lies left of the
        // box. For box columns 2 to 5 and at.x 10, dx is 8, so target columns 10 to 13 read source
        // columns 2 to 5.
        const int64_t x0 = std::max({ dx, atX, int64_t { 0 } });
        const int64_t y0 = std::max({ dy, atY, int64_t { 0 } });
        const int64_t x1 = std::min({ source.width - 1 + dx, int64_t { target.width - 1 },
                                      int64_t { truncateToInt(static_cast<double>(box.right) + dx) } });
        const int64_t y1 = std::min({ source.height - 1 + dy, int64_t { target.height - 1 },
                                      int64_t { truncateToInt(static_cast<double>(box.bottom) + dy) } });
        if (x1 < x0 || y1 < y0)
            return;
        if (x0 == 0 && y0 == 0 && dx == 0 && dy == 0 && x1 == target.width - 1 && y1 == target.height - 1 &&
            target.width == source.width && target.height == source.height)
        {
            copyFrom(target, source);
            return;
        }
        const size_t bytes = static_cast<size_t>(x1 - x0 + 1) * target.pixelBytes;
        for (int64_t y = y0; y <= y1; ++y)
            std::memcpy(target.at(static_cast<int>(x0), static_cast<int>(y)),
                        source.at(static_cast<int>(x0 - dx), static_cast<int>(y - dy)), bytes);
    }
} // namespace PixelCopy
