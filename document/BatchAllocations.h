#pragma once

#include <cstddef>

// How large a block of the batch job's memory must be for the C library to map
// it on its own, so that it goes back to the system as soon as it is freed.
// For a width x height picture it is a quarter of a full-size byte map: every
// full-size map, whose release keeps the job's peak down, is mapped on its own,
// while a piece's working maps (its bevel map is about a thirtieth of a
// full-size byte map) are reused from the heap instead of being mapped,
// faulted in and unmapped again for every piece. Never below 1 MB, which is
// also the size before the picture is known (pass 0 x 0).
size_t separatelyMappedBytesFor(int width, int height);
