/*
 * Checks a median filter on byte images against a slow, direct calculation of the same median.
 * Seeded random pixels go through the raw buffer functions or the image wrappers, and the results
 * must match the reference byte for byte. Further tests use small or drawn pictures whose medians
 * can be counted by hand, and pin how a radius is limited by the image size.
 */
#include "MedianFilter.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    using Pixels = std::vector<uint8_t>;

    // The median of the (2r + 1)^2 window with edges repeated, taken the slow way.
    Pixels referenceMedian(const Pixels& source, int width, int height, int channels, int r)
    {
        Pixels out(source.size());
        std::vector<uint8_t> window;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                {
                    window.clear();
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx)
                        {
                            const int sx = std::clamp(x + dx, 0, width - 1);
                            const int sy = std::clamp(y + dy, 0, height - 1);
                            window.push_back(source[(size_t(sy) * width + sx) * channels + c]);
                        }
                    // Clamping keeps the window at (2r + 1)^2 values even in a corner. That number
                    // is odd, so index size / 2 is the exact middle: for r = 1, index 4 of 9.
                    std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                    out[(size_t(y) * width + x) * channels + c] = window[window.size() / 2];
                }
        return out;
    }

    // Rows are packed without padding, so both strides are width * channels. The radius is passed
    // on as given, which leaves it to the filter to reduce one that is too large.
    Pixels filtered(const Pixels& source, int width, int height, int channels, int r)
    {
        Pixels out(source.size(), 0);
        medianFilterStripes(source.data(), out.data(), width, height, width * channels, width * channels, r, channels);
        return out;
    }

    Pixels randomPixels(size_t count, unsigned seed, int levels = 256)
    {
        std::mt19937 random(seed);
        Pixels pixels(count);
        // The step spreads the levels over the byte range: 4 levels give 0, 85, 170 and 255, and 3
        // give 0, 127 and 254. levels must be at least 2, or the step divides by zero. The same
        // seed gives the same pixels, so a failure can be repeated.
        for (auto& p : pixels)
            p = uint8_t(random() % levels * (255 / (levels - 1)));
        return pixels;
    }

    SxImageAlphaByte alphaImage(const Pixels& pixels, int width, int height)
    {
        SxImageAlphaByte image(width, height);
        std::copy(pixels.begin(), pixels.end(), image.data);
        return image;
    }

    Pixels pixelsOf(const SxImageAlphaByte& image)
    {
        return Pixels(image.data, image.data + size_t(image.width) * image.height);
    }
} // namespace

TEST(MedianFilter, MatchesTheWindowMedianForEverySizeAndRadius)
{
    struct Case
    {
        int width, height, channels, radius;
        int levels; // distinct grey levels: few levels make many ties
    };
    const Case cases[] = {
        { 3, 3, 1, 1, 256 },   { 7, 5, 1, 2, 256 },    { 40, 31, 1, 3, 256 },   { 40, 31, 1, 15, 4 },
        { 523, 9, 1, 4, 256 }, { 1000, 12, 1, 5, 2 },  { 990, 25, 1, 12, 256 }, { 700, 23, 1, 11, 3 },
        { 64, 48, 4, 2, 256 }, { 600, 11, 4, 5, 256 }, { 15, 600, 1, 7, 256 },  { 1, 9, 1, 3, 256 },
    };
    unsigned seed = 1;
    for (const Case& c : cases)
    {
        const Pixels source = randomPixels(size_t(c.width) * c.height * c.channels, seed++, c.levels);
        // The reference takes its radius literally, so it has to be given the one the filter will
        // really use: in the image 1 pixel wide, a radius of 3 becomes 0.
        const int r = supportedMedianRadius(c.width, c.height, c.radius);
        EXPECT_EQ(filtered(source, c.width, c.height, c.channels, c.radius),
                  referenceMedian(source, c.width, c.height, c.channels, r))
            << c.width << "x" << c.height << "x" << c.channels << " r " << c.radius;
    }
}

TEST(MedianFilter, ThreeByThreeExample)
{
    const Pixels source = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    const Pixels out = filtered(source, 3, 3, 1, 1);
    EXPECT_EQ(out[4], 4);
    // Sorted, these are 0, 0, 0, 0, 1, 1, 3, 3, 4, and the fifth of the nine is 1.
    EXPECT_EQ(out[0], 1); // window 0, 0, 1, 0, 0, 1, 3, 3, 4
}

