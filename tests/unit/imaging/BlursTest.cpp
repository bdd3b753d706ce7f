/*
 * Checks integerBlur, fractionalBlur, fractionalBlurWithin and raisedCosineBlur against results
 * worked out directly or by another route. Byte images come from a seeded generator or a fixed
 * pattern and are compared with directMean or between two ways of running the same blur: in place,
 * with different thread counts, within a region, or from coverage instead of heights. The expected
 * fractional blurs are put together from calls to integerBlur, so they rest on the integer tests.
 * The thread count in RenderWorkers is not tied to an image and outlives a test, so the tests that
 * change it end by setting it to 0.
 */
#include "Blurs.h"

#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    SxImageAlphaByte noiseImage(int width, int height, uint32_t seed)
    {
        SxImageAlphaByte image(width, height);
        uint32_t state = seed;
        for (int i = 0; i < width * height; ++i)
        {
            // The unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same
            // image on every platform. The top byte is used because the low bits of such a
            // generator repeat after few steps.
            state = state * 1664525u + 1013904223u;
            image.data[i] = static_cast<uint8_t>(state >> 24);
        }
        return image;
    }

    std::vector<uint8_t> pixelsOf(const SxImageAlphaByte& image)
    {
        return std::vector<uint8_t>(image.data, image.data + image.width * image.height);
    }

    // The mean of the clipped square around each pixel, summed directly.
    std::vector<uint8_t> directMean(const SxImageAlphaByte& image, int r)
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                int sum = 0, count = 0;
                // count grows with every pixel the clipped window really holds: a corner at r = 1
                // divides by 4, not 9.
                for (int yy = std::max(0, y - r); yy <= std::min(image.height - 1, y + r); ++yy)
                    for (int xx = std::max(0, x - r); xx <= std::min(image.width - 1, x + r); ++xx, ++count)
                        sum += image.getRow(yy)[xx];
                // The cast cuts off the fraction, so 510 / 9 = 56.67 becomes 56; integerBlur is
                // held to the same rounding down.
                out.push_back(static_cast<uint8_t>(static_cast<float>(sum) / static_cast<float>(count)));
            }
        return out;
    }

    // value is a plain function pointer, so only lambdas without captures can be passed.
    SxImageAlphaFloat floatMap(int width, int height, float (*value)(int, int))
    {
        SxImageAlphaFloat map(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                map.getRow(y)[x] = value(x, y);
        return map;
    }
} // namespace

TEST(Blurs, IntegerBlurOfASinglePixel)
{
    SxImageAlphaByte image(5, 5);
    image.getRow(2)[2] = 255;
    image.getRow(0)[4] = 255;
    SxImageAlphaByte out(5, 5);
    integerBlur(image, out, 1.0f);
    // 255 / 9 around the middle pixel; the corner pixel's own window holds four
    // pixels (63), its edge neighbours six (42), and (3, 1) sees both (510 / 9).
    const std::vector<uint8_t> expected = {
        0, 0,  0,  42, 63, //
        0, 28, 28, 56, 42, //
        0, 28, 28, 28, 0,  //
        0, 28, 28, 28, 0,  //
        0, 0,  0,  0,  0,
    };
    EXPECT_EQ(pixelsOf(out), expected);
}

TEST(Blurs, IntegerBlurIsTheClippedMeanForEveryRadius)
{
    struct Case
    {
        int width, height;
        float radius;
        int r;
    };
    // r is the whole radius expected from each float: 1.5 goes up to 2 and 2.49 down to 2. For the
    // 9 x 7 image, 100 already covers everything, so it also stands for 1e9.
    const Case cases[] = {
        { 13, 9, 1.0f, 1 }, { 13, 9, 1.5f, 2 }, { 13, 9, 2.49f, 2 },   { 20, 17, 4.0f, 4 }, { 1, 12, 2.0f, 2 },
        { 12, 1, 3.0f, 3 }, { 9, 7, 6.0f, 6 },  { 9, 7, 100.0f, 100 }, { 9, 7, 1e9f, 100 },
    };
    for (const Case& c : cases)
    {
        const SxImageAlphaByte image = noiseImage(c.width, c.height, 11);
        SxImageAlphaByte out(c.width, c.height);
        integerBlur(image, out, c.radius);
        EXPECT_EQ(pixelsOf(out), directMean(image, c.r)) << c.width << "x" << c.height << " radius " << c.radius;
    }
}

