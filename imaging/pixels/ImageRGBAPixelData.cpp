/*
 * Presents straight-alpha images to the framework as premultiplied bitmaps. The base class does
 * the bitmap access through bitmapPixels, so its two subclasses differ in whose memory is drawn
 * on: a private converted copy, which leaves the source untouched, or the source's own array.
 */
#include "ImageRGBAPixelData.h"

#include "RenderWorkers.h"

#include <array>
#include <new>

namespace
{
    // A / 255 in single precision for every alpha.
    const std::array<float, 256> alphaFractions = []
    {
        std::array<float, 256> fractions {};
        for (size_t a = 0; a < fractions.size(); ++a)
            fractions[a] = static_cast<float>(a) / 255.0f;
        return fractions;
    }();
} // namespace

void FrameworkPixels::premultiply(const uint8_t* from, uint8_t* to, size_t count)
{
    for (size_t i = 0; i < count; ++i, from += 4, to += 4)
    {
        // All four bytes are read before the first write, because in place to[0] overwrites the
        // alpha. For example 51, 101, 59, 0 has the fraction 0.2 and becomes 0, 11, 20, 51.
        const uint8_t alpha = from[0], red = from[1], green = from[2], blue = from[3];
        const float a = alphaFractions[alpha];
        to[0] = static_cast<uint8_t>(static_cast<float>(blue) * a);
        to[1] = static_cast<uint8_t>(static_cast<float>(green) * a);
        to[2] = static_cast<uint8_t>(static_cast<float>(red) * a);
        to[3] = alpha;
    }
}

void FrameworkPixels::premultiplyImage(const uint8_t* from, uint8_t* to, int width, int height)
{
    const size_t rowBytes = static_cast<size_t>(width) * SxImageRgbaBytes::bytesPerPixel;
    RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                               [&](int firstRow, int lastRow)
                               {
                                   const size_t offset = static_cast<size_t>(firstRow) * rowBytes;
                                   // lastRow is inclusive, hence the + 1.
                                   premultiply(from + offset, to + offset,
                                               static_cast<size_t>(lastRow - firstRow + 1) *
                                                   static_cast<size_t>(width));
                               });
}

RGBAPixelDataBase::RGBAPixelDataBase(SxImageRgbaBytes& sourceImage)
    : juce::ImagePixelData(juce::Image::ARGB, sourceImage.width, sourceImage.height),
      lineStride(sourceImage.width * SxImageRgbaBytes::bytesPerPixel),
      source(SxRef<SxImageRgbaBytes>::share(&sourceImage))
{
}

std::unique_ptr<juce::LowLevelGraphicsContext> RGBAPixelDataBase::createLowLevelContext()
{
    sendDataChangeMessage();
    // The Image counts a reference to this object, so it must be a heap object owned through
    // framework references; otherwise the last release would delete it wrongly.
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(*this));
}

std::unique_ptr<juce::ImageType> RGBAPixelDataBase::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void RGBAPixelDataBase::initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                                             juce::Image::BitmapData::ReadWriteMode mode)
{
    const size_t offset = static_cast<size_t>(x) * static_cast<size_t>(pixelStride) +
                          static_cast<size_t>(y) * static_cast<size_t>(lineStride);
    bitmap.data = bitmapPixels() + offset;
    // Counts the bytes left from the first requested pixel: in a 10 x 4 image, x 2 and y 1 give
    // offset 48 and size 112.
    bitmap.size = static_cast<size_t>(height) * static_cast<size_t>(lineStride) - offset;
    bitmap.pixelFormat = juce::Image::ARGB;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}

// The trailing parentheses zero the array, so a source without data shows as transparent. A failed
// allocation leaves pixels null instead of throwing, so callers need hasPixels before using the
// bitmap.
ImageRGBAPixelData::ImageRGBAPixelData(SxImageRgbaBytes& sourceImage)
    : RGBAPixelDataBase(sourceImage),
      pixels(new (std::nothrow)
                 uint8_t[static_cast<size_t>(lineStride) * static_cast<size_t>(std::max(sourceImage.height, 1))]())
{
    if (sourceImage.data != nullptr && pixels != nullptr)
        FrameworkPixels::premultiplyImage(sourceImage.data, pixels.get(), width, height);
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    // Anything drawn into this copy is not carried over.
    return *new ImageRGBAPixelData(*source);
}

juce::ImagePixelData::Ptr ImageRGBAPixelDataNoCopy::clone()
{
    // No conversion runs here: premultiplying the shared array again would take its blue bytes for
    // alpha.
    return *new ImageRGBAPixelDataNoCopy(*source);
}
