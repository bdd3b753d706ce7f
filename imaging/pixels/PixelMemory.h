#pragma once

#include <cstdint>
#include <cstdlib>

// Allocation of pixel arrays. Sizes are checked in 64-bit arithmetic against
// the image limits before anything is allocated; a size that is refused or
// cannot be met gives no array instead of a crash.
namespace PixelMemory
{
    // The byte size of a width x height map of elementBytes per pixel: 0 for an
    // empty map (a side of 0), -1 when the size is negative or beyond the limits.
    int64_t byteSize(int64_t width, int64_t height, int64_t elementBytes);

    // Asks the system to back a large, freshly allocated array with large
    // pages where it can: a full-size image then costs a few hundred page
    // faults instead of tens of thousands. Only a hint; small arrays are left.
    void preferLargePages(void* array, int64_t bytes);

    // A zero-filled array of width x height x channels elements, or null. On null,
    // width and height are set to 0 (the empty map); the result says whether the
    // requested size was met (true for an empty size). Free with PixelMemory::free.
    template <typename Element> bool allocateZeroed(Element*& array, int32_t& width, int32_t& height, int channels = 1)
    {
        const int64_t bytes = byteSize(width, height, static_cast<int64_t>(sizeof(Element)) * channels);
        array = bytes > 0 ? static_cast<Element*>(std::calloc(static_cast<size_t>(bytes), 1)) : nullptr;
        if (array != nullptr)
            preferLargePages(array, bytes);
        if (array == nullptr)
            width = height = 0;
        return bytes == 0 || array != nullptr;
    }

    inline void free(void* memory)
    {
        std::free(memory);
    }
} // namespace PixelMemory
