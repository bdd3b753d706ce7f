#pragma once

#include "SxBounds.h"

#include <cstddef>
#include <cstdint>

// Rows and columns of a pixel map that an operation visits, both ends
// included; empty when last < first.
struct PixelRegion
{
    int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;

    bool isEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
    int columns() const { return lastColumn - firstColumn + 1; }

    // The whole of a width x height map.
    static PixelRegion whole(int width, int height) { return { 0, 0, width - 1, height - 1 }; }

    // The box with its edges truncated toward zero, limited to a width x height
    // map; the whole map when there is no box.
    static PixelRegion within(const SxBounds* box, int width, int height);
};

// A map of any element type seen as rows of bytes.
struct PixelMapView
{
    uint8_t* data;
    int width, height;
    size_t pixelBytes;

    size_t rowBytes() const { return static_cast<size_t>(width) * pixelBytes; }
    uint8_t* at(int x, int y) const
    {
        return data + static_cast<size_t>(y) * rowBytes() + static_cast<size_t>(x) * pixelBytes;
    }
};

// Sets the values of a row-by-row map inside the box (limited to the map).
template <typename Value> void fillBox(Value* data, int width, int height, const SxBounds& box, Value value)
{
    const PixelRegion region = PixelRegion::within(&box, width, height);
    if (region.isEmpty())
        return;
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        Value* row = data + static_cast<size_t>(y) * static_cast<size_t>(width) + region.firstColumn;
        for (int n = region.columns(); n > 0; --n)
            *row++ = value;
    }
}

namespace PixelCopy
{
    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner of the target.
    void copyFrom(const PixelMapView& target, const PixelMapView& source);

    // Copies the source box (edges truncated, right and bottom included) so that
    // its top-left corner lands at the truncated point, clipped to both maps.
    void copyRegion(const PixelMapView& target, const PixelMapView& source, const SxBounds& box, juce::Point<float> at);
} // namespace PixelCopy