TEST(Blurs, LargeWindowsKeepAConstantImage)
{
    // A full window is 601 x 601 pixels, whose sum of 361201 x 200 = 72240200 lies beyond 2^24,
    // where a float no longer holds every whole number. The mean still has to come out as 200 and
    // not truncate to 199.
    SxImageAlphaByte image(700, 650);
    std::fill(image.data, image.data + 700 * 650, 200);
    SxImageAlphaByte out(700, 650);
    integerBlur(image, out, 300.0f);
    EXPECT_TRUE(std::all_of(out.data, out.data + 700 * 650, [](uint8_t v) { return v == 200; }));
}

TEST(Blurs, SmallRadiiCopy)
{
    const SxImageAlphaByte image = noiseImage(6, 4, 3);
    // integerBlur copies below 1 even where rounding would give 1, as for 0.99. NAN fails every
    // ordered comparison and must end up as a copy too.
    for (float radius : { 0.99f, 0.0f, -5.0f, NAN })
    {
        SxImageAlphaByte out(6, 4);
        integerBlur(image, out, radius);
        EXPECT_EQ(pixelsOf(out), pixelsOf(image)) << radius;
    }
    SxImageAlphaFloat map = floatMap(5, 3, [](int x, int y) { return x * 1.5f - y; });
    SxImageAlphaFloat out(5, 3);
    // Here the radius is rounded to the nearest whole number, so 0.49 becomes 0 and the values
    // pass through unchanged.
    raisedCosineBlur(map, out, 0.49f);
    EXPECT_TRUE(std::equal(map.data, map.data + 15, out.data));
}

TEST(Blurs, OnlyTheCommonAreaIsWritten)
{
    const SxImageAlphaByte source = noiseImage(10, 8, 5);
    SxImageAlphaByte destination(7, 12);
    std::fill(destination.data, destination.data + 7 * 12, 99);
    integerBlur(source, destination, 2.0f);

    // Cropping before taking the mean shows that the windows are clipped to the common 7 x 8 area:
    // source columns 7 to 9 add nothing, even to the pixels of column 6.
    SxImageAlphaByte cropped(7, 8);
    cropped.copyFrom(source);
    const std::vector<uint8_t> expected = directMean(cropped, 2);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(destination.getRow(y)[x], y < 8 ? expected[static_cast<size_t>(y * 7 + x)] : 99) << x << "," << y;

    // With either side empty there is no common area, and both calls must return without touching
    // a pixel.
    SxImageAlphaByte empty;
    integerBlur(source, empty, 2.0f);
    integerBlur(empty, destination, 2.0f);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Blurs, InPlaceEqualsSeparateObjects)
{
    for (float radius : { 0.5f, 1.0f, 2.2f, 3.0f, 7.5f })
    {
        const SxImageAlphaByte image = noiseImage(31, 17, 9);
        SxImageAlphaByte separate(31, 17);
        integerBlur(image, separate, radius);
        // The copy needs pixels of its own, since image is read again for the fractional blur
        // below.
        SxImageAlphaByte inPlace(image);
        integerBlur(inPlace, inPlace, radius);
        EXPECT_EQ(pixelsOf(inPlace), pixelsOf(separate)) << "integer " << radius;

        SxImageAlphaByte separateFractional(31, 17);
        fractionalBlur(image, separateFractional, radius + 0.4f);
        SxImageAlphaByte inPlaceFractional(image);
        fractionalBlur(inPlaceFractional, inPlaceFractional, radius + 0.4f);
        EXPECT_EQ(pixelsOf(inPlaceFractional), pixelsOf(separateFractional)) << "fractional " << radius + 0.4f;

        const SxImageAlphaFloat map = floatMap(23, 19, [](int x, int y) { return std::sin(x * 0.7f) * 40.0f + y; });
        SxImageAlphaFloat separateMap(23, 19);
        raisedCosineBlur(map, separateMap, radius);
        SxImageAlphaFloat inPlaceMap(map);
        raisedCosineBlur(inPlaceMap, inPlaceMap, radius);
        EXPECT_TRUE(std::equal(inPlaceMap.data, inPlaceMap.data + 23 * 19, separateMap.data)) << "cosine " << radius;
    }
}

TEST(Blurs, InPlaceOnATallMapEqualsSeparateObjectsForAnyThreadCount)
{
    // Tall enough that the bands keep the rows around them instead of copying the map.
    const SxImageAlphaByte image = noiseImage(53, 1000, 17);
    for (int threads : { 1, 3, 8 })
        for (float radius : { 1.0f, 2.6f, 4.0f, 9.3f, 18.0f })
        {
            RenderWorkers::setThreadCount(threads);
            SxImageAlphaByte separate(53, 1000);
            fractionalBlur(image, separate, radius);
            SxImageAlphaByte inPlace(image);
            fractionalBlur(inPlace, inPlace, radius);
            EXPECT_EQ(pixelsOf(inPlace), pixelsOf(separate)) << threads << " threads, radius " << radius;
        }
    RenderWorkers::setThreadCount(0);
}

