/*
 * Checks makeBevelHeightMap against a slow reference that applies the definition pixel by pixel,
 * and markEdgeRow against hand-written rows. A random mask goes through the reference in two
 * steps, edge flags first and then the highest cone over each pixel, while bevel() sends the same
 * mask through the real function; the two byte vectors must be equal with no tolerance. Further
 * tests pin small hand-worked images, uniform masks and one image used as both source and
 * destination.
 */
#include "BevelHeightMap.h"
#include "SxImageAlphaByte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    using Pixels = std::vector<uint8_t>;

    struct Mask
    {
        int width, height;
        Pixels pixels;
        uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    };

    bool isSet(const Mask& m, int x, int y)
    {
        return m.at(x, y) >= 128;
    }

    // Edge pixels straight from their definition, including the rule that the last row repeats
    // the row above it (or has none while that row lies within the radius of the top).
    std::vector<bool> referenceEdges(const Mask& m, int radius)
    {
        std::vector<bool> edges(m.pixels.size(), false);
        const auto computed = [&](int x, int y)
        {
            if (!isSet(m, x, y))
                return false;
            // Row 0 stands in for its own missing upper neighbour. y + 1 stays inside the image
            // because a last row gets here only when it is row 0, and then the height is 1.
            const int above = std::max(y - 1, 0);
            const int below = m.height == 1 ? 0 : y + 1;
            // Columns outside the image are left out rather than counted as unset, so a shape cut
            // off by the side of the image gets no edge there.
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m.width - 1); ++nx)
                for (int ny : { above, y, below })
                    if (!(nx == x && ny == y) && !isSet(m, nx, ny))
                        return true;
            return false;
        };
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
            {
                // The last row reads the flags of the row before it, so the rows have to be filled
                // from top to bottom.
                const bool lastRow = y == m.height - 1 && y != 0;
                edges[size_t(y) * m.width + x] =
                    lastRow ? (y >= radius && edges[size_t(y - 1) * m.width + x]) : computed(x, y);
            }
        return edges;
    }

    // Each non-zero offset loses half a pixel, and the height falls linearly with the distance as
    // a share of the radius. With radius 3, offsets 1, 2 and 3 along one axis give 0.5/3, 1.5/3
    // and 2.5/3, hence 212, 127 and 42 after truncation.
    int referenceCone(int dx, int dy, int radius)
    {
        const double ex = dx == 0 ? 0.0 : std::abs(dx) - 0.5;
        const double ey = dy == 0 ? 0.0 : std::abs(dy) - 0.5;
        const double w = (ex * ex + ey * ey) / (double(radius) * radius);
        return w < 1.0 ? int((1.0 - std::sqrt(w)) * 255.0) : 0;
    }

    Pixels referenceMap(const Mask& m, int radius, const SxBevelCallback* profile)
    {
        if (radius <= 0)
            return m.pixels;
        const std::vector<bool> edges = referenceEdges(m, radius);
        Pixels out(m.pixels.size());
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
            {
                int d = 0;
                // Edges further off than the radius on either axis can be skipped: at radius + 1
                // the distance is radius + 0.5, where the cone is already 0.
                for (int ey = std::max(0, y - radius); ey <= std::min(m.height - 1, y + radius); ++ey)
                    for (int ex = std::max(0, x - radius); ex <= std::min(m.width - 1, x + radius); ++ex)
                        if (edges[size_t(ey) * m.width + ex])
                            d = std::max(d, referenceCone(ex - x, ey - y, radius));
                const int s = m.at(x, y);
                int j = std::max(d, s);
                // The clamp is needed for profiles that leave the range 0 to 1: ByPosition gives
                // 1.29 for a full height at column 79 of row 0.
                if (profile != nullptr)
                    j = int(std::clamp(profile->bevelProfile(float(j) / 255.0f, float(x), float(y), 1.0f), 0.0f, 1.0f) *
                            255.0f);
                // The more a pixel is covered, the less of its height remains: coverage 255 gives
                // 0 whatever j is, and coverage 0 keeps j.
                out[size_t(y) * m.width + x] = uint8_t(float(255 - s) / 255.0f * float(j));
            }
        return out;
    }

    SxImageAlphaByte imageOf(const Mask& m)
    {
        SxImageAlphaByte image(m.width, m.height);
        std::copy(m.pixels.begin(), m.pixels.end(), image.data);
        return image;
    }

    Pixels pixelsOf(const SxImageAlphaByte& image)
    {
        return Pixels(image.data, image.data + size_t(image.width) * image.height);
    }

    Pixels bevel(const Mask& m, int radius, const SxBevelCallback* profile = nullptr)
    {
        const SxImageAlphaByte source = imageOf(m);
        SxImageAlphaByte destination(m.width, m.height);
        makeBevelHeightMap(source, destination, radius, profile);
        EXPECT_EQ(pixelsOf(source), m.pixels) << "the source is left as it was";
        return pixelsOf(destination);
    }

    // Blobs of full coverage with soft borders and a few specks: edges in every direction.
    Mask randomShapes(int width, int height, unsigned seed)
    {
        std::mt19937 random(seed);
        Mask m { width, height, Pixels(size_t(width) * height, 0) };
        for (int i = 0; i < 6; ++i)
        {
            const float cx = float(random() % width), cy = float(random() % height);
            const float r = 1.0f + float(random() % 12);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const float d = std::hypot(x - cx, y - cy);
                    // Coverage is 128 at distance r and changes by 100 per pixel, so the border
                    // crosses the threshold of isSet at the radius and fades out about 1.3 pixels
                    // beyond it.
                    const float v = std::clamp((r - d) * 100.0f + 128.0f, 0.0f, 255.0f);
                    uint8_t& p = m.pixels[size_t(y) * width + x];
                    p = std::max(p, uint8_t(v));
                }
        }
        for (int i = 0; i < 5; ++i)
            m.pixels[random() % m.pixels.size()] = uint8_t(random() % 256);
        return m;
    }

    struct StraightSoft : SxBevelCallback
    {
        float bevelProfile(float t, float, float, float) const override { return t < 0.2f ? t / 0.2f : 1.0f; }
    };

    struct ByPosition : SxBevelCallback
    {
        // The different weights of x and y make swapped or shifted coordinates show up in the
        // result.
        float bevelProfile(float t, float x, float y, float) const override { return t * 0.5f + x * 0.01f - y * 0.02f; }
    };
} // namespace

