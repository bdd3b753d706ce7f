/*
 * Tests an oil paint filter and the spot functions of a halftone screen. The filter sorts the
 * pixels under a brush into 256 bins, then mixes the mean colours of the bins, weighted by how
 * full each is compared with the fullest one. The tests go from whole images to the mixing of one
 * pixel and to the integer power helper behind the weights.
 */
#include "OilPaint.h"
#include "HalftoneSpots.h"

#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
    SxImageAlphaByte solidBrush(int side, uint8_t value)
    {
        SxImageAlphaByte brush(side, side);
        std::memset(brush.data, value, static_cast<size_t>(side) * side);
        return brush;
    }
} // namespace

TEST(OilPaint, UniformImageStaysUniform)
{
    // The sizes run from no extent at all to a window much larger than the 13 x 9 image, so the
    // edge handling is exercised at each pixel.
    for (float size : { 0.0f, 1.0f, 4.0f, 7.5f, 40.0f })
    {
        SxImageRgbaBytes image(13, 9);
        image.fill(packColor(90, 10, 200, 77));
        oilPaint(image, solidBrush(5, 255), size);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.getPixel(x, y), packColor(90, 10, 200, 77)) << size << " at " << x << "," << y;
    }
}

TEST(OilPaint, DominantColourWinsAndAlphaIsKept)
{
    // A 3 x 3 window (size 2) holds eight reds and one blue: the weights 1 and (1/8)^8
    // leave red; an empty brush gives black.
    SxImageRgbaBytes image(3, 3);
    image.fill(packColor(50, 200, 0, 0));
    image.setPixel(packColor(60, 0, 0, 200), 1, 1);
    // oilPaint works in place, so the first run gets a copy and the second still finds the
    // unpainted image.
    SxImageRgbaBytes painted(3, 3);
    painted.copyFrom(image);
    oilPaint(painted, solidBrush(3, 255), 2.0f);
    EXPECT_EQ(painted.getPixel(1, 1), packColor(60, 200, 0, 0));

    // A brush value of 127 counts as outside the brush. No pixel is gathered, and the colour turns
    // black while the alphas 60 and 50 stay.
    oilPaint(image, solidBrush(3, 127), 2.0f);
    EXPECT_EQ(image.getPixel(1, 1), packColor(60, 0, 0, 0));
    EXPECT_EQ(image.getPixel(0, 2), packColor(50, 0, 0, 0));
}

TEST(OilPaint, PixelMixesBinsByDominance)
{
    int32_t counts[256] = {};
    // Each bin has three consecutive sums for red, green and blue, so bin 10 starts at 30 and bin
    // 200 at 600.
    int32_t sums[768] = {};
    counts[10] = 4; // mean 100, 40, 20
    sums[30] = 400;
    sums[31] = 160;
    sums[32] = 80;
    counts[200] = 2; // mean 250, 250, 250; weight (1/2)^8
    sums[600] = sums[601] = sums[602] = 500;
    uint8_t r, g, b;
    oilPaintPixel(counts, sums, 8.0f, &r, &g, &b);
    const float w = 1.0f / 256.0f;
    EXPECT_EQ(r, static_cast<int>((100.0f + w * 250.0f) / (1.0f + w)));
    // This is about 40.82 and must come out as 40, which shows that the mix is truncated and not
    // rounded.
    EXPECT_EQ(g, static_cast<int>((40.0f + w * 250.0f) / (1.0f + w)));
    // A fractional exponent goes through the power.
    oilPaintPixel(counts, sums, 1.5f, &r, &g, &b);
    const float v = std::pow(0.5f, 1.5f);
    EXPECT_EQ(b, static_cast<int>((20.0f + v * 250.0f) / (1.0f + v)));
}

TEST(OilPaint, PowIntBySquaring)
{
    // Exponent 0 gives 1 even for base 0, and an odd exponent keeps the sign of a negative base.
    const struct
    {
        float x;
        int n;
        float expected;
    } cases[] = { { 3.0f, 0, 1.0f },   { 0.0f, 0, 1.0f }, { 3.0f, 5, 243.0f },  { 0.5f, 8, 1.0f / 256.0f },
                  { -2.0f, 3, -8.0f }, { 1.5f, 1, 1.5f }, { 2.0f, 10, 1024.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(powInt(c.x, c.n), c.expected) << c.x << "^" << c.n;
}

TEST(HalftoneSpots, FunctionsAndTable)
{
    // spotEuclideanDot is 1 - (x * x + y * y), so (0.5, 0.25) gives 1 - 0.3125. spotPsDiamond
    // agrees with that near the centre: (0.25, 0.25) gives 1 - 0.125 = 0.875.
    const struct
    {
        double (*function)(double, double);
        double x, y, expected;
    } cases[] = {
        { spotRound, 0.0, 0.0, 1.0 },         { spotLine, 0.3, -0.5, 0.5 },
        { spotDiamond, 1.0, 0.0, 0.5 },       { spotDiamond, 1.0, 0.5, 0.25 * (2 * 2.25 - 4 * 0.25) },
        { spotEuclideanDot, 1.0, 1.0, -1.0 }, { spotEuclideanDot, 0.5, 0.25, 1.0 - 0.3125 },
        { spotPsDiamond, 0.5, 0.5, 0.12 },    { spotPsDiamond, 0.25, 0.25, 0.875 },
        { spotPsDiamond, -1.0, -1.0, -1.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.function(c.x, c.y), c.expected, 1e-12) << c.x << "," << c.y;

    const char* names[] = { "Round", "Line", "Diamond", "PS Square (Euclidean Dot)", "PS Diamond" };
    // The order of the table is part of the contract, and names needs an entry for each of its
    // rows or this loop reads past the end.
    for (int i = 0; i < halftoneSpotCount; ++i)
        EXPECT_EQ(std::string(halftoneSpotTable[i].name), names[i]);
    EXPECT_EQ(halftoneSpotTable[2].function, &spotDiamond);
    EXPECT_EQ(halftoneSpotTable[2].flag, 1);
    EXPECT_DOUBLE_EQ(halftoneSpotTable[0].numbers[0], 0.22);
}
