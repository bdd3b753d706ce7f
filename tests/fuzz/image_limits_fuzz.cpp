#include "ImageLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Any accepted size must fit the caps without overflowing a 64-bit byte count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 * sizeof(int64_t))
        return 0;

    int64_t width = 0, height = 0;
    std::memcpy(&width, data, sizeof width);
    std::memcpy(&height, data + sizeof width, sizeof height);

    if (ImageLimits::isAcceptableSize(width, height))
    {
        const int64_t bytes = width * height * 16;
        if (bytes <= 0 || width > ImageLimits::maxSide || height > ImageLimits::maxSide)
            __builtin_trap();
    }
    return 0;
}
