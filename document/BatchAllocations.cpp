/*
 * Computes the threshold in 64 bits, counting negative sides as 0.
 */
#include "BatchAllocations.h"

#include <algorithm>
#include <cstdint>

size_t separatelyMappedBytesFor(int width, int height)
{
    constexpr uint64_t smallest = uint64_t { 1 } << 20;
    // 4000 x 3000 gives 3000000, above the floor of 1048576.
    const uint64_t quarterMap =
        static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0)) / 4;
    return static_cast<size_t>(std::max(quarterMap, smallest));
}