TEST(Blurs, RaisedCosineWeightsAndBorders)
{
    struct Case
    {
        int width, height;
        float radius;
    };
    const Case cases[] = { { 9, 7, 1.0f }, { 16, 5, 2.6f }, { 4, 11, 6.0f }, { 1, 1, 3.0f }, { 8, 8, 1e7f } };
    for (const Case& c : cases)
    {
        // Mirrors the rounding expected of the blur: 2.6 gives windows reaching 3 pixels to each
        // side.
        const int r = static_cast<int>(c.radius + 0.5f);
        const SxImageAlphaFloat map =
            floatMap(c.width, c.height, [](int x, int y) { return float((x * 7 + y * 13) % 10); });
        SxImageAlphaFloat out(c.width, c.height);
        raisedCosineBlur(map, out, c.radius);
        // Dividing by r + 1 puts the zero of the curve just outside the window, so the outermost
        // pixels still count. For r = 1 the weights are 0.5, 1 and 0.5.
        auto k = [r](int d) { return 0.5 * (1.0 + std::cos(double(d) / (r + 1.0) * 3.141592)); };
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                double sum = 0, weight = 0;
                for (int yy = std::max(0, y - r); yy <= std::min(c.height - 1, y + r); ++yy)
                    for (int xx = std::max(0, x - r); xx <= std::min(c.width - 1, x + r); ++xx)
                    {
                        sum += map.getRow(yy)[xx] * k(xx - x) * k(yy - y);
                        // Only pixels inside the map add to the weight, so a border pixel is
                        // divided by less and is not pulled towards zero.
                        weight += k(xx - x) * k(yy - y);
                    }
                ASSERT_NEAR(out.getRow(y)[x], sum / weight, 1e-4) << c.radius << " at " << x << "," << y;
            }

        const SxImageAlphaFloat flat = floatMap(c.width, c.height, [](int, int) { return 0.75f; });
        raisedCosineBlur(flat, out, c.radius);
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_FLOAT_EQ(out.data[i], 0.75f);
    }
}

TEST(Blurs, FractionalBlurMixesTheNeighbouringWholeRadii)
{
    const SxImageAlphaByte image = noiseImage(19, 14, 21);
    auto integer = [&](float radius)
    {
        SxImageAlphaByte out(19, 14);
        integerBlur(image, out, radius);
        return pixelsOf(out);
    };
    auto mixed = [](const std::vector<uint8_t>& floor, const std::vector<uint8_t>& ceiling, int w)
    {
        std::vector<uint8_t> out;
        // w is the share of the larger radius in 256ths. Adding 127 before the shift rounds to
        // nearest with an exact half going down: 10 and 20 at w = 64 give 3327 >> 8 = 12 for 12.5.
        for (size_t i = 0; i < floor.size(); ++i)
            out.push_back(static_cast<uint8_t>((ceiling[i] * w + floor[i] * (256 - w) + 127) >> 8));
        return out;
    };
    auto twice = [&](float radius)
    {
        SxImageAlphaByte out(19, 14);
        integerBlur(image, out, radius);
        integerBlur(out, out, radius);
        return pixelsOf(out);
    };
    struct Case
    {
        float radius;
        std::vector<uint8_t> expected;
    };
    // Below 1 the image itself serves as the smaller radius. The fraction of the radius becomes w,
    // so 1.9 gives 0.9 x 256 = 230.4, taken as 230. The entries from 3.0 on expect two passes at
    // half the radius, rounded to a whole number: 1.5 to 2, 2.5 to 3 and 3.75 to 4.
    const Case cases[] = {
        { 0.0f, pixelsOf(image) },
        { -2.0f, pixelsOf(image) },
        { NAN, pixelsOf(image) },
        { 1.0f, integer(1) },
        { 2.0f, integer(2) },
        { 0.5f, mixed(pixelsOf(image), integer(1), 128) },
        { 0.25f, mixed(pixelsOf(image), integer(1), 64) },
        { 2.25f, mixed(integer(2), integer(3), 64) },
        { 1.9f, mixed(integer(1), integer(2), 230) },
        { 3.0f, twice(2) },
        { 5.0f, twice(3) },
        { 7.5f, twice(4) },
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte out(19, 14);
        fractionalBlur(image, out, c.radius);
        EXPECT_EQ(pixelsOf(out), c.expected) << "radius " << c.radius;
        SxImageAlphaByte inPlace(image);
        fractionalBlur(inPlace, inPlace, c.radius);
        EXPECT_EQ(pixelsOf(inPlace), c.expected) << "in place, radius " << c.radius;
    }
}

