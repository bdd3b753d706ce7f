#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Framework pixel data (ARGB, premultiplied, bytes blue, green, red, alpha in
// memory) made from an SxImageRgbaBytes. It keeps a counted reference to its
// source, so the source lives as long as any framework image made from it.
class RGBAPixelDataBase : public juce::ImagePixelData
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = SxImageRgbaBytes::bytesPerPixel;
    const int lineStride;

protected:
    explicit RGBAPixelDataBase(SxImageRgbaBytes& source);

    // The first byte of the framework-layout pixels.
    virtual uint8_t* bitmapPixels() = 0;

    SxRef<SxImageRgbaBytes> source;
};

// A converted copy of the source's pixels; a clone converts the source again,
// so it shows the source's current pixels.
class ImageRGBAPixelData : public RGBAPixelDataBase
{
public:
    explicit ImageRGBAPixelData(SxImageRgbaBytes& source);

    // False when the copy could not be allocated.
    bool hasPixels() const { return pixels != nullptr; }

    juce::ImagePixelData::Ptr clone() override;

private:
    uint8_t* bitmapPixels() override { return pixels.get(); }

    std::unique_ptr<uint8_t[]> pixels;
};

// The source's own pixel array, already converted in place to the framework
// layout; clones share it.
class ImageRGBAPixelDataNoCopy : public RGBAPixelDataBase
{
public:
    explicit ImageRGBAPixelDataNoCopy(SxImageRgbaBytes& source) : RGBAPixelDataBase(source) {}

    juce::ImagePixelData::Ptr clone() override;

private:
    uint8_t* bitmapPixels() override { return source->data; }
};

namespace FrameworkPixels
{
    // Converts count pixels alpha, red, green, blue into the framework's
    // premultiplied blue, green, red, alpha: each colour byte becomes
    // trunc(c * (A / 255)). The two arrays may be the same.
    void premultiply(const uint8_t* from, uint8_t* to, size_t count);

    // The same for width x height pixels stored row after row, in bands on the
    // render workers.
    void premultiplyImage(const uint8_t* from, uint8_t* to, int width, int height);
} // namespace FrameworkPixels
