#include "PixelMemory.h"

#include "ImageLimits.h"

#include <sys/mman.h>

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

    void preferLargePages(void* array, int64_t bytes)
    {
        constexpr uintptr_t largePage = 2 << 20;
        if (bytes < static_cast<int64_t>(4 * largePage))
            return;
        const auto start = reinterpret_cast<uintptr_t>(array);
        const uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
        const uintptr_t end = (start + static_cast<uintptr_t>(bytes)) & ~(largePage - 1);
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
} // namespace PixelMemory
