// Blurs and grain on a 24-megapixel canvas.
#include "BenchSupport.h"

#include "Blurs.h"
#include "GrainTexture.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"

#include <cstdio>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;

    void fillPattern(SxImageAlphaByte& image)
    {
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* row = image.getRow(y);
            for (int x = 0; x < image.width; ++x)
                row[x] = static_cast<uint8_t>(((x / 37) ^ (y / 23)) * 29 + x * y);
        }
    }
} // namespace

int main()
{
    SxImageAlphaByte source(width, height);
    SxImageAlphaByte destination(width, height);
    if (source.isEmpty() || destination.isEmpty())
    {
        std::fprintf(stderr, "could not allocate the images\n");
        return 1;
    }
    fillPattern(source);

    for (float radius : { 3.0f, 30.0f })
    {
        const std::string size = " radius " + std::to_string(static_cast<int>(radius)) + ", 6000x4000";
        bench::measure("integerBlur" + size, 3, [&] { integerBlur(source, destination, radius); });
        bench::measure("fractionalBlur" + size, 3, [&] { fractionalBlur(source, destination, radius); });
        bench::measure("fractionalBlur in place" + size, 3, [&] { fractionalBlur(destination, destination, radius); });
    }
    bench::measure("fractionalBlur radius 2.5, 6000x4000", 3, [&] { fractionalBlur(source, destination, 2.5f); });

    SxImageAlphaFloat heights(width, height);
    SxImageAlphaFloat blurred(width, height);
    bench::measure("raisedCosineBlur radius 3, 6000x4000", 2, [&] { raisedCosineBlur(heights, blurred, 3.0f); });

    for (float scale : { 1.0f, 4.0f })
        bench::measure("generateGrain a 1.8, b " + std::to_string(static_cast<int>(scale)) + ", 6000x4000", 3,
                       [&] { generateGrain(destination, 1.8f, scale, 12345); });
    bench::measure("fillGrain one thread a 1.8, b 1, 6000x4000", 2,
                   [&] { fillGrain(destination, 1.8f, 1.0f, 12345, 0.0f, 0.0f); });
    return 0;
}
