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

    // A zero-filled block of size bytes, or null. A large block is backed by
    // huge pages where the system offers them: a first touch of a fresh 4 KB
    // page costs more than filling it, and a full-size image has tens of
    // thousands of them.
    void* zeroedBytes(size_t size);

    // A zero-filled array of width x height x channels elements, or null. On null,
    // width and height are set to 0 (the empty map); the result says whether the
    // requested size was met (true for an empty size). Free with PixelMemory::free.
    template <typename Element> bool allocateZeroed(Element*& array, int32_t& width, int32_t& height, int channels = 1)
    {
        const int64_t bytes = byteSize(width, height, static_cast<int64_t>(sizeof(Element)) * channels);
        array = bytes > 0 ? static_cast<Element*>(zeroedBytes(static_cast<size_t>(bytes))) : nullptr;
        if (array == nullptr)
            width = height = 0;
        return bytes == 0 || array != nullptr;
    }

    inline void free(void* memory)
    {
        std::free(memory);
    }
} // namespace PixelMemory
