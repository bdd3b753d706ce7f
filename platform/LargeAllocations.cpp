#include "LargeAllocations.h"

#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{
#ifdef __GLIBC__
    // Sets one of the C library's sizes; a size beyond its setting is refused.
    bool setLibrarySize(int option, size_t bytes)
    {
        return bytes <= INT_MAX && mallopt(option, static_cast<int>(bytes)) == 1;
    }
#endif
} // namespace

namespace platform
{
    bool mapLargeAllocationsSeparately(size_t bytes)
    {
#ifdef __GLIBC__
        // A fixed threshold also stops the library from moving it.
        return setLibrarySize(M_MMAP_THRESHOLD, bytes);
#else
        (void)bytes;
        return false;
#endif
    }

    void returnFreedMemory()
    {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
} // namespace platform
