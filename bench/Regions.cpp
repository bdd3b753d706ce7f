// Region finding, flood fills, the median filter and the bevel map on masks of the sizes the
// jigsaw cut produces: a 5000 x 5000 cut template of about 700 pieces, and a 1500-pixel shape.
#include "BenchSupport.h"

#include "BevelHeightMap.h"
#include "CustomShape.h"
#include "MedianFilter.h"
#include "SxImageAlphaByte.h"
#include "SxImageShort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
    // White pieces separated by wavy, anti-aliased dark cut lines: `lines` lines each way, so
    // (lines + 1)^2 pieces, those at the borders half as large.
    SxImageAlphaByte makeTemplate(int size, int lines)
    {
        SxImageAlphaByte image(size, size);
        const float cell = float(size) / float(lines);
        for (int y = 0; y < size; ++y)
        {
            uint8_t* row = image.getRow(y);
            const float wobbleX = 18.0f * std::sin(float(y) * 0.031f);
            for (int x = 0; x < size; ++x)
            {
                const float wobbleY = 18.0f * std::sin(float(x) * 0.027f);
                const float u = std::fmod(float(x) + wobbleX + cell * 1.5f, cell);
                const float v = std::fmod(float(y) + wobbleY + cell * 1.5f, cell);
                const float d = std::min({ u, cell - u, v, cell - v });
                row[x] = uint8_t(std::clamp((d - 1.5f) * 128.0f, 0.0f, 255.0f));
            }
        }
        return image;
    }

    // A disc with 2000 specks of dust around it.
    SxImageAlphaByte makeShape(int size)
    {
        SxImageAlphaByte image(size, size);
        const float c = float(size) * 0.5f, r = float(size) * 0.35f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.getRow(y)[x] = std::hypot(float(x) - c, float(y) - c) < r ? 255 : 0;
        std::mt19937 random(7);
        for (int i = 0; i < 2000; ++i)
            image.getRow(int(random() % unsigned(size)))[random() % unsigned(size)] = 255;
        return image;
    }
} // namespace

int main()
{
    const SxImageAlphaByte cutTemplate = makeTemplate(5000, 25);
    std::vector<SxBounds> boxes;
    std::vector<juce::Point<float>> seeds;
    SxImageShort labels(cutTemplate.width, cutTemplate.height);

    bench::measure("findBlobs 5000x5000 template", 5,
                   [&]
                   {
                       boxes.clear();
                       seeds.clear();
                       cutTemplate.findBlobs(&labels, boxes, seeds, 100);
                   });
    std::printf("  regions found: %zu\n", boxes.size());

    SxImageAlphaByte pieces(cutTemplate.width, cutTemplate.height);
    bench::measure("floodFill of every region, cleared after each", 5,
                   [&]
                   {
                       for (const juce::Point<float>& seed : seeds)
                       {
                           const SxBounds box = cutTemplate.floodFill(pieces, int(seed.x), int(seed.y));
                           for (int y = int(box.top); y <= int(box.bottom); ++y)
                               std::fill(pieces.getRow(y) + int(box.left), pieces.getRow(y) + int(box.right) + 1, 0);
                       }
                   });

    const SxImageAlphaByte shape = makeShape(1500);
    SxImageAlphaByte filtered(shape.width, shape.height);
    bench::measure("median 1500x1500 radius 7", 5, [&] { medianFilterAlpha(shape, filtered, 7); });
    bench::measure("median 1500x1500 radius 30", 3, [&] { medianFilterAlpha(shape, filtered, 30); });

    bool accepted = false;
    bench::measure("validateCustomShape 1500x1500, 2000 specks", 3,
                   [&]
                   {
                       SxImageAlphaByte mask(shape);
                       accepted = validateCustomShape(mask);
                   });
    std::printf("  accepted: %s\n", accepted ? "yes" : "no");

    const SxBevelCallback profile;
    SxImageAlphaByte bevel(shape.width, shape.height);
    bench::measure("bevel map 1500x1500 radius 8, base profile", 5,
                   [&] { makeBevelHeightMap(filtered, bevel, 8, &profile); });
    bench::measure("bevel map 1500x1500 radius 40, no profile", 3,
                   [&] { makeBevelHeightMap(filtered, bevel, 40, nullptr); });
    return 0;
}