TEST(Blurs, FractionalBlurLeavesTheRestOfALargerDestination)
{
    const SxImageAlphaByte source = noiseImage(8, 6, 2);
    for (float radius : { 0.5f, 2.7f, 4.0f })
    {
        SxImageAlphaByte destination(11, 9);
        // 77 marks the pixels to the right of and below the source; no step of the blur, mixing
        // included, may write there.
        std::fill(destination.data, destination.data + 11 * 9, 77);
        fractionalBlur(source, destination, radius);
        SxImageAlphaByte alone(8, 6);
        fractionalBlur(source, alone, radius);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(destination.getRow(y)[x], x < 8 && y < 6 ? alone.getRow(y)[x] : 77)
                    << "radius " << radius << " at " << x << "," << y;
    }
}

TEST(Blurs, BandsOnTheRenderWorkersGiveTheSameBytes)
{
    // Large enough for the rows to be shared out in several bands.
    const SxImageAlphaByte image = noiseImage(400, 170, 5);
    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        // The destructor sets the count back when the scope ends, which in the loops below is
        // after each pass.
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };
    for (const int r : { 2, 7 })
    {
        const ThreadCountScope threads(8);
        SxImageAlphaByte out(400, 170);
        integerBlur(image, out, static_cast<float>(r));
        // Compared with the direct mean and not with a single-threaded run, so an error common to
        // all thread counts would show too.
        EXPECT_EQ(pixelsOf(out), directMean(image, r)) << "radius " << r;
    }
    for (const float radius : { 1.6f, 2.0f, 9.3f, 60.0f, 5000.0f })
    {
        std::vector<uint8_t> alone;
        // 1 has to come first: its result fills alone and is what the runs with 3 and 8 threads
        // are compared with.
        for (const int count : { 1, 3, 8 })
        {
            const ThreadCountScope threads(count);
            SxImageAlphaByte out(400, 170);
            fractionalBlur(image, out, radius);
            SxImageAlphaByte inPlace(image);
            fractionalBlur(inPlace, inPlace, radius);
            EXPECT_EQ(pixelsOf(inPlace), pixelsOf(out)) << "radius " << radius << ", " << count << " threads";
            if (alone.empty())
                alone = pixelsOf(out);
            EXPECT_EQ(pixelsOf(out), alone) << "radius " << radius << ", " << count << " threads";
        }
    }
}

TEST(Blurs, ABlurWithinARegionGivesTheWholeBlursValuesThereAndKeepsTheRest)
{
    // Regions in the middle, on each edge, in corners, the whole map and beyond it, a single pixel.
    const PixelRegion regions[] = { { 20, 15, 40, 30 }, { 0, 0, 9, 7 },   { 50, 40, 62, 46 }, { 0, 20, 62, 24 },
                                    { 30, 0, 33, 46 },  { 0, 0, 62, 46 }, { -5, 30, 8, 60 },  { 31, 23, 31, 23 } };
    // 63 x 47, so column 62 and row 46 are the last ones; the bounds of a region are inclusive.
    const SxImageAlphaByte image = noiseImage(63, 47, 5);
    for (const int threads : { 1, 3, 8 })
    {
        RenderWorkers::setThreadCount(threads);
        for (const float radius : { 0.6f, 1.0f, 2.0f, 2.4f, 3.0f, 5.7f, 12.0f, 80.0f })
        {
            SxImageAlphaByte whole(image);
            fractionalBlur(image, whole, radius);
            for (const PixelRegion& region : regions)
            {
                SxImageAlphaByte part(image);
                // The windows of pixels near the region's border reach past it, so the blur has to
                // read the original values outside the region while leaving them unwritten.
                fractionalBlurWithin(part, radius, region);
                for (int y = 0; y < image.height; ++y)
                    for (int x = 0; x < image.width; ++x)
                    {
                        const bool inside = x >= region.firstColumn && x <= region.lastColumn && y >= region.firstRow &&
                                            y <= region.lastRow;
                        ASSERT_EQ(part.getRow(y)[x], (inside ? whole : image).getRow(y)[x])
                            << threads << " threads, radius " << radius << ", region from " << region.firstColumn << ","
                            << region.firstRow << ", pixel " << x << "," << y;
                    }
            }
        }
    }
    RenderWorkers::setThreadCount(0);
}

