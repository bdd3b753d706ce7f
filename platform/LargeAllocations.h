#pragma once

#include <cstddef>

// How the C library places large blocks of memory.
namespace platform
{
    // Gives every later allocation of at least `bytes` a mapping of its own,
    // which goes back to the system as soon as it is freed. Left to itself, the
    // C library raises that size each time it frees such a mapping, after
    // which blocks of up to that size come from the heap, where freed memory
    // stays with the process: a job that frees and allocates large pixel maps
    // by turns then holds much more memory than it uses. False where the
    // library has no such setting or refuses the size.
    bool mapLargeAllocationsSeparately(size_t bytes);
} // namespace platform
