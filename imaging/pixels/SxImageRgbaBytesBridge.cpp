/*
 * Converts pixels between unmultiplied alpha, red, green, blue and the framework's premultiplied
 * blue, green, red, alpha. Images come in through the constructor or fromMemory and go out as a
 * converted copy (toImage), in place (wrapAsImage) or into part of an existing image
 * (copyToImage). Byte alpha maps go out as opaque grey. The row loops here run in bands through
 * RenderWorkers, and each band writes only the rows it is given.
 */
#include "DefaultImageFormats.h"
#include "ImageRGBAPixelData.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>

namespace
{
    constexpr int bridgeBpp = SxImageRgbaBytes::bytesPerPixel;

    // Framework pixels of one row back to alpha, red, green, blue.
    void unpremultiplyRow(const uint8_t* from, uint8_t* to, int count)
    {
        for (int x = 0; x < count; ++x, from += 4, to += bridgeBpp)
        {
            const int alpha = from[3];
            // Zero alpha leaves no colour to recover, and the divisions below would divide by
            // zero.
            if (alpha == 0)
            {
                storePixel(to, 0);
                continue;
            }
            to[0] = static_cast<uint8_t>(alpha);
            // Opaque pixels need no scaling, only the byte order turned round.
            if (alpha == 255)
            {
                to[1] = from[2];
                to[2] = from[1];
                to[3] = from[0];
                continue;
            }
            // Undoes the premultiplying, rounding down: 64 at alpha 128 gives 16320 / 128 = 127. A
            // colour byte above its alpha would pass 255, as 200 at alpha 100 gives 510, hence the
            // limit.
            to[1] = static_cast<uint8_t>(std::min(from[2] * 255 / alpha, 255));
            to[2] = static_cast<uint8_t>(std::min(from[1] * 255 / alpha, 255));
            to[3] = static_cast<uint8_t>(std::min(from[0] * 255 / alpha, 255));
        }
    }

    // Pixels of one row to the framework's premultiplied blue, green, red, alpha,
    // rounding each colour byte.
    void copyRowToFramework(const uint8_t* from, uint8_t* to, int count, int stride)
    {
        for (int n = count; n > 0; --n, from += bridgeBpp, to += stride)
        {
            const int alpha = from[0];
            if (alpha == 0)
            {
                storePixel(to, 0);
                continue;
            }
            // The shift divides by 256: 200 at alpha 128 gives 25600 + 127 = 25727, and 25727 >> 8
            // is 100.
            to[0] = static_cast<uint8_t>((from[3] * alpha + 127) >> 8);
            to[1] = static_cast<uint8_t>((from[2] * alpha + 127) >> 8);
            to[2] = static_cast<uint8_t>((from[1] * alpha + 127) >> 8);
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
} // namespace

SxImageRgbaBytes::SxImageRgbaBytes(const juce::Image& image) : SxImageRgbaBytes(image.getWidth(), image.getHeight())
{
    if (data == nullptr)
        return;
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    // The delegated constructor has already zeroed the pixels, so an unknown format leaves them
    // transparent black.
    if (bitmap.pixelFormat == juce::Image::UnknownFormat)
        return;
    RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       const uint8_t* from = bitmap.getLinePointer(y);
                                       uint8_t* to = getRow(y);
                                       const int stride = bitmap.pixelStride;
                                       // Only ARGB carries alpha here. RGB is read as blue, green,
                                       // red and made opaque; any other format gives its first
                                       // byte as opaque grey.
                                       if (bitmap.pixelFormat == juce::Image::ARGB)
                                           unpremultiplyRow(from, to, width);
                                       else if (bitmap.pixelFormat == juce::Image::RGB)
                                           for (int x = 0; x < width; ++x, from += stride, to += bridgeBpp)
                                               storePixel(to, packColor(255, from[2], from[1], from[0]));
                                       else
                                           for (int x = 0; x < width; ++x, from += stride, to += bridgeBpp)
                                               storePixel(to, packColor(255, from[0], from[0], from[0]));
                                   }
                               });
}

SxImageRgbaBytes* SxImageRgbaBytes::fromMemory(const void* bytes, size_t size)
{
    // No image file is shorter than five bytes.
    if (bytes == nullptr || size <= 4)
        return nullptr;
    // The stream reads the caller's bytes without copying them, so they have to stay valid until
    // decoding ends.
    juce::MemoryInputStream stream(bytes, size, false);
    juce::NamedValueSet properties;
    return DefaultImageFormats::loadImage(stream, properties);
}

void SxImageRgbaBytes::toImage(juce::Image& out)
{
    if (data == nullptr)
    {
        out = juce::Image();
        return;
    }
    // The counted pointer releases the pixel object when it turns out to hold no pixels; otherwise
    // the framework image shares it.
    juce::ImagePixelData::Ptr pixels = *new ImageRGBAPixelData(*this);
    out = static_cast<ImageRGBAPixelData*>(pixels.get())->hasPixels() ? juce::Image(pixels) : juce::Image();
}

void SxImageRgbaBytes::wrapAsImage(juce::Image& out)
{
    if (data == nullptr)
    {
        out = juce::Image();
        return;
    }
    // Source and target are the same array, so this may run only once for the same pixels: a
    // second call would take converted bytes for alpha, red, green, blue.
    FrameworkPixels::premultiplyImage(data, data, width, height);
    out = juce::Image(*new ImageRGBAPixelDataNoCopy(*this));
}

void SxImageRgbaBytes::copyToImage(juce::Image& image, const SxBounds& box) const
{
    SxBounds clipped = box;
    // Right and bottom are included, hence size - 1. The region is then cut to the framework image
    // as well, which may be smaller.
    clipped.clipTo({ 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) });
    const PixelRegion region =
        PixelRegion::within(&clipped, std::min(width, image.getWidth()), std::min(height, image.getHeight()));
    if (region.isEmpty() || image.getFormat() != juce::Image::ARGB)
        return;
    // Opened for reading too, as pixels outside the region have to keep their values.
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readWrite);
    RenderWorkers::forEachBand(region,
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                       copyRowToFramework(getRow(y) + region.firstColumn * bridgeBpp,
                                                          bitmap.getPixelPointer(region.firstColumn, y),
                                                          region.columns(), bitmap.pixelStride);
                               });
}

void SxImageAlphaByte::toImage(juce::Image& out) const
{
    if (data == nullptr)
    {
        out = juce::Image();
        return;
    }
    // Not cleared, as the loop writes all four bytes of each pixel.
    out = juce::Image(juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData bitmap(out, juce::Image::BitmapData::writeOnly);
    RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       const uint8_t* from = getRow(y);
                                       uint8_t* to = bitmap.getLinePointer(y);
                                       for (int x = 0; x < width; ++x, to += bitmap.pixelStride)
                                       {
                                           // The value becomes grey, not alpha; with alpha 255 the
                                           // premultiplied colour is the value itself.
                                           to[0] = to[1] = to[2] = from[x];
                                           to[3] = 255;
                                       }
                                   }
                               });
}
