/*
 * Checks a box type made of four float edges: growing, clipping, expanding, hit tests, fitting one
 * box to another, and conversion to rectangles. Two different boxes count as empty, an inverted
 * one used as the starting value for unions and the all-zero one, and several tests pin down where
 * they part ways. Sizes follow two conventions: fitInside uses right minus left, while fitAround
 * and the rectangle conversions add one because both edges belong to the box.
 */
#include "SxBounds.h"
#include "FloatToInt.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    const SxBounds zeroBox(0.0f, 0.0f, 0.0f, 0.0f);

    void expectBox(const SxBounds& actual, const SxBounds& expected)
    {
        EXPECT_FLOAT_EQ(actual.left, expected.left);
        EXPECT_FLOAT_EQ(actual.top, expected.top);
        EXPECT_FLOAT_EQ(actual.right, expected.right);
        EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
    }
} // namespace

TEST(SxBounds, EmptyValueAndAllZeroBoxAreEmptyButOnlyTheEmptyValueRestartsUnions)
{
    // The default edges are inverted, so the minimum and maximum taken with the first point simply
    // become that point. The all-zero box has no such property: (0, 0) stays in the union as a
    // corner. Begin a union from a default box, not from zeros.
    const SxBounds empty;
    EXPECT_EQ(empty, SxBounds(50000.0f, 50000.0f, -50000.0f, -50000.0f));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(zeroBox.isEmpty());
    // Emptiness is not a test for zero area: a box of no height but width 1 is not empty.
    EXPECT_FALSE(SxBounds(0.0f, 0.0f, 1.0f, 0.0f).isEmpty());
    EXPECT_FALSE(zeroBox.contains({ 0.0f, 0.0f }));
    EXPECT_FALSE(empty.contains({ 0.0f, 0.0f }));

    SxBounds fromZero = zeroBox;
    fromZero.addPoint({ 5.0f, 5.0f });
    expectBox(fromZero, { 0.0f, 0.0f, 5.0f, 5.0f });

    SxBounds fromEmpty;
    fromEmpty.addPoint({ 5.0f, 5.0f });
    expectBox(fromEmpty, { 5.0f, 5.0f, 5.0f, 5.0f });
    fromEmpty.addPoint({ -2.0f, 9.0f });
    expectBox(fromEmpty, { -2.0f, 5.0f, 5.0f, 9.0f });

    SxBounds united;
    united.addBounds({ 1.0f, 2.0f, 3.0f, 4.0f });
    expectBox(united, { 1.0f, 2.0f, 3.0f, 4.0f });
    united.addBounds({ -1.0f, 3.0f, 2.0f, 10.0f });
    expectBox(united, { -1.0f, 2.0f, 3.0f, 10.0f });

    SxBounds zeroUnited = zeroBox;
    zeroUnited.addBounds({ 4.0f, 4.0f, 6.0f, 6.0f });
    expectBox(zeroUnited, { 0.0f, 0.0f, 6.0f, 6.0f });
}

TEST(SxBounds, ContainsIncludesEveryEdge)
{
    const SxBounds box(0.0f, 0.0f, 9.0f, 9.0f);
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = { { 0.0f, 0.0f, true },
                           { 9.0f, 9.0f, true },
                           { 4.5f, 9.0f, true },
                           { 9.01f, 5.0f, false },
                           { 5.0f, -0.01f, false } };
    for (const Case& c : cases)
        EXPECT_EQ(box.contains({ c.x, c.y }), c.inside) << c.x << "," << c.y;
}

