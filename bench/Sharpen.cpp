// The unsharp mask on a 24-megapixel photo at a small and a large sigma.
#include "BenchSupport.h"

#include "SxImageRgbaBytes.h"
#include "UnsharpMask.h"

#include <cstdio>
#include <string>

int main()
{
    constexpr int width = 6000;
    constexpr int height = 4000;
    SxImageRgbaBytes source(width, height);
    SxImageRgbaBytes destination(width, height);
    if (source.isEmpty() || destination.isEmpty())
    {
        std::fprintf(stderr, "could not allocate the images\n");
        return 1;
    }
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = source.getRow(y);
        for (size_t i = 0; i < source.rowBytes(); ++i)
            row[i] = static_cast<uint8_t>(((i / 37) ^ (y / 23)) * 29 + i * y);
    }

    for (double sigma : { 0.65, 30.0 })
        bench::measure("unsharpMask sigma " + std::to_string(sigma) + " amount 0.65, 6000x4000", 3,
                       [&] { unsharpMask(destination, source, sigma, 0.65); });
    return 0;
}
