#pragma once

#include <cstdint>

// Allocation of pixel arrays. Sizes are checked in 64-bit arithmetic against
// the image limits before anything is allocated; a size that is refused or
// cannot be met gives no array instead of a crash.
namespace PixelMemory
{
    // The byte size of a width x height map of elementBytes per pixel: 0 for an
    // empty map (a side of 0), -1 when the size is negative or beyond the limits.
    int64_t byteSize(int64_t width, int64_t height, int64_t elementBytes);

    // A block of `bytes` bytes, all 0, or null. A large block is a mapping of its own, in
    // large pages where the system has them, that goes back to the system when
    // freed; its pages are cleared as they are first written, by whichever
    // thread writes them, never all at once by the allocating thread. Smaller
    // blocks come from the C library's heap. Free with PixelMemory::free.
    void* allocateZeroedBytes(int64_t bytes);

    // Has the system provide every page of a fresh block of allocateZeroedBytes
    // now, side by side on the render workers, instead of page by page as one
    // thread first writes it: for a large block that one thread then fills in
    // order, such as a photo being decoded. The block must still be all 0; it
    // stays so. Nothing for a small block.
    void provideInParallel(void* block, int64_t bytes);

    // Frees a block of allocateZeroedBytes (or allocateZeroed); null is ignored.
    void free(void* memory);

    // A zero-filled array of width x height x channels elements, or null. On null,
    // width and height are set to 0 (the empty map); the result says whether the
    // requested size was met (true for an empty size). Free with PixelMemory::free.
    template <typename Element> bool allocateZeroed(Element*& array, int32_t& width, int32_t& height, int channels = 1)
    {
        const int64_t bytes = byteSize(width, height, static_cast<int64_t>(sizeof(Element)) * channels);
        array = bytes > 0 ? static_cast<Element*>(allocateZeroedBytes(bytes)) : nullptr;
        if (array == nullptr)
            width = height = 0;
        return bytes == 0 || array != nullptr;
    }
} // namespace PixelMemory
