#include "PixelMemory.h"

#include "ImageLimits.h"

namespace PixelMemory
{
    int64_t byteSize(int64_t width, int64_t height, int64_t elementBytes)
    {
        if (width == 0 || height == 0)
            return width >= 0 && height >= 0 ? 0 : -1;
        if (!ImageLimits::isAcceptableSize(width, height))
            return -1;
        return width * height * elementBytes;
    }
} // namespace PixelMemory