TEST(MedianFilter, StripesGiveTheSameResultAsOneStripe)
{
    const int width = 1000, height = 30, r = 5;
    const Pixels source = randomPixels(size_t(width) * height, 77);
    Pixels oneStripe(source.size(), 0);
    medianFilterStripe(source.data(), oneStripe.data(), width, height, width, width, r, 1, true, true);
    EXPECT_EQ(filtered(source, width, height, 1, r), oneStripe);
}

TEST(MedianFilter, KeepsShapesAndRemovesSpecks)
{
    const int width = 40, height = 40;
    Pixels source(size_t(width) * height, 0);
    source[5 * width + 30] = 255; // isolated speck
    for (int y = 10; y < 25; ++y)
        for (int x = 8; x < 23; ++x)
            source[size_t(y) * width + x] = 255;
    for (int r : { 1, 3, 7 })
    {
        const Pixels out = filtered(source, width, height, 1, r);
        EXPECT_EQ(out[5 * width + 30], 0) << r;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 0 || v == 255; })) << r;
        const auto at = [&](int x, int y) { return out[size_t(y) * width + x]; };
        // With r = 7 the window at (8, 17) covers 8 columns of the square over all its 15 rows,
        // 120 of 225 values, so 255 wins. At (7, 17) it covers 7 columns, 105 values, and 0 wins.
        EXPECT_EQ(at(8, 17), 255) << r; // the middle of each side stays where it was
        EXPECT_EQ(at(7, 17), 0) << r;
        EXPECT_EQ(at(15, 10), 255) << r;
        EXPECT_EQ(at(15, 9), 0) << r;
        EXPECT_EQ(at(22, 17), 255) << r;
        EXPECT_EQ(at(23, 17), 0) << r;
        // The corner's window holds 4 set values of 9 at r = 1 and 64 of 225 at r = 7, less than
        // half in both cases.
        EXPECT_EQ(at(8, 10), 0) << r; // corners are cut off
    }

    const Pixels constant(size_t(width) * height, 93);
    EXPECT_EQ(filtered(constant, width, height, 1, 6), constant);
}

TEST(MedianFilter, RadiusIsKeptWithinWhatTheImageSupports)
{
    struct Case
    {
        int width, height, radius, used;
    };
    // The window has to fit the shorter side: 20 pixels allow 2 * 9 + 1 = 19, while a radius of 10
    // would need 21. Even where the side allows more, the radius stops at 239, and a negative one
    // counts as 0.
    const Case cases[] = {
        { 100, 100, 0, 0 },   { 100, 100, -4, 0 },      { 100, 100, 7, 7 }, { 10000, 20, 48, 9 },
        { 20, 10000, 48, 9 }, { 2000, 2000, 300, 239 }, { 1, 500, 3, 0 },   { 5, 5, 2, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(supportedMedianRadius(c.width, c.height, c.radius), c.used) << c.width << "x" << c.height;

    // A long, thin mask with a radius far beyond its height reads only its own pixels.
    const int width = 10000, height = 20;
    const Pixels source = randomPixels(size_t(width) * height, 5, 2);
    EXPECT_EQ(filtered(source, width, height, 1, 48), filtered(source, width, height, 1, 9));

    const Pixels small = randomPixels(64, 6);
    EXPECT_EQ(filtered(small, 8, 8, 1, 0), small);
}

TEST(MedianFilter, InPlaceEqualsSeparateImages)
{
    const int width = 530, height = 37;
    const Pixels pixels = randomPixels(size_t(width) * height, 9);
    SxImageAlphaByte source = alphaImage(pixels, width, height);
    SxImageAlphaByte separate(width, height);
    medianFilterAlpha(source, separate, 4);
    // Has to come second, because it overwrites the source that the call above reads.
    medianFilterAlpha(source, source, 4);
    EXPECT_EQ(pixelsOf(source), pixelsOf(separate));
    EXPECT_EQ(pixelsOf(separate), referenceMedian(pixels, width, height, 1, 4));
}

TEST(MedianFilter, RgbaChannelsAreFilteredOnTheirOwn)
{
    const int width = 9, height = 9;
    SxImageRgbaBytes image(width, height);
    const Pixels pixels = randomPixels(size_t(width) * height * 4, 11);
    std::copy(pixels.begin(), pixels.end(), image.data);
    // Filters in place, so the expected result is worked out from pixels, which still holds the
    // input.
    medianFilterRgba(image, image, 2);
    EXPECT_EQ(Pixels(image.data, image.data + pixels.size()), referenceMedian(pixels, width, height, 4, 2));
}
