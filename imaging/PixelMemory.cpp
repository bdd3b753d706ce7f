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

    void* zeroedBytes(size_t size)
    {
        void* memory = std::calloc(size, 1);
        // The advice covers the whole huge pages inside the block; a refusal
        // leaves ordinary pages.
        constexpr uintptr_t hugePage = uintptr_t { 2 } << 20;
        if (memory != nullptr && size >= 4 * hugePage)
        {
            const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
            const uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
            const uintptr_t end = (start + size) & ~(hugePage - 1);
            if (end > first)
                ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
        }
        return memory;
    }
} // namespace PixelMemory
