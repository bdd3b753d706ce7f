#pragma once

#include "SxSmartPtr.h"

#include <cstddef>

class SxImageRgbaBytes;

// One coverage or grey value per pixel, stored row by row. Shared by reference
// count (SxSmartPtr); the pixel array is always its own.
//
// A size that is negative, beyond the image limits or cannot be allocated gives
// the empty map (0 x 0, no pixel array) instead of failing.
class SxImageAlphaByte : public SxSmartPtr
{
public:
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    SxImageAlphaByte() = default;
    // width x height values, all 0.
    SxImageAlphaByte(int width, int height);
    SxImageAlphaByte(const SxImageAlphaByte& other);
    // The grey (R + G + B) / 3 of every pixel; alpha is ignored.
    explicit SxImageAlphaByte(const SxImageRgbaBytes& image);
    SxImageAlphaByte& operator=(const SxImageAlphaByte&) = delete;
    ~SxImageAlphaByte() override;

    // A new width x height map, or null when its values cannot be allocated.
    // The caller holds its single reference.
    static SxImageAlphaByte* create(int width, int height);

    // A new heap copy; the caller holds its single reference (null when the copy
    // cannot be allocated).
    SxImageAlphaByte* clone() const;

    // Replaces the values by a new zero-filled width x height array. False, and
    // the map left empty, when it cannot be allocated.
    bool allocate(int width, int height);

    bool isEmpty() const { return data == nullptr; }

    uint8_t* getRow(int y) { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint8_t* getRow(int y) const { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }

    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner.
    void copyFrom(const SxImageAlphaByte& source);
};
