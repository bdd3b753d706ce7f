/*
 * Checks the geometry of a rotated rectangle and of a free quadrilateral against hand-worked
 * numbers. Transforms come from one helper that sets the fields and then refreshes the corners,
 * and the tests refresh again after a resize before they ask for a corner. The corner order 0 top
 * left, 1 bottom left, 2 top right, 3 bottom right runs through the suite: the quadrilateral takes
 * its points in it, and the resize handles 0 to 3 name the corner they drag.
 */
#include "SxTransform.h"
#include "SxQuadMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    // updateCorners() derives the corners and the mapping coefficients from the other fields, so
    // it has to run after centre, size and orientation are set. Orientation is in radians.
    SxTransform makeTransform(float cx, float cy, float w, float h, double orientation = 0.0)
    {
        SxTransform t;
        t.center = { cx, cy };
        t.size = { w, h };
        t.orientation = orientation;
        t.updateCorners();
        return t;
    }

    void expectNear(juce::Point<float> actual, juce::Point<float> expected, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    void expectBox(const SxBounds& actual, const SxBounds& expected)
    {
        EXPECT_FLOAT_EQ(actual.left, expected.left);
        EXPECT_FLOAT_EQ(actual.top, expected.top);
        EXPECT_FLOAT_EQ(actual.right, expected.right);
        EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
    }
} // namespace

TEST(SxTransform, CornersAndBoundsOfAnUprightSquare)
{
    // Each side lies 50 from the centre, at 0 and 100. Bit 1 of the corner index selects the far
    // end of the width and bit 0 the far end of the height.
    const SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    EXPECT_EQ(t.getCorner(0), juce::Point<float>(0.0f, 0.0f));
    EXPECT_EQ(t.getCorner(1), juce::Point<float>(0.0f, 100.0f));
    EXPECT_EQ(t.getCorner(2), juce::Point<float>(100.0f, 0.0f));
    EXPECT_EQ(t.getCorner(3), juce::Point<float>(100.0f, 100.0f));
    expectBox(t.getBounds(), { 0.0f, 0.0f, 99.0f, 99.0f });
}

TEST(SxTransform, PositiveOrientationTurnsCounterClockwiseOnScreen)
{
    // Half the width, 50, now runs along y and half the height, 20, along x. The unequal sides
    // make a swap of the two axes visible.
    const SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 40.0f, pi / 2.0);
    // The width axis points up the screen: C2 lies straight above C0.
    expectNear(t.getCorner(0), { 30.0f, 100.0f });
    expectNear(t.getCorner(2), { 30.0f, 0.0f });
    expectNear(t.getCorner(1), { 70.0f, 100.0f });
    expectNear(t.getCorner(3), { 70.0f, 0.0f });
}

TEST(SxTransform, BoundsTruncateCornersAndStartRightAndBottomAtZero)
{
    struct Case
    {
        SxTransform t;
        SxBounds expected;
    };
    // Right and bottom are the truncated maximum less 1: the first case spans 8 to 13 and 17 to
    // 24, hence 12 and 23. Truncation goes towards zero, so -20.71 in the diamond becomes -20, not
    // -21.
    const Case cases[] = {
        { makeTransform(10.5f, 20.5f, 5.0f, 7.0f), { 8.0f, 17.0f, 12.0f, 23.0f } },
        // Diamond: corners at 50 +- 70.71.
        { makeTransform(50.0f, 50.0f, 100.0f, 100.0f, pi / 4.0), { -20.0f, -20.0f, 119.0f, 119.0f } },
        // Wholly above and left of the origin: right and bottom stay at 0 - 1.
        { makeTransform(-50.0f, -50.0f, 20.0f, 20.0f), { -60.0f, -60.0f, -1.0f, -1.0f } },
    };
    for (const Case& c : cases)
        expectBox(c.t.getBounds(), c.expected);
}

