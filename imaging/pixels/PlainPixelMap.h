#pragma once

#include "PixelMemory.h"

#include <cstddef>
#include <cstring>
#include <utility>

// A width x height map of plain values, stored row by row, without a reference
// count: the map owns its array and is copied by value. A size that is negative,
// beyond the image limits or cannot be allocated gives the empty map.
template <typename Value> class PlainPixelMap
{
public:
    Value* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    PlainPixelMap() = default;

    // width x height values, all 0.
    PlainPixelMap(int w, int h) : width(w), height(h) { PixelMemory::allocateZeroed(data, width, height); }

    PlainPixelMap(const PlainPixelMap& other) : PlainPixelMap(other.width, other.height)
    {
        if (data != nullptr)
            std::memcpy(data, other.data, valueCount() * sizeof(Value));
    }

    PlainPixelMap(PlainPixelMap&& other) noexcept
        : data(std::exchange(other.data, nullptr)), width(std::exchange(other.width, 0)),
          height(std::exchange(other.height, 0))
    {
    }

    PlainPixelMap& operator=(PlainPixelMap other) noexcept
    {
        std::swap(data, other.data);
        std::swap(width, other.width);
        std::swap(height, other.height);
        return *this;
    }

    ~PlainPixelMap() { PixelMemory::free(data); }

    bool isEmpty() const { return data == nullptr; }
    size_t valueCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }

    Value* getRow(int y) { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const Value* getRow(int y) const { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }
};
