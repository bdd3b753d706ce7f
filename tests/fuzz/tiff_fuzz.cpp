#include "FuzzedImageSize.h"
#include "TiffImageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Any bytes in a file read as TIFF: an image or null, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/zp_tiff_fuzz_" + std::to_string(getpid()) + ".tif";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (isSmallTiff(path))
        if (SxImageRgbaBytes* image = readTiffImage(juce::File(path)))
        {
            if (image->width <= 0 || image->height <= 0 || image->isEmpty())
                __builtin_trap();
            image->release();
        }
    std::remove(path.c_str());
    return 0;
}