TEST(SxTransform, UnitMapInvertsAtEveryCornerAndOrientation)
{
    const juce::Point<float> unitCorners[4] = { { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f } };
    for (const double orientation : { 0.0, 0.3, pi / 2.0, 2.5, -1.0 })
    {
        const SxTransform t = makeTransform(120.0f, 80.0f, 60.0f, 30.0f, orientation);
        for (int i = 0; i < 4; ++i)
        {
            float x = t.getCorner(i).x;
            float y = t.getCorner(i).y;
            // pointToUnit() overwrites both arguments, so each corner needs its own copies. The
            // result runs from 0 to 1 along the width in x and along the height in y.
            t.pointToUnit(x, y);
            expectNear({ x, y }, unitCorners[i], 1e-4f);
        }
        // For the upright transform, (0.25, 0.75) is the position (90 + 15, 65 + 22.5) = (105,
        // 87.5).
        float u = 0.25f;
        float v = 0.75f;
        t.unitToPoint(u, v);
        t.pointToUnit(u, v);
        expectNear({ u, v }, { 0.25f, 0.75f }, 1e-4f);
    }
}

TEST(SxQuadMap, RectangleCornersGiveTheTransformsCoefficients)
{
    for (const double orientation : { 0.0, 0.3, pi / 2.0, 2.5, -1.0 })
    {
        const SxTransform t = makeTransform(120.0f, 80.0f, 60.0f, 30.0f, orientation);
        // The quadrilateral sees only the four corners and must arrive at the coefficients that
        // updateCorners() gave the transform.
        SxQuadMap quad;
        for (int i = 0; i < 4; ++i)
            quad.points[i] = t.getCorner(i);
        quad.update();
        EXPECT_EQ(quad.origin, t.getCorner(0)) << orientation;
        EXPECT_EQ(quad.shearU, t.shearU) << orientation;
        EXPECT_EQ(quad.warpU, t.warpU) << orientation;
        EXPECT_EQ(quad.warpV, t.warpV) << orientation;
        EXPECT_EQ(quad.warpVThroughDouble, t.warpV) << orientation;
        // The edge is measured in single precision here, in double by the transform.
        EXPECT_FLOAT_EQ(quad.invEdgeLength, t.invEdgeLength) << orientation;
        EXPECT_NEAR(quad.edgeDirX, t.edgeDirX, 1e-6f) << orientation;
        EXPECT_NEAR(quad.edgeDirY, t.edgeDirY, 1e-6f) << orientation;
        EXPECT_FLOAT_EQ(quad.invHeightScale, t.invHeightScale) << orientation;
        // e is the distance of P3 from the line P0->P2 divided by that of P1, here 30 / 30 for
        // every angle.
        EXPECT_NEAR(quad.e, 1.0f, 1e-5f) << "a rectangle's far corner lies one height across";
    }
}

