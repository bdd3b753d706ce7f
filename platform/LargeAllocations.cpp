#include "LargeAllocations.h"

#include <climits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform
{
    bool mapLargeAllocationsSeparately(size_t bytes)
    {
#ifdef __GLIBC__
        // A fixed threshold also stops the library from moving it.
        return bytes <= INT_MAX && mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes)) == 1;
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
