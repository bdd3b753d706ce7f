#pragma once

#include "PixelRegion.h"
#include "SxBounds.h"
#include "SxSmartPtr.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

class SxImageRgbaBytes;
class SxImageShort;
struct RegionRuns;
class SxPropertySet;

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
    // Takes the size width x height with every value 0, as allocate does, but keeps the array
    // when it holds that many values: a map reused for pieces of many sizes allocates only when
    // it grows. False, and the map left empty, when a needed array cannot be allocated.
    bool reshape(int width, int height);

    bool isEmpty() const { return data == nullptr; }

    uint8_t* getRow(int y) { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint8_t* getRow(int y) const { return data + static_cast<size_t>(y) * static_cast<size_t>(width); }

    PixelMapView view() const { return { data, width, height, 1 }; }

    // Mask conversions.

    // Takes the image's size and the alpha byte of every pixel.
    void setFromAlpha(const SxImageRgbaBytes& image);
    // Takes the image's size and the grey (R + G + B) / 3 of every pixel.
    void setFromGrey(const SxImageRgbaBytes& image);
    // Moves every value toward the other map's value at the same position by t
    // (0..1) in 8-bit fixed point.
    void blendTowards(const SxImageAlphaByte& other, float t);

    // Pixel operations. Rectangles are boxes with right and bottom included and
    // edges truncated toward zero; operations that pair two maps visit only the
    // part that lies in both.

    void invert();
    // The coverage union v + (255 - v) * o / 255 with the other map's value o.
    void unite(const SxImageAlphaByte& other);
    // The same union over the box only (clipped to both maps).
    void unite(const SxImageAlphaByte& other, const SxBounds& box);
    // The same union with the other map placed at the point.
    void uniteAt(const SxImageAlphaByte& other, juce::Point<float> at);
    // The same on this map's rows firstRow to lastRow only, so that bands of rows can take
    // their copies on different threads.
    void uniteAt(const SxImageAlphaByte& other, juce::Point<float> at, int firstRow, int lastRow);
    // v * o / 255 with the other map's value o.
    void multiply(const SxImageAlphaByte& other);
    // The pixels of the box (clipped to the map) take the value.
    void fillRect(const SxBounds& box, uint8_t value);
    // The smallest box of pixel indices holding every value above the threshold;
    // (width, height, 0, 0) when there is none.
    SxBounds getBoundsAbove(uint8_t threshold) const;

    // Equal sizes: one block copy. Otherwise the part of the source that fits is
    // copied into the top-left corner.
    void copyFrom(const SxImageAlphaByte& source);

    // Property sets (ImageEntry.cpp): the same forms as SxImageRgbaBytes, one byte per pixel.
    virtual void saveToSet(SxPropertySet& set, const juce::String& key, bool raw) const;
    static SxImageAlphaByte* loadFromSet(const SxPropertySet& set, const juce::String& key);
    // The source box (truncated in place) copied with its top-left corner at the
    // point, clipped to both maps.
    void copyRegionFrom(const SxImageAlphaByte& source, SxBounds& sourceBox, juce::Point<float> at);

    // A one-pixel line between the truncated end points.
    void drawThinLine(juce::Point<float> a, juce::Point<float> b, uint8_t value);
    // A solid line of the given thickness (thickness 1: drawThinLine).
    void drawLine(juce::Point<float> a, juce::Point<float> b, uint8_t value, float thickness);
    // The plot step of drawLine: nothing when the intensity is 255, else the value
    // at (x, y) when it lies inside.
    void plotLinePixel(uint8_t value, int x, int y, int intensity);

    // out becomes a framework image (ARGB) of opaque greys (v, v, v); the null
    // image for an empty map.
    void toImage(juce::Image& out) const;

    // Resampling. Filter numbers are those of ScaleFilter (Resampling.h).

    // The value at a fractional position: mode 0 the element at index
    // trunc(width * y + x), 1 bilinear in 8-bit fixed point, 3 the nearest pixel
    // clamped into the map, any other bicubic.
    uint8_t sample(float x, float y, int mode) const;
    // Draws the source box scaled into the destination box; both boxes are
    // truncated in place. Equal integer sizes copy the pixels whatever the filter.
    void drawScaled(const SxImageAlphaByte& source, SxBounds& sourceBox, SxBounds& destinationBox, int filter);
    // Replaces the values by a resampled copy of the new size. False, and the map
    // unchanged, when the new size cannot be allocated.
    bool resize(int newWidth, int newHeight, int filter);
    // Takes the new size (as reshape does) and a resampled copy of the source, another map, as
    // the source's resize would make it. False, and the map left empty, when the new size
    // cannot be allocated.
    bool scaledFrom(const SxImageAlphaByte& source, int newWidth, int newHeight, int filter);

    // Regions: the 4-connected areas of pixels at or above a threshold (Regions.cpp).

    // Labels every region in row-major order of its first pixel, from 1, and appends its tight
    // box and that first pixel. Stops once regionBoxes holds 1000 entries, counting those it
    // held before. The label map, cleared first, must have this image's size; with null a
    // private one is used.
    void findBlobs(SxImageShort* labels, std::vector<SxBounds>& regionBoxes,
                   std::vector<juce::Point<float>>& regionSeeds, int threshold) const;

    // Writes `label` over the unlabelled region that holds the seed; returns its box.
    SxBounds floodFillLabels(SxImageShort& labels, int threshold, int seedX, int seedY, int16_t label) const;

    // Copies the region of values 100 or more that holds the seed into the empty (0) pixels of
    // destination, rescaled to 1..255; returns its box. Destination must have this image's size.
    SxBounds floodFill(SxImageAlphaByte& destination, int seedX, int seedY) const;

    // The first maxRegions regions in the order findBlobs gives them, as row runs; the rows are
    // scanned in bands on the render workers.
    RegionRuns findRegionRuns(int threshold, size_t maxRegions) const;

    // Copies the pixels of one of the regions, as floodFill would fill them, into destination
    // with the region's box corner at `at`; the rest stays. The regions must be this image's.
    void copyRegion(const RegionRuns& regions, size_t region, SxImageAlphaByte& destination,
                    juce::Point<int> at) const;

    // Every value becomes 255 from 128 on, 0 below.
    void binarize();

private:
    // How many values the array holds; reshape uses it again for any size up to it.
    size_t capacity = 0;

    // Fills the map, sized like the image, with one byte per pixel.
    template <typename PixelToByte> void setFromPixels(const SxImageRgbaBytes& image, PixelToByte pixelToByte);
};
