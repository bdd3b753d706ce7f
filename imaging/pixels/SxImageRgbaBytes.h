#pragma once

#include "PackedColor.h"
#include "PixelRegion.h"
#include "SxBounds.h"
#include "SxSmartPtr.h"

#include <juce_graphics/juce_graphics.h>

class SxPropertySet;

// The colour image of the whole program: width x height pixels stored row by
// row, four bytes per pixel in the memory order alpha, red, green, blue, not
// premultiplied. Shared by reference count (SxSmartPtr).
//
// A size that is negative, beyond the image limits or cannot be allocated gives
// the empty image (0 x 0, no pixel array) instead of failing.
class SxImageAlphaByte;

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

    // Line copies of four-byte pixels as they lie in memory: row y into or out
    // of a buffer of width pixels, column x into or out of a buffer of height
    // pixels. A line outside the image reads as zeros and takes nothing.
    void getRow(uint8_t* buffer, int y) const;
    void setRow(const uint8_t* buffer, int y);
    void getColumn(uint8_t* buffer, int x) const;
    void setColumn(const uint8_t* buffer, int x);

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

    PixelMapView view() const { return { data, width, height, bytesPerPixel }; }

    // Pixel operations. Rectangles are boxes with right and bottom included and
    // edges truncated toward zero; operations that pair two images visit only the
    // part that lies in both.

    // Source-over of each source pixel onto the pixel at the same position, over
    // the box (none: the whole image).
    void drawOver(const SxImageRgbaBytes& source, const SxBounds* box = nullptr);
    // Source-over of one row of pixels, as wide as the image, onto the image's
    // row within rowBox (a box one row tall), column for column as drawOver.
    void drawRowOver(const uint8_t* sourceRow, const SxBounds& rowBox);

    // Each source pixel composited over this one with its alpha scaled by the
    // opacity (0..1).
    void blendFrom(const SxImageRgbaBytes& source, float opacity);

    // The source composited through the mask (same size), over the box (none:
    // the whole image).
    void drawMasked(const SxImageRgbaBytes& source, const SxImageAlphaByte& mask, const SxBounds* box = nullptr);

    // Every pixel composited over the colour and replaced by the result.
    void compositeOverColour(PackedColor background);

    // The colour, its alpha scaled by each mask value, composited over every pixel.
    void fillWithMask(PackedColor colour, const SxImageAlphaByte& mask);

    // Alpha multiplied by the other image's alpha; colour bytes unchanged.
    void multiplyAlphaBy(const SxImageRgbaBytes& other);

    // The box is first clipped to the image (an empty box becomes the whole
    // image), then its pixels take the colour.
    void fillRect(SxBounds& box, PackedColor colour);

    void fill(PackedColor colour);
    void clear();

    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner.
    void copyFrom(const SxImageRgbaBytes& source);

    // Property sets and the raw cache file (ImageEntry.cpp).

    // Writes the image under the key: compressed as "<key>_data", or raw as
    // "<key>_width", "<key>_height" and the uncompressed "<key>_data".
    virtual void saveToSet(SxPropertySet& set, const juce::String& key, bool raw) const;

    // The image stored in compressed form under the key, or null when there is
    // none; the caller holds its single reference.
    static SxImageRgbaBytes* loadFromSet(const SxPropertySet& set, const juce::String& key);

    // Writes the size and pixels to the file of that name in the product's
    // folder under the user's application-data folder (which must exist),
    // through a temporary file. False when anything failed, or when a side is
    // above 32767, which the file's 16-bit fields cannot hold; `reason`, when
    // given, then says why in words for the user.
    bool writeRawFile(const juce::String& fileName, juce::String* reason = nullptr) const;

    // Replaces the pixels by those of a file written by writeRawFile. False, and
    // no pixels, when the file is missing, its size is 0 or refused, or it holds
    // fewer pixel bytes than its size needs.
    bool readRawFile(const juce::String& fileName);

    // The source box copied with its top-left corner at the point, clipped to both images.
    void copyRegionFrom(const SxImageRgbaBytes& source, const SxBounds& sourceBox, juce::Point<float> at);

    // New turned or mirrored copies; the caller holds their single reference
    // (null when they cannot be allocated). This image is unchanged. Pixel
    // (x, y) of a transposed copy is this image's (y, x); of a transversed copy,
    // (width - 1 - y, height - 1 - x).
    SxImageRgbaBytes* rotate180() const;
    SxImageRgbaBytes* rotate90CCW() const;
    SxImageRgbaBytes* rotate90CW() const;
    SxImageRgbaBytes* mirrorHorizontally() const;
    SxImageRgbaBytes* mirrorVertically() const;
    SxImageRgbaBytes* transpose() const;
    SxImageRgbaBytes* transverse() const;

    // The framework bridge. Framework images hold premultiplied blue, green, red,
    // alpha; these images keep a counted reference to their source.

    // A new image converted from a framework image (0 x 0 for a null one).
    explicit SxImageRgbaBytes(const juce::Image& image);
    // Decodes image file bytes with the program's formats; null when there are
    // no bytes or they cannot be decoded. The caller holds its single reference.
    static SxImageRgbaBytes* fromMemory(const void* bytes, size_t size);
    // out becomes a framework image over a converted copy of this image (the
    // null image for an empty one).
    void toImage(juce::Image& out);
    // Converts this image's own pixels in place into the framework layout and
    // makes out a framework image over them, without a copy. Afterwards this
    // image's bytes are no longer alpha, red, green, blue.
    void wrapAsImage(juce::Image& out);
    // Writes the box (clipped to this image; empty: all of it) into an ARGB
    // framework image at the same coordinates; other formats are left alone.
    void copyToImage(juce::Image& image, const SxBounds& box) const;

    // Resampling. Filter numbers are those of ScaleFilter (Resampling.h).

    // Bilinear sample at a position clamped into the image (0 for an empty image).
    PackedColor sampleBilinear(float x, float y) const;
    // Draws the source box scaled into the destination box (both read only).
    void drawScaled(const SxImageRgbaBytes& source, const SxBounds& sourceBox, const SxBounds& destinationBox,
                    int filter);
    // Replaces the pixels by a resampled copy of the new size (box average when
    // shrinking, bilinear otherwise). False, and the image unchanged, when the new
    // size cannot be allocated.
    bool resize(int newWidth, int newHeight);
    // Replaces the pixels by the old picture scaled to cover the box, centred,
    // in a new image of the box's size. False, and the image unchanged, when that
    // size cannot be allocated.
    bool resizeCanvasTo(const SxBounds& box);

private:
    void freePixels();
    // Takes over the pixels and size of the other image, which is left empty.
    void takePixelsFrom(SxImageRgbaBytes& other);
};
