#include "TiffImageReader.h"

#include "FileNameBytes.h"
#include "ImageLimits.h"
#include "RegularFileOpening.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>

#include <tiffio.h>

namespace
{
    // No single buffer libtiff allocates for decoding (a strip, a tile) may be
    // larger than this, so that a small hostile file cannot claim gigabytes.
    constexpr tmsize_t maxLibraryAllocation = 512 * 1024 * 1024;

    int ignoreMessage(TIFF*, void*, const char*, const char*, va_list)
    {
        return 1;
    }

    // An error while the pixels are read marks the image damaged (the flag is the handler's data).
    int noteError(TIFF*, void* damaged, const char*, const char*, va_list)
    {
        *static_cast<bool*>(damaged) = true;
        return 1;
    }

    struct OptionsRelease
    {
        void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
    };

    struct TiffClose
    {
        void operator()(TIFF* tiff) const { TIFFClose(tiff); }
    };

    struct ImageRelease
    {
        void operator()(SxImageRgbaBytes* image) const { image->release(); }
    };

    // libtiff's pixel R, G, B, A with the colours multiplied by alpha, turned in
    // place into A, R, G, B with the colours unmultiplied.
    void convertRow(uint8_t* pixel, int width)
    {
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            const unsigned red = pixel[0], green = pixel[1], blue = pixel[2], alpha = pixel[3];
            pixel[0] = static_cast<uint8_t>(alpha);
            if (alpha == 255 || alpha == 0)
            {
                pixel[1] = static_cast<uint8_t>(red);
                pixel[2] = static_cast<uint8_t>(green);
                pixel[3] = static_cast<uint8_t>(blue);
            }
            else
            {
                pixel[1] = static_cast<uint8_t>(std::min(red * 255u / alpha, 255u));
                pixel[2] = static_cast<uint8_t>(std::min(green * 255u / alpha, 255u));
                pixel[3] = static_cast<uint8_t>(std::min(blue * 255u / alpha, 255u));
            }
        }
    }

    std::unique_ptr<TIFF, TiffClose> openQuietly(const juce::File& file, bool& errors)
    {
        const std::unique_ptr<TIFFOpenOptions, OptionsRelease> options(TIFFOpenOptionsAlloc());
        if (options == nullptr)
            return nullptr;
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxLibraryAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), noteError, &errors);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreMessage, nullptr);
        const std::string path = FileNameBytes::fromText(file.getFullPathName());
        const int fd = platform::openRegularFile(path);
        if (fd < 0)
            return nullptr;
        // Once open, libtiff closes the descriptor with the file.
        TIFF* tiff = TIFFFdOpenExt(fd, path.c_str(), "r", options.get());
        if (tiff == nullptr)
            ::close(fd);
        return std::unique_ptr<TIFF, TiffClose>(tiff);
    }
}

SxImageRgbaBytes* readTiffImage(const juce::File& file, bool* damaged)
{
    bool errors = false;
    const std::unique_ptr<TIFF, TiffClose> tiff = openQuietly(file, errors);
    if (tiff == nullptr)
        return nullptr;
    // Only errors while reading the pixels count; the open and its directory went well.
    errors = false;

    uint32_t width = 0, height = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1
        || TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1
        || !ImageLimits::isAcceptableSize(width, height))
        return nullptr;

    // The image's own pixels serve as libtiff's raster: one buffer, no copy.
    std::unique_ptr<SxImageRgbaBytes, ImageRelease> image(
        SxImageRgbaBytes::create(static_cast<int>(width), static_cast<int>(height)));
    if (image == nullptr)
        return nullptr;
    // A new image is cleared: what a damaged file never delivers stays transparent.
    const bool read = TIFFReadRGBAImage(tiff.get(), width, height, reinterpret_cast<uint32_t*>(image->data), 0) == 1;
    if (!read && !errors)
        return nullptr;
    if (damaged != nullptr)
        *damaged = errors || !read;

    // libtiff delivers the bottom row first.
    const int rows = image->height;
    for (int y = 0; y < rows / 2; ++y)
    {
        uint8_t* top = image->getRow(y);
        uint8_t* bottom = image->getRow(rows - 1 - y);
        std::swap_ranges(top, top + image->rowBytes(), bottom);
        convertRow(top, image->width);
        convertRow(bottom, image->width);
    }
    if (rows % 2 != 0)
        convertRow(image->getRow(rows / 2), image->width);
    return image.release();
}
