#include "TiffImageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include <tiffio.h>

namespace
{
    // Files declaring more pixels than this are left out: reading a huge image
    // is slow but not interesting, and the reader's size checks are covered by
    // the unit tests.
    constexpr uint64_t maxFuzzedPixels = 4096 * 4096;

    bool isSmallEnough(const std::string& path)
    {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        if (tiff == nullptr)
            return true;
        uint32_t width = 0, height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFClose(tiff);
        return static_cast<uint64_t>(width) * height <= maxFuzzedPixels;
    }
}

// Any bytes in a file read as TIFF: an image or null, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/zp_tiff_fuzz_" + std::to_string(getpid()) + ".tif";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (isSmallEnough(path))
        if (SxImageRgbaBytes* image = readTiffImage(juce::File(path)))
        {
            if (image->width <= 0 || image->height <= 0 || image->isEmpty())
                __builtin_trap();
            image->release();
        }
    std::remove(path.c_str());
    return 0;
}
