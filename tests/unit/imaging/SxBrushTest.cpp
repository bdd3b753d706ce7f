/*
 * Checks how a brush turns diameter, softness, opacity and an optional shape into a byte mask, and
 * how it hands out scaled copies of that mask. Most tests call buildDab and then read the mask at
 * scale 1; the last follows the scaled copy through changes of size and a rebuild. Distances run
 * from the integer pixel position to half the mask size, which leaves small masks lopsided.
 */
#include "SxBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    uint8_t at(const SxImageAlphaByte& image, int x, int y)
    {
        return image.getRow(y)[x];
    }

    // The mask belongs to the brush, so the brush has to outlive the pointer, and a pointer taken
    // before another buildDab should not be used after it.
    SxImageAlphaByte* builtDab(SxBrush& brush)
    {
        brush.buildDab();
        return brush.getScaledDab(1.0f);
    }
} // namespace

TEST(SxBrush, HardDabsCoverTheDiscMeasuredFromTheirIntegerPixels)
{
    SxBrush one(1.0f, 0.0f, 1.0f);
    const SxImageAlphaByte& dot = *builtDab(one);
    ASSERT_EQ(dot.width, 1);
    ASSERT_EQ(dot.height, 1);
    EXPECT_EQ(at(dot, 0, 0), 0); // 0.707 from the centre, beyond the radius 0.5

    // The centre is (1, 1) and the radius 1. Only pixel (1, 1) lies inside, since (0, 1) and (1,
    // 0) are exactly 1 away and the edge itself is excluded.
    SxBrush two(2.0f, 0.0f, 1.0f);
    const SxImageAlphaByte& small = *builtDab(two);
    ASSERT_EQ(small.width, 2);
    EXPECT_EQ(at(small, 1, 1), 255);
    EXPECT_EQ(at(small, 0, 0) + at(small, 1, 0) + at(small, 0, 1), 0);

    SxBrush ten(10.0f, 0.0f, 1.0f);
    const SxImageAlphaByte& disc = *builtDab(ten);
    ASSERT_EQ(disc.width, 10);
    ASSERT_EQ(disc.height, 10);
    // With the centre at (5, 5) and radius 5, column and row 0 are at least 5 away and stay empty,
    // while column 9 is only 4 away at row 5 and gets filled.
    int firstColumnAndRow = 0, lastColumnMax = 0;
    for (int i = 0; i < 10; ++i)
    {
        firstColumnAndRow += at(disc, 0, i) + at(disc, i, 0);
        lastColumnMax = std::max<int>(lastColumnMax, at(disc, 9, i));
    }
    EXPECT_EQ(firstColumnAndRow, 0);
    EXPECT_EQ(lastColumnMax, 255);

    SxBrush half(10.0f, 0.0f, 0.5f);
    EXPECT_EQ(at(*builtDab(half), 5, 5), 127);
}

TEST(SxBrush, ASoftEdgeFallsAlongASmoothstepFromTheCentre)
{
    SxBrush soft(20.0f, 1.0f, 1.0f);
    const SxImageAlphaByte& dab = *builtDab(soft);
    EXPECT_EQ(at(dab, 10, 10), 255);
    for (const int d : { 2, 5, 8 })
    {
        // Softness 1 starts the fall at the centre. At d = 5, t is 0.5 and the curve gives 2 *
        // 0.25 = 0.5, so the byte is 127.5 cut to 127.
        const float t = (10.0f - d) / 10.0f;
        EXPECT_EQ(at(dab, 10 + d, 10), static_cast<int>((3.0f - 2.0f * t) * t * t * 255.0f)) << d;
    }
    EXPECT_EQ(at(dab, 0, 10), 0);
}

