#pragma once

// Dark dots in a picture, as a viewer at 1:1 sees them. A dark pixel lies more
// than a threshold below the median grey level of its 3 x 3 neighbourhood
// (itself included); wide edges and texture move the median with them, but a
// line one pixel wide, such as a piece's dark rim at a small size, counts along
// its length. A single dot is a dark pixel with at most one dark neighbour:
// dirt on the picture, which lines do not make.

#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace testing_support
{
    struct DarkDots
    {
        int64_t dark = 0;
        int64_t single = 0;
        int64_t pixels = 0;
        // The first few single dots found, for the message of a failing test.
        std::vector<std::array<int, 2>> first;

        double darkShare() const { return shareOf(dark); }
        double singleShare() const { return shareOf(single); }
        double singlePerMegapixel() const { return shareOf(single) * 1e6; }

    private:
        double shareOf(int64_t n) const
        {
            return pixels > 0 ? static_cast<double>(n) / static_cast<double>(pixels) : 0.0;
        }
    };

    // (R + G + B) / 3 of each pixel; the alpha is not looked at.
    inline std::vector<uint8_t> greyLevels(const SxImageRgbaBytes& image)
    {
        std::vector<uint8_t> grey(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
        {
            const uint8_t* p = image.getRow(y);
            for (int x = 0; x < image.width; ++x, p += 4)
                grey[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
                    static_cast<uint8_t>((p[1] + p[2] + p[3]) / 3);
        }
        return grey;
    }

    // Every pixel with a full 3 x 3 neighbourhood is judged, or only those of them whose byte in
    // judged (one per pixel, row by row) is not 0.
    inline DarkDots findDarkDots(const SxImageRgbaBytes& image, const std::vector<uint8_t>* judged = nullptr,
                                 int threshold = 40)
    {
        DarkDots dots;
        if (image.width < 3 || image.height < 3)
            return dots;
        const std::vector<uint8_t> grey = greyLevels(image);
        const auto at = [&](int x, int y)
        { return static_cast<int>(grey[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)]); };
        const auto medianAround = [&](int x, int y)
        {
            std::array<int, 9> around {};
            size_t i = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    around[i++] = at(x + dx, y + dy);
            std::nth_element(around.begin(), around.begin() + 4, around.end());
            return around[4];
        };
        for (int y = 1; y < image.height - 1; ++y)
            for (int x = 1; x < image.width - 1; ++x)
            {
                if (judged != nullptr &&
                    (*judged)[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] == 0)
                    continue;
                ++dots.pixels;
                const int level = medianAround(x, y) - threshold;
                if (at(x, y) >= level)
                    continue;
                ++dots.dark;
                int darkNeighbours = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && at(x + dx, y + dy) < level)
                            ++darkNeighbours;
                if (darkNeighbours > 1)
                    continue;
                ++dots.single;
                if (dots.first.size() < 5)
                    dots.first.push_back({ x, y });
            }
        return dots;
    }
} // namespace testing_support
