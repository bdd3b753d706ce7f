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

    // Hands the memory that freed blocks leave in the C library's heaps back
    // to the system. Every thread that allocates gets a heap of its own, and a
    // heap keeps the pages of the blocks freed inside it: after many threads
    // have worked on pieces of a picture, these add up to megabytes that the
    // process holds but no longer uses. Takes a moment; for use between the
    // stages of a large job, not in a loop. Nothing where the library has no
    // such call.
    void returnFreedMemory();
} // namespace platform