TEST(SxBounds, ClipToLimitsEdgesAndFillsAnEmptyBox)
{
    // Edges are inclusive, so this stands for 100 by 100 pixels.
    const SxBounds image(0.0f, 0.0f, 99.0f, 99.0f);
    struct Case
    {
        SxBounds box, expected;
    };
    // Clipping an empty box yields the whole image, so a caller that means "nothing" has to test
    // isEmpty before clipping. In the last row 150 and 200 both become 99, while -30 and -10 both
    // become 0, leaving a single point at the corner and not an empty box.
    const Case cases[] = {
        { SxBounds(), image },
        { zeroBox, image },
        { { -10.0f, -10.0f, 50.0f, 200.0f }, { 0.0f, 0.0f, 50.0f, 99.0f } },
        { { 10.0f, 20.0f, 30.0f, 40.0f }, { 10.0f, 20.0f, 30.0f, 40.0f } },
        // Wholly outside: every edge is pinned to the nearest side of the image.
        { { 150.0f, -30.0f, 200.0f, -10.0f }, { 99.0f, 0.0f, 99.0f, 0.0f } },
    };
    for (const Case& c : cases)
    {
        SxBounds box = c.box;
        box.clipTo(image);
        expectBox(box, c.expected);
    }
}

TEST(SxBounds, ExpandLeavesEmptyBoxesAlone)
{
    SxBounds box(1.0f, 2.0f, 3.0f, 4.0f);
    box.expand(2.0f);
    expectBox(box, { -1.0f, 0.0f, 5.0f, 6.0f });

    // Growing by 2 would turn the default edges into 49998 and -49998, which no longer equal the
    // empty value, and would turn the zero box into a real one from -2 to 2.
    SxBounds empty;
    empty.expand(2.0f);
    EXPECT_TRUE(empty.isEmptyValue());
    SxBounds zero = zeroBox;
    zero.expand(2.0f);
    expectBox(zero, zeroBox);
}

