/*
 * Checks the two point-list operations on small hand-worked lists: decimatePointList thins a list
 * in place, while smoothPointList writes resampled points to a second list and leaves its input
 * alone. Both have to keep the first and last points, and unusable spacings must still give a
 * bounded result.
 */
#include "PointList.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PointList, DecimateKeepsFirstSpacedAndLastPoints)
{
    struct Case
    {
        PointList list;
        float spacing;
        PointList expected;
    };
    // In the second case, with spacing 5, 3 is too near 0, 6 is kept, 10 is just 4 past 6 and is
    // dropped, and 12 stays because it is last.
    const Case cases[] = {
        { { { 0, 0 }, { 20, 0 } }, 10.0f, { { 0, 0 }, { 20, 0 } } },
        { { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 10, 0 }, { 12, 0 } }, 5.0f, { { 0, 0 }, { 6, 0 }, { 12, 0 } } },
        { { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 11, 0 } }, 5.0f, { { 0, 0 }, { 6, 0 }, { 11, 0 } } },
        { { { 0, 0 }, { 1, 0 } }, 5.0f, { { 0, 0 }, { 1, 0 } } },
        { { { 4, 4 } }, 5.0f, { { 4, 4 } } },
        { {}, 5.0f, {} },
    };
    for (const Case& c : cases)
    {
        PointList list = c.list;
        decimatePointList(list, c.spacing);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(PointList, SmoothResamplesAtTheSpacing)
{
    PointList list { { 0, 0 }, { 25, 0 }, { 25, 10 } };
    PointList out;
    smoothPointList(list, 10.0f, out);
    // 25 / 10 gives 2.5 steps of 10: points at 10 and 20. From (20, 0) the last
    // stretch is 1.118 spacings long; its one step of (q - s) / 1.118 stops
    // short of (25, 10), and the list's last point follows.
    const PointList expected { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 24.47214f, 8.944272f }, { 25, 10 } };
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(list, (PointList { { 0, 0 }, { 25, 0 }, { 25, 10 } }));
}

TEST(PointList, SmoothStaysBoundedForUnusableSpacing)
{
    for (const float spacing : { 0.0f, -3.0f, 1e-30f, std::nanf("") })
    {
        PointList list { { 0, 0 }, { 30000, 30000 } };
        PointList out;
        smoothPointList(list, spacing, out);
        EXPECT_GE(out.size(), 2u) << spacing;
        // The list has one stretch, so its steps are capped once; the 2 leaves room for the first
        // and last points.
        EXPECT_LE(out.size(), static_cast<size_t>(maxStepsPerStretch) + 2) << spacing;
        EXPECT_EQ(out.back(), juce::Point<float>(30000, 30000)) << spacing;
    }
}