// The coefficients live in the frame of the edge P0->P2: P0 is the origin, the edge is the x axis
// and its length is the unit. With q3 for P3 in that frame, e = q3.y / q1.y, n3 = q3.x - q1.x * e,
// warpU = (n3 - 1) / e and warpV = e - 1 reproduce each row.
TEST(SxQuadMap, FreeQuadrilateralCoefficients)
{
    struct Case
    {
        juce::Point<float> p0, p1, p2, p3;
        juce::Point<float> q1;
        float n3, e, warpU, warpV, invEdgeLength;
    };
    // First row: e = 1 / 0.5 = 2, n3 = 1.5 - 0 * 2 = 1.5, warpU = 0.5 / 2 = 0.25, warpV = 2 - 1 =
    // 1. Third row: e = 0.32 / 0.6 = 8/15 and n3 = 1.76 - 0.8 * 8/15 = 4/3.
    const Case cases[] = {
        // Edge P0->P2 of length 4 along x; P1 in its frame (0, 0.5), P3 (1.5, 1).
        { { 0, 0 }, { 0, 2 }, { 4, 0 }, { 6, 4 }, { 0, 0.5 }, 1.5, 2, 0.25, 1, 0.25 },
        // P1 (0.25, 0.5), P3 (1.25, 0.75): n3 = 1.25 - 0.25 * 1.5, warpU = -0.125 / 1.5.
        { { 0, 0 }, { 1, 2 }, { 4, 0 }, { 5, 3 }, { 0.25, 0.5 }, 0.875, 1.5, -1.0f / 12, 0.5, 0.25 },
        // A slanted edge (3, 4) of length 5 from (1, 1): P1 (1, 6) lies at (0.8, 0.6), P3 (5, 9) at (1.76, 0.32).
        { { 1, 1 }, { 1, 6 }, { 4, 5 }, { 5, 9 }, { 0.8f, 0.6f }, 4.0f / 3, 8.0f / 15, 0.625, -7.0f / 15, 0.2f },
    };
    for (const Case& c : cases)
    {
        SxQuadMap quad;
        quad.points[0] = c.p0;
        quad.points[1] = c.p1;
        quad.points[2] = c.p2;
        quad.points[3] = c.p3;
        quad.update();
        const std::string name = "P1 " + std::to_string(c.p1.x) + "," + std::to_string(c.p1.y);
        EXPECT_FLOAT_EQ(quad.q1.x, c.q1.x) << name;
        EXPECT_FLOAT_EQ(quad.q1.y, c.q1.y) << name;
        EXPECT_FLOAT_EQ(quad.n3, c.n3) << name;
        EXPECT_FLOAT_EQ(quad.e, c.e) << name;
        // q1.y must not be 0, so P1 has to lie off the line through P0 and P2.
        EXPECT_FLOAT_EQ(quad.g, 1.0f / c.q1.y) << name;
        EXPECT_FLOAT_EQ(quad.shearU, -c.q1.x) << name;
        EXPECT_FLOAT_EQ(quad.n3MinusOne, c.n3 - 1.0f) << name;
        EXPECT_FLOAT_EQ(quad.warpU, c.warpU) << name;
        EXPECT_FLOAT_EQ(quad.warpV, c.warpV) << name;
        EXPECT_FLOAT_EQ(quad.warpVThroughDouble, c.warpV) << name;
        EXPECT_EQ(quad.origin, c.p0) << name;
        EXPECT_FLOAT_EQ(quad.invEdgeLength, c.invEdgeLength) << name;
        EXPECT_FLOAT_EQ(quad.edgeDirX, (c.p2.x - c.p0.x) * c.invEdgeLength) << name;
        EXPECT_FLOAT_EQ(quad.edgeDirY, (c.p2.y - c.p0.y) * c.invEdgeLength) << name;
        EXPECT_FLOAT_EQ(quad.invHeightScale, c.invEdgeLength / c.q1.y) << name;
    }
}