TEST(BevelHeightMap, MatchesTheDistanceDefinition)
{
    struct Case
    {
        int width, height, radius;
    };
    // The sizes include a single column, a single row and radii larger than the image, such as 12
    // x 7 with radius 40, where the last row gets no edges because 6 is below the radius.
    const Case cases[] = {
        { 30, 20, 1 }, { 30, 20, 3 }, { 47, 33, 8 }, { 64, 64, 20 }, { 25, 9, 12 }, { 1, 17, 2 },
        { 17, 1, 2 },  { 2, 2, 1 },   { 12, 7, 40 }, { 40, 30, 7 },  { 80, 6, 5 },
    };
    const StraightSoft straightSoft;
    const ByPosition byPosition;
    const SxBevelCallback base;
    unsigned seed = 3;
    for (const Case& c : cases)
    {
        const Mask m = randomShapes(c.width, c.height, seed++);
        const SxBevelCallback* profiles[] = { nullptr, &base, &straightSoft, &byPosition };
        for (const SxBevelCallback* profile : profiles)
            EXPECT_EQ(bevel(m, c.radius, profile), referenceMap(m, c.radius, profile))
                << c.width << "x" << c.height << " r " << c.radius;
    }
}

TEST(BevelHeightMap, SinglePixelProfiles)
{
    // One pixel of 255 in the middle of a 9 x 9 image.
    Mask m { 9, 9, Pixels(81, 0) };
    m.pixels[4 * 9 + 4] = 255;

    const Pixels r1 = bevel(m, 1);
    // A side neighbour is 0.5 away (127) and a diagonal one sqrt(0.5), about 0.707 (74). The
    // middle is 0 because of its own full coverage.
    const Pixels expectedR1[3] = { { 74, 127, 74 }, { 127, 0, 127 }, { 74, 127, 74 } };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            EXPECT_EQ(r1[size_t(y) * 9 + x], near ? expectedR1[y - 3][x - 3] : 0) << x << "," << y;
        }

    const Pixels r3 = bevel(m, 3);
    const int row[] = { 0, 212, 127, 42, 0 };
    for (int dx = 0; dx <= 4; ++dx)
    {
        EXPECT_EQ(r3[4 * 9 + 4 + dx], row[dx]) << dx;
        EXPECT_EQ(r3[4 * 9 + 4 - dx], row[dx]) << dx;
    }
}

