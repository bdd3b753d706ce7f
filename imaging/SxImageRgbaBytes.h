#pragma once

#include "PackedColor.h"
#include "SxSmartPtr.h"

#include <juce_graphics/juce_graphics.h>

// The colour image of the whole program: width x height pixels stored row by
// row, four bytes per pixel in the memory order alpha, red, green, blue, not
// premultiplied. Shared by reference count (SxSmartPtr).
//
// A size that is negative, beyond the image limits or cannot be allocated gives
// the empty image (0 x 0, no pixel array) instead of failing.
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    static constexpr int bytesPerPixel = 4;

    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The destructor frees data only when this is set.
    bool ownsData = false;
    // When set, the destructor deletes the file fileName in the product's folder
    // under the user's application-data folder.
    bool deleteFileOnDestroy = false;
    // By default the decimal creation number of the image.
    juce::String fileName;

    // Empty image, not owning any pixels.
    SxImageRgbaBytes();
    // width x height pixels, every byte 0 (transparent black).
    SxImageRgbaBytes(int width, int height);
    // Same size, pixels copied.
    SxImageRgbaBytes(const SxImageRgbaBytes& other);
    SxImageRgbaBytes& operator=(const SxImageRgbaBytes&) = delete;
    ~SxImageRgbaBytes() override;

    // A new width x height image, or null when its pixels cannot be allocated.
    // The caller holds its single reference.
    static SxImageRgbaBytes* create(int width, int height);

    // A new heap copy; the caller holds its single reference (null when the copy
    // cannot be allocated).
    SxImageRgbaBytes* clone() const;

    // Replaces the pixels by a new zero-filled width x height array owned by this
    // image. False, and the image left empty, when it cannot be allocated.
    bool allocate(int width, int height);

    // Whether the image holds pixels.
    bool isEmpty() const { return data == nullptr; }

    uint8_t* getRow(int y) { return data + static_cast<size_t>(y) * rowBytes(); }
    const uint8_t* getRow(int y) const { return data + static_cast<size_t>(y) * rowBytes(); }
    size_t rowBytes() const { return static_cast<size_t>(width) * bytesPerPixel; }

    // Stores c at (x, y); the caller passes coordinates inside the image.
    void setPixel(PackedColor c, int x, int y) { storePixel(getRow(y) + x * bytesPerPixel, c); }

    // The pixel at (x, y), or 0 (transparent black) outside the image.
    PackedColor getPixel(int x, int y) const
    {
        return contains(x, y) ? loadPixel(getRow(y) + x * bytesPerPixel) : 0;
    }

    // Writes the pixel at (x, y) into out when (x, y) lies inside; otherwise out keeps its value.
    void readPixelIfInside(PackedColor& out, int x, int y) const
    {
        if (contains(x, y))
            out = loadPixel(getRow(y) + x * bytesPerPixel);
    }

    bool contains(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width)
               && static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }

    juce::Rectangle<int> getBounds() const { return { 0, 0, width, height }; }

    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner.
    void copyFrom(const SxImageRgbaBytes& source);

private:
    void freePixels();
};