TEST(SxTransform, CoverageFadesOverOnePixelOutsideAndIsZeroOnFarEdges)
{
    const SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    struct Case
    {
        float x, y, coverage;
    };
    // Coverage is 1 inside and falls linearly to 0 one pixel outside, and the two axes multiply:
    // (-0.5, -0.5) gives 0.5 * 0.5 = 0.25. A point exactly on the right or bottom edge, at 100, is
    // expected to give 0, while 100.5 gives 0.5.
    const Case cases[] = {
        { 100.0f, 50.0f, 0.0f }, { -0.5f, 50.0f, 0.5f },   { 99.5f, 50.0f, 1.0f },  { 0.0f, 0.0f, 1.0f },
        { 50.0f, 100.0f, 0.0f }, { 50.0f, -0.25f, 0.75f }, { -0.5f, -0.5f, 0.25f }, { 100.5f, 50.0f, 0.5f },
        { -1.0f, 50.0f, 0.0f },  { -3.0f, 50.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(t.coverageAt(c.x, c.y), c.coverage, 1e-5f) << c.x << "," << c.y;
        // contains() follows the coverage, not the outline: (-0.5, 50) lies outside the square yet
        // counts as contained, and (100, 50) on its edge does not.
        EXPECT_EQ(t.contains({ c.x, c.y }), c.coverage != 0.0f) << c.x << "," << c.y;
    }
}

TEST(SxTransform, OverlapsAnswersLikeTheCommonArea)
{
    const SxTransform square = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    struct Case
    {
        const char* name;
        SxTransform other;
        bool overlaps;
    };
    // A shared edge or corner has no area and is no overlap. Turned by 45 degrees, the 30-pixel
    // square reaches 15 * sqrt(2) = 21.21 from its centre: from 115 it gets to 93.79, inside the
    // limit of 100, but from 180 only to 158.79.
    const Case cases[] = {
        { "shares the right edge", makeTransform(150.0f, 50.0f, 100.0f, 100.0f), false },
        { "shares the bottom edge", makeTransform(50.0f, 150.0f, 100.0f, 100.0f), false },
        { "touches at a corner", makeTransform(150.0f, 150.0f, 100.0f, 100.0f), false },
        { "lies inside", makeTransform(50.0f, 50.0f, 40.0f, 40.0f), true },
        { "lies inside along an edge", makeTransform(25.0f, 50.0f, 50.0f, 100.0f), true },
        { "covers it", makeTransform(50.0f, 50.0f, 300.0f, 300.0f), true },
        { "overlaps a corner", makeTransform(140.0f, 140.0f, 100.0f, 100.0f), true },
        { "crosses it without a corner inside", makeTransform(50.0f, 50.0f, 20.0f, 300.0f), true },
        { "turned, reaching in with a point", makeTransform(115.0f, 50.0f, 30.0f, 30.0f, pi / 4.0), true },
        { "turned, clear of it", makeTransform(180.0f, 50.0f, 30.0f, 30.0f, pi / 4.0), false },
        { "far away", makeTransform(500.0f, 500.0f, 10.0f, 10.0f), false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(square.overlaps(c.other), c.overlaps) << c.name;
        EXPECT_EQ(c.other.overlaps(square), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(SxTransform, IntersectionBoundsIsTheBoxOfTheCommonArea)
{
    const SxTransform square = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    struct Case
    {
        SxTransform other;
        SxBounds expected;
    };
    // Unlike getBounds(), this box takes no 1 off right and bottom. The diamond's side of 20 *
    // sqrt(2) gives a half diagonal of 20, so it spans 80 to 120 and loses the half beyond 100.
    const Case cases[] = {
        { makeTransform(100.0f, 100.0f, 100.0f, 100.0f), { 50.0f, 50.0f, 100.0f, 100.0f } },
        { makeTransform(50.0f, 50.0f, 20.0f, 300.0f), { 40.0f, 0.0f, 60.0f, 100.0f } },
        { makeTransform(50.0f, 50.0f, 40.0f, 40.0f), { 30.0f, 30.0f, 70.0f, 70.0f } },
        { makeTransform(150.0f, 50.0f, 100.0f, 100.0f), SxBounds() },
        // A diamond over the square's right edge: its common part is a triangle.
        { makeTransform(100.0f, 50.0f, 20.0f * std::sqrt(2.0f), 20.0f * std::sqrt(2.0f), pi / 4.0),
          { 80.0f, 30.0f, 100.0f, 70.0f } },
    };
    for (const Case& c : cases)
    {
        const SxBounds box = square.intersectionBounds(c.other);
        EXPECT_NEAR(box.left, c.expected.left, 1e-3f);
        EXPECT_NEAR(box.top, c.expected.top, 1e-3f);
        EXPECT_NEAR(box.right, c.expected.right, 1e-3f);
        EXPECT_NEAR(box.bottom, c.expected.bottom, 1e-3f);
    }
}

TEST(SxTransform, IntersectsRectForRubberBandSelection)
{
    const SxTransform diamond = makeTransform(50.0f, 50.0f, 100.0f, 100.0f, pi / 4.0);
    struct Case
    {
        const char* name;
        SxBounds band;
        bool selects;
    };
    // The diamond's tips lie 70.71 from the centre, at about -20.71 and 120.71. Shared area alone
    // does not select: a band wholly inside meets no edge. The band from -10 to 110 has one tip
    // sticking out through each side, so it is crossed eight times but holds no corner, and the
    // expected answer is false.
    const Case cases[] = {
        { "holds a corner", { 100.0f, 40.0f, 130.0f, 60.0f }, true },
        { "holds the whole piece", { -50.0f, -50.0f, 150.0f, 150.0f }, true },
        { "crosses one edge", { 75.0f, 0.0f, 100.0f, 10.0f }, true },
        { "lies wholly inside", { 40.0f, 40.0f, 60.0f, 60.0f }, false },
        { "crosses at eight points", { -10.0f, -10.0f, 110.0f, 110.0f }, false },
        { "lies outside", { 150.0f, 150.0f, 200.0f, 200.0f }, false },
        { "is empty", SxBounds(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(diamond.intersectsRect(c.band), c.selects) << c.name;
}

TEST(SxTransform, CornerHandlesKeepTheOppositeCorner)
{
    const juce::Point<float> minimum { 10.0f, 10.0f };
    for (const double orientation : { 0.0, 0.4, -2.0 })
    {
        for (int handle = 0; handle < 4; ++handle)
        {
            for (const bool keepAspect : { false, true })
            {
                SxTransform t = makeTransform(200.0f, 150.0f, 80.0f, 40.0f, orientation);
                // Handles 0 and 3 are opposite, as are 1 and 2, so 3 - handle is the corner that
                // must stay. It is read before the resize, which moves the centre.
                const juce::Point<float> anchor = t.getCorner(3 - handle);
                const juce::Point<float> target = t.getCorner(handle) + juce::Point<float>(17.0f, -9.0f);
                t.resizeByHandle(handle, target, keepAspect, minimum);
                t.updateCorners();
                expectNear(t.getCorner(3 - handle), anchor, 2e-3f);
                if (keepAspect)
                {
                    EXPECT_NEAR(t.size.x / t.size.y, 2.0f, 1e-4f);
                }
            }
        }
    }
    SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    t.resizeByHandle(3, { 120.0f, 110.0f }, false, minimum);
    EXPECT_EQ(t.size, juce::Point<float>(120.0f, 110.0f));
    t.resizeByHandle(3, { 120.0f, 110.0f }, true, minimum);
    EXPECT_EQ(t.size, juce::Point<float>(120.0f, 110.0f));
    t.updateCorners();
    // With the aspect kept, the side that grows more sets the scale: 150 / 120 = 1.25 against 110
    // / 110 = 1, so the height becomes 110 * 1.25 = 137.5.
    t.resizeByHandle(3, { 150.0f, 110.0f }, true, minimum);
    EXPECT_FLOAT_EQ(t.size.x, 150.0f);
    EXPECT_FLOAT_EQ(t.size.y, 137.5f);
}

TEST(SxTransform, EdgeHandlesMoveOneEdgeOrBothSymmetrically)
{
    const juce::Point<float> minimum { 50.0f, 50.0f };
    struct Case
    {
        int handle;
        juce::Point<float> point;
        bool keepAspect;
        juce::Point<float> size, center;
    };
    // Handle 4 is the top edge, 5 the bottom, 6 the left and 7 the right. With the flag off the
    // opposite edge stays, so the bottom dragged to 110 gives height 110 and centre 55. With it
    // on, both edges move about the centre: the same drag lies 60 away, so the height is 120. The
    // numbers 8 and -1 change nothing.
    const Case cases[] = {
        { 5, { 50.0f, 110.0f }, false, { 100.0f, 110.0f }, { 50.0f, 55.0f } },
        { 5, { 50.0f, 110.0f }, true, { 100.0f, 120.0f }, { 50.0f, 50.0f } },
        { 4, { 50.0f, -20.0f }, false, { 100.0f, 120.0f }, { 50.0f, 40.0f } },
        { 6, { 10.0f, 0.0f }, false, { 90.0f, 100.0f }, { 55.0f, 50.0f } },
        { 7, { 130.0f, 0.0f }, true, { 160.0f, 100.0f }, { 50.0f, 50.0f } },
        // Dragged past the minimum: the minimum holds.
        { 7, { 20.0f, 0.0f }, false, { 50.0f, 100.0f }, { 25.0f, 50.0f } },
        // Dragged to the centre while resizing symmetrically: held at the minimum instead of reaching 0.
        { 5, { 50.0f, 50.0f }, true, { 100.0f, 50.0f }, { 50.0f, 50.0f } },
        { 6, { 50.0f, 50.0f }, true, { 50.0f, 100.0f }, { 50.0f, 50.0f } },
        { 8, { 0.0f, 0.0f }, false, { 100.0f, 100.0f }, { 50.0f, 50.0f } },
        { -1, { 0.0f, 0.0f }, true, { 100.0f, 100.0f }, { 50.0f, 50.0f } },
    };
    for (const Case& c : cases)
    {
        SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
        t.resizeByHandle(c.handle, c.point, c.keepAspect, minimum);
        expectNear(t.size, c.size);
        expectNear(t.center, c.center);
    }
}

TEST(SxTransform, DegenerateSizesNeverYieldNonFiniteResults)
{
    // Both axes have no length, so a mapping that divided by them would give infinity or NaN.
    // Coverage must be 0 even at the centre.
    SxTransform flat = makeTransform(50.0f, 50.0f, 0.0f, 0.0f);
    EXPECT_EQ(flat.coverageAt(50.0f, 50.0f), 0.0f);
    EXPECT_TRUE(flat.intersectionBounds(makeTransform(50.0f, 50.0f, 100.0f, 100.0f)).isEmpty());
    EXPECT_FALSE(flat.overlaps(makeTransform(500.0f, 50.0f, 100.0f, 100.0f)));
    expectBox(flat.getBounds(), { 50.0f, 50.0f, 49.0f, 49.0f });

    // Dragging a corner of a collapsed item, with and without a minimum.
    for (const juce::Point<float> minimum : { juce::Point<float>(15.0f, 15.0f), juce::Point<float>(0.0f, 0.0f) })
    {
        for (int handle = 0; handle < 8; ++handle)
        {
            SxTransform t = makeTransform(50.0f, 50.0f, 0.0f, 30.0f);
            t.resizeByHandle(handle, { 50.0f, 50.0f }, true, minimum);
            EXPECT_TRUE(std::isfinite(t.size.x) && std::isfinite(t.size.y)) << handle;
            EXPECT_TRUE(std::isfinite(t.center.x) && std::isfinite(t.center.y)) << handle;
        }
    }

    // A corner dragged onto its anchor with no minimum keeps the last usable size.
    SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
    t.resizeByHandle(3, t.getCorner(0), true, { 0.0f, 0.0f });
    EXPECT_EQ(t.size, juce::Point<float>(100.0f, 100.0f));
    EXPECT_EQ(t.center, juce::Point<float>(50.0f, 50.0f));

    // A drag whose centre would run out of the float range changes nothing.
    SxTransform flipped = makeTransform(0.0f, 0.0f, -3e38f, 10.0f);
    // The negative width puts the fixed left edge at 1.5e38. The target 3.4e38 is still a valid
    // float, but the sum of the two, 4.9e38, is beyond the largest one.
    flipped.resizeByHandle(7, { 3.4e38f, 0.0f }, false, { 15.0f, 15.0f });
    EXPECT_EQ(flipped.size, juce::Point<float>(-3e38f, 10.0f));
    EXPECT_EQ(flipped.center, juce::Point<float>(0.0f, 0.0f));

    // Rescaling into or out of a zero image size keeps the size usable.
    t.rescale({ 0.0f, 0.0f }, { 100.0f, 100.0f }, 1);
    EXPECT_EQ(t.size, juce::Point<float>(100.0f, 100.0f));
    // The first argument is the new image size, the second the old. A plain ratio would be 0 in
    // the call above, collapsing the item, and a division by zero in this one.
    t.rescale({ 200.0f, 200.0f }, { 0.0f, 0.0f }, 3);
    EXPECT_EQ(t.size, juce::Point<float>(100.0f, 100.0f));
    EXPECT_TRUE(std::isfinite(t.center.x) && std::isfinite(t.center.y));
}

TEST(SxTransform, RescaleMovesTheCentreAndScalesTheSizeWithoutOffset)
{
    struct Case
    {
        int mode;
        juce::Point<float> center, size;
    };
    // The image goes from 100 by 100 to 200 by 50, factors 2 and 0.5. Mode 1 applies each to its
    // own axis, mode 2 uses 2 throughout, mode 3 uses 0.5 throughout, and mode 4 moves the centre
    // per axis but scales both sides by 0.5.
    const Case cases[] = {
        { 1, { 100.0f, 25.0f }, { 40.0f, 10.0f } },
        { 2, { 100.0f, 100.0f }, { 40.0f, 40.0f } },
        { 3, { 25.0f, 25.0f }, { 10.0f, 10.0f } },
        { 4, { 100.0f, 25.0f }, { 10.0f, 10.0f } },
    };
    for (const Case& c : cases)
    {
        SxTransform t = makeTransform(50.0f, 50.0f, 20.0f, 20.0f);
        t.rescale({ 200.0f, 50.0f }, { 100.0f, 100.0f }, c.mode);
        expectNear(t.center, c.center);
        expectNear(t.size, c.size);
    }
}