TEST(BevelHeightMap, PlainCases)
{
    const auto filled = [](int width, int height, uint8_t v) {
        return Mask { width, height, Pixels(size_t(width) * height, v) };
    };
    const SxBevelCallback base;

    EXPECT_EQ(bevel(filled(20, 10, 255), 4), Pixels(200, 0)) << "no edges anywhere";
    EXPECT_EQ(bevel(filled(20, 10, 0), 4), Pixels(200, 0));
    EXPECT_EQ(bevel(filled(20, 10, 0), 4, &base), Pixels(200, 0));
    EXPECT_EQ(bevel(filled(20, 10, 128), 4), Pixels(200, 63)) << "lifted to 128, then reduced by its coverage";

    Mask lastRowOnly = filled(12, 8, 0);
    // Sets columns 3 to 8 of the bottom row only. The row above has nothing set and so no edges to
    // hand down.
    std::fill(lastRowOnly.pixels.end() - 12 + 3, lastRowOnly.pixels.end() - 3, 255);
    EXPECT_EQ(bevel(lastRowOnly, 3), Pixels(96, 0)) << "the last row takes the (empty) flags of the row above";

    const Mask shapes = randomShapes(30, 20, 99);
    // A radius of zero or less must give the mask back, without the reduction by coverage.
    for (int radius : { 0, -3 })
        EXPECT_EQ(bevel(shapes, radius, &base), shapes.pixels) << radius;
}

TEST(BevelHeightMap, InPlaceEqualsSeparateImages)
{
    const StraightSoft profile;
    for (int radius : { 0, 2, 9 })
    {
        const Mask m = randomShapes(50, 40, unsigned(radius) + 20);
        SxImageAlphaByte image = imageOf(m);
        makeBevelHeightMap(image, image, radius, &profile);
        EXPECT_EQ(pixelsOf(image), bevel(m, radius, &profile)) << radius;
    }
}

TEST(BevelHeightMap, EdgeRowMarksSetPixelsWithAnUnsetNeighbour)
{
    struct Case
    {
        Pixels above, at, below, expected;
    };
    // A value of 127 is unset and 128 is set. In the second case the 127 in column 3 makes its set
    // neighbour in column 2 an edge but is not one itself.
    const Case cases[] = {
        { { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 0, 0, 0, 0 } },
        { { 255, 255, 255, 255 }, { 255, 255, 255, 127 }, { 255, 255, 255, 255 }, { 0, 0, 255, 0 } },
        { { 0, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 255, 255 }, { 255, 255, 0, 0 } },
        { { 255, 255, 255, 255 }, { 128, 200, 255, 255 }, { 255, 255, 255, 90 }, { 0, 0, 255, 255 } },
        { { 255 }, { 255 }, { 255 }, { 0 } },
        { { 255 }, { 255 }, { 3 }, { 255 } },
        { { 0 }, { 100 }, { 0 }, { 0 } },
    };
    for (const Case& c : cases)
    {
        // The filler 7 is neither of the two expected values, so a pixel that markEdgeRow skips
        // would be noticed.
        Pixels out(c.at.size(), 7);
        markEdgeRow(out.data(), c.above.data(), c.at.data(), c.below.data(), int(c.at.size()));
        EXPECT_EQ(out, c.expected);
    }
}
