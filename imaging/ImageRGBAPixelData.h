#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Framework pixel data (ARGB, premultiplied, bytes blue, green, red, alpha in
// memory) made from an SxImageRgbaBytes. Both classes keep a counted reference
// to their source, so the source lives as long as any framework image made
// from it.

// A converted copy of the source's pixels; a clone converts the source again,
// so it shows the source's current pixels.
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelData(SxImageRgbaBytes& source);

    // False when the copy could not be allocated.
    bool hasPixels() const { return pixels != nullptr; }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = SxImageRgbaBytes::bytesPerPixel;
    const int lineStride;

private:
    std::unique_ptr<uint8_t[]> pixels;
    SxRef<SxImageRgbaBytes> source;
};

// The source's own pixel array, already converted in place to the framework
// layout; clones share it.
class ImageRGBAPixelDataNoCopy : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelDataNoCopy(SxImageRgbaBytes& source);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = SxImageRgbaBytes::bytesPerPixel;
    const int lineStride;

private:
    SxRef<SxImageRgbaBytes> source;
};

namespace FrameworkPixels
{
    // Converts count pixels alpha, red, green, blue into the framework's
    // premultiplied blue, green, red, alpha: each colour byte becomes
    // trunc(c * (A / 255)). The two arrays may be the same.
    void premultiply(const uint8_t* from, uint8_t* to, size_t count);
}