TEST(SxBounds, IntersectsComparesTruncatedEdges)
{
    const SxBounds box(0.0f, 0.0f, 9.0f, 9.0f);
    struct Case
    {
        SxBounds other;
        bool expected;
    };
    const Case cases[] = {
        { { 9.5f, 0.0f, 20.0f, 9.0f }, true }, // 9.5 truncates to 9, touching the right edge
        { { 10.0f, 0.0f, 20.0f, 9.0f }, false },
        { { 2.0f, 2.0f, 3.0f, 3.0f }, true },     // inside
        { { -5.0f, -5.0f, 50.0f, 50.0f }, true }, // around
        { { 0.0f, 9.9f, 9.0f, 20.0f }, true },
        { { 0.0f, 10.0f, 9.0f, 20.0f }, false },
        { { 5.0f, 5.0f, 2.0f, 8.0f }, false }, // inverted
        { SxBounds(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.intersects(c.other), c.expected)
            << c.other.left << "," << c.other.top << "," << c.other.right << "," << c.other.bottom;

    // The all-zero box reports no overlap although it shares the point (0, 0) with the other box.
    // Empty and inverted boxes give false on either side of the call.
    EXPECT_FALSE(zeroBox.intersects(box));
    EXPECT_FALSE(SxBounds(5.0f, 0.0f, 1.0f, 9.0f).intersects(box));
}

TEST(SxBounds, FitInsideKeepsAspectInWholeNumbers)
{
    struct Case
    {
        SxBounds box, other, expected;
    };
    // Third row: the other box is 1400 wide, so the height is 1400 * 2999 / 3999 = 1049.9, cut to
    // 1049. The top is (1400 - 1049) / 2 = 175.5, cut to 175, and the bottom is 175 + 1049 = 1224.
    // In the last row a height of 0.5 counts as zero, so the box is left alone.
    const Case cases[] = {
        { { 0.0f, 0.0f, 200.0f, 100.0f }, { 0.0f, 0.0f, 100.0f, 100.0f }, { 0.0f, 25.0f, 100.0f, 75.0f } },
        { { 0.0f, 0.0f, 100.0f, 200.0f }, { 0.0f, 0.0f, 100.0f, 100.0f }, { 25.0f, 0.0f, 75.0f, 100.0f } },
        // The other box's origin is ignored: the result is in its own coordinates.
        { { 0.0f, 0.0f, 3999.0f, 2999.0f }, { 10.0f, 10.0f, 1410.0f, 1410.0f }, { 0.0f, 175.0f, 1400.0f, 1224.0f } },
        // Enlarges too.
        { { 0.0f, 0.0f, 599.0f, 399.0f }, { 0.0f, 0.0f, 1400.0f, 1400.0f }, { 0.0f, 234.0f, 1400.0f, 1166.0f } },
        // Zero width or height changes nothing.
        { { 5.0f, 5.0f, 5.0f, 50.0f }, { 0.0f, 0.0f, 100.0f, 100.0f }, { 5.0f, 5.0f, 5.0f, 50.0f } },
        { { 5.0f, 5.0f, 50.0f, 5.5f }, { 0.0f, 0.0f, 100.0f, 100.0f }, { 5.0f, 5.0f, 50.0f, 5.5f } },
    };
    for (const Case& c : cases)
    {
        SxBounds box = c.box;
        box.fitInside(c.other);
        expectBox(box, c.expected);
    }
}

TEST(SxBounds, FitAroundCoversTheOtherBoxCentred)
{
    struct Case
    {
        SxBounds box, other, expected;
    };
    // First row: the inclusive sizes are 200 by 100 and 100 by 100, so no scaling is needed; the
    // left edge is (100 - 200) / 2 = -50 and the right is -50 + 200 - 1 = 149. The third row
    // scales 50 by 50 up to 200 by 200 and, unlike fitInside, keeps the other box's origin: the
    // top is 20 + (100 - 200) / 2 = -30.
    const Case cases[] = {
        { { 0.0f, 0.0f, 199.0f, 99.0f }, { 0.0f, 0.0f, 99.0f, 99.0f }, { -50.0f, 0.0f, 149.0f, 99.0f } },
        { { 0.0f, 0.0f, 99.0f, 199.0f }, { 0.0f, 0.0f, 99.0f, 99.0f }, { 0.0f, -50.0f, 99.0f, 149.0f } },
        { { 0.0f, 0.0f, 49.0f, 49.0f }, { 10.0f, 20.0f, 209.0f, 119.0f }, { 10.0f, -30.0f, 209.0f, 169.0f } },
        // A box of zero inclusive size changes nothing.
        { { 5.0f, 5.0f, 4.0f, 50.0f }, { 0.0f, 0.0f, 99.0f, 99.0f }, { 5.0f, 5.0f, 4.0f, 50.0f } },
    };
    for (const Case& c : cases)
    {
        SxBounds box = c.box;
        box.fitAround(c.other);
        expectBox(box, c.expected);
    }
}

TEST(SxBounds, RectanglesUseInclusiveTruncatedSizes)
{
    const SxBounds box(10.7f, 5.2f, 20.1f, 15.9f);
    // The width comes from the float difference, 20.1 - 10.7 + 1 = 10.4, cut to 10. Truncating the
    // edges first would give 20 - 10 + 1 = 11. The float rectangle keeps the fractional origin but
    // has the same whole-number size.
    EXPECT_EQ(box.toIntRectangle(), juce::Rectangle<int>(10, 5, 10, 11));
    EXPECT_EQ(box.toRectangle(), juce::Rectangle<float>(10.7f, 5.2f, 10.0f, 11.0f));
    EXPECT_EQ(box.getWidth(), 10);
    EXPECT_EQ(box.getHeight(), 11);
}

TEST(SxBounds, NonFiniteEdgesTruncateToDefinedIntegers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        double value;
        int expected;
    };
    // A plain C++ cast of NaN or of a value out of range to int is undefined, so these results
    // have to come from explicit handling: NaN gives 0 and large values stop at the int limits.
    const Case cases[] = { { nan, 0 },         { inf, INT_MAX }, { -inf, INT_MIN }, { 1e30, INT_MAX },
                           { -1e30, INT_MIN }, { -2.7, -2 },     { 2.7, 2 } };
    for (const Case& c : cases)
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;

    // Infinity minus NaN is NaN, so the width becomes 0, while the height of 1e30 stops at
    // INT_MAX.
    EXPECT_EQ(SxBounds(nan, 0.0f, inf, 1e30f).toIntRectangle(), juce::Rectangle<int>(0, 0, 0, INT_MAX));
}
