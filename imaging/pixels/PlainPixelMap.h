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
    PlainPixelMap(int w, int h) : width(w), height(h) { allocate(); }

    PlainPixelMap(const PlainPixelMap& other) : PlainPixelMap(other.width, other.height)
    {
        if (data != nullptr)
            std::memcpy(data, other.data, valueCount() * sizeof(Value));
    }

    PlainPixelMap(PlainPixelMap&& other) noexcept
        : data(std::exchange(other.data, nullptr)), width(std::exchange(other.width, 0)),
          height(std::exchange(other.height, 0)), capacity(std::exchange(other.capacity, 0))
    {
    }

    PlainPixelMap& operator=(PlainPixelMap other) noexcept
    {
        std::swap(data, other.data);
        std::swap(width, other.width);
        std::swap(height, other.height);
        std::swap(capacity, other.capacity);
        return *this;
    }

    ~PlainPixelMap() { PixelMemory::free(data); }

    // Takes the size w x h with every value 0, as a new map of that size would. The array is kept
    // when it holds that many values, so a map reused for pieces of many sizes allocates only when
    // it grows. False, and the map left empty, when a needed array cannot be allocated.
    bool reshape(int w, int h)
    {
        const int64_t bytes = PixelMemory::byteSize(w, h, sizeof(Value));
        if (bytes > 0 && static_cast<size_t>(bytes) <= capacity * sizeof(Value))
        {
            width = w;
            height = h;
            std::memset(data, 0, static_cast<size_t>(bytes));
            return true;
        }
        PixelMemory::free(data);
        width = w;
        height = h;
        return allocate();
    }

    bool isEmpty() const { return data == nullptr; }
    size_t valueCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }

    Value* getRow(int y) { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const Value* getRow(int y) const { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }

private:
    // How many values the array holds; reshape uses it again for any size up to it.
    size_t capacity = 0;

    // A fresh zero-filled array for the size.
    bool allocate()
    {
        const bool met = PixelMemory::allocateZeroed(data, width, height);
        capacity = valueCount();
        return met;
    }
};