TEST(Blurs, RaisedCosineOfACoverageMapEqualsBlurringItsHeights)
{
    // Windows taller than the map, a destination smaller or larger than the coverage, radius 0.
    const struct
    {
        int width, height, destinationWidth, destinationHeight;
        float radius;
    } cases[] = { { 37, 29, 37, 29, 3.0f }, { 37, 29, 37, 29, 11.6f }, { 20, 6, 20, 6, 8.0f },
                  { 9, 40, 9, 40, 25.0f }, { 30, 30, 22, 35, 4.0f },  { 25, 18, 31, 12, 2.0f },
                  { 16, 16, 16, 16, 0.3f } };
    for (const auto& c : cases)
    {
        SxImageAlphaByte coverage(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                coverage.getRow(y)[x] = static_cast<uint8_t>((x * 37 + y * 91 + x * y) % 256);
        SxImageAlphaFloat heights(c.width, c.height);
        heights.copyFromAlpha(coverage);
        SxImageAlphaFloat expected(c.destinationWidth, c.destinationHeight), blurred(expected);
        // Heights made from coverage are not negative, so -1 shows which pixels were not written;
        // comparing whole buffers then also checks that both overloads leave the same part alone.
        std::fill(expected.data, expected.data + expected.valueCount(), -1.0f);
        std::fill(blurred.data, blurred.data + blurred.valueCount(), -1.0f);
        raisedCosineBlur(heights, expected, c.radius);
        raisedCosineBlur(coverage, blurred, c.radius);
        // The floats are compared for exact equality: the coverage overload has to give the same
        // values, not just come close.
        EXPECT_EQ(std::vector<float>(blurred.data, blurred.data + blurred.valueCount()),
                  std::vector<float>(expected.data, expected.data + expected.valueCount()))
            << c.width << " x " << c.height << " into " << c.destinationWidth << " x " << c.destinationHeight
            << ", radius " << c.radius;
    }
}

TEST(Blurs, RadiiBeyondAnyWindowGiveTheWholeMapsMeanAndNoRadiusIsRefusedWithACrash)
{
    // A stored setting can make a radius of any size: every window then holds the whole map.
    constexpr int width = 9, height = 7;
    SxImageAlphaByte coverage(width, height);
    double sum = 0.0;
    for (int i = 0; i < width * height; ++i)
    {
        coverage.data[i] = static_cast<uint8_t>((i * 53) % 256);
        sum += coverage.data[i];
    }
    const double mean = sum / (width * height);
    SxImageAlphaFloat heights(width, height);
    heights.copyFromAlpha(coverage);

    // 3.0e38 and INFINITY do not fit an int, and converting them is undefined in C++, so the blurs
    // have to limit the radius first.
    for (const float radius : { 1.0e6f, 3.0e38f, INFINITY })
    {
        SCOPED_TRACE(radius);
        SxImageAlphaFloat fromHeights(width, height), fromCoverage(width, height);
        raisedCosineBlur(heights, fromHeights, radius);
        raisedCosineBlur(coverage, fromCoverage, radius);
        for (int i = 0; i < width * height; ++i)
        {
            // With offsets of at most 8 pixels against such a radius, every cosine weight is
            // practically 1, which leaves the plain mean. Dividing by 255 matches the heights that
            // copyFromAlpha makes.
            EXPECT_NEAR(fromHeights.data[i], mean / 255.0, 1e-4) << i;
            EXPECT_EQ(fromCoverage.data[i], fromHeights.data[i]) << i;
        }
        // The list deduces one type, so both functions must keep the same signature and neither
        // may be overloaded.
        for (const auto blur : { integerBlur, fractionalBlur })
        {
            SxImageAlphaByte out(width, height);
            blur(coverage, out, radius);
            // Cutting off the fraction loses less than 1, hence the strict bound.
            EXPECT_TRUE(std::all_of(out.data, out.data + width * height,
                                    [&](uint8_t v) { return std::abs(v - mean) < 1.0; }));
        }
    }

    // Not a number blurs nothing.
    SxImageAlphaFloat copied(width, height);
    raisedCosineBlur(coverage, copied, NAN);
    for (int i = 0; i < width * height; ++i)
        EXPECT_EQ(copied.data[i], heights.data[i]) << i;
}