TEST(SxBrush, AShapeSetsTheAspectAndScalesEveryByteByTheFalloff)
{
    SxRef<SxImageAlphaByte> shape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(100, 50));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            shape->getRow(y)[x] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
    SxBrush brush(20.0f, 0.5f, 0.8f);
    ASSERT_TRUE(brush.setShape(shape.get()));
    const SxImageAlphaByte& dab = *builtDab(brush);
    ASSERT_EQ(dab.width, 20);
    ASSERT_EQ(dab.height, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // Softness 0.5 keeps full strength up to 5 and fades out at 10. Pixel (17, 5) has d =
            // 7 and t = 0.6, so f = 1.8 * 0.36 * 0.8 = 0.518. It samples shape pixel (88, 27),
            // whose byte is 185, and the result is 95. The 49/9 and 99/19 ratios map the last row
            // and column onto the last ones of the shape.
            const float d = std::hypot(x - 10.0f, y - 5.0f);
            const float t = (10.0f - d) / 5.0f;
            const float f = d < 5.0f ? 0.8f : d >= 10.0f ? 0.0f : (3.0f - 2.0f * t) * t * t * 0.8f;
            const uint8_t s = shape->getRow(static_cast<int>(y * 49.0f / 9.0f))[static_cast<int>(x * 99.0f / 19.0f)];
            EXPECT_EQ(at(dab, x, y), static_cast<int>(s * f)) << x << ", " << y;
        }
}

TEST(SxBrush, RefusesAnEmptyShapeAndKeepsSettingsFinite)
{
    // Non-finite settings become 0, not the nearest limit, while the finite opacity 7 is clamped
    // to 1. A diameter of 0 still builds a mask one pixel wide.
    SxBrush brush(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 7.0f);
    SxImageAlphaByte empty(0, 0);
    EXPECT_FALSE(brush.setShape(&empty));
    EXPECT_FALSE(brush.setShape(nullptr));
    EXPECT_EQ(brush.getDiameter(), 0.0f);
    EXPECT_EQ(brush.getSoftness(), 0.0f);
    EXPECT_EQ(brush.getOpacity(), 1.0f);
    const SxImageAlphaByte* dab = builtDab(brush);
    ASSERT_NE(dab, nullptr);
    EXPECT_EQ(dab->width, 1);
}

TEST(SxBrush, ScaledCopiesFollowTheLastSizeAskedFor)
{
    SxBrush brush(10.0f, 0.0f, 1.0f);
    SxImageAlphaByte* dab = brush.getScaledDab(1.0f); // built on first use
    ASSERT_NE(dab, nullptr);
    EXPECT_EQ(dab->width, 10);

    SxImageAlphaByte* half = brush.getScaledDab(0.5f);
    ASSERT_NE(half, dab);
    EXPECT_EQ(half->width, 5);
    EXPECT_EQ(half->height, 5);
    EXPECT_EQ(brush.getScaledDab(0.5f), half);
    EXPECT_EQ(brush.getScaledDab(1.0f), dab);

    // Starting from 99 shows that the sample is really written: a position outside the mask or a
    // NaN coordinate must store 0, not leave the variable alone.
    uint8_t value = 99;
    brush.sampleScaledDab(2.0f, 2.0f, value);
    EXPECT_GT(value, 0);
    for (const juce::Point<float> outside :
         { juce::Point<float>(5.0f, 0.0f), juce::Point<float>(-1.0f, 2.0f), juce::Point<float>(std::nanf(""), 1.0f) })
    {
        value = 99;
        brush.sampleScaledDab(outside.x, outside.y, value);
        EXPECT_EQ(value, 0);
    }

    // A hundredth of 10 pixels would vanish, so each side is held at one pixel or more.
    SxImageAlphaByte* tiny = brush.getScaledDab(0.01f);
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);

    brush.buildDab(); // drops the copy with the old dab
    value = 99;
    brush.sampleScaledDab(0.0f, 0.0f, value);
    EXPECT_EQ(value, 0);
    // A scale that is not finite falls back to the full-size mask.
    EXPECT_EQ(brush.getScaledDab(std::numeric_limits<float>::infinity())->width, 10);
}
