/*
 * Checks a line segment type: the shift update() gives to axis-parallel input, distance to a
 * point, crossing tests, construction from a transform's edge, and storage in a property set.
 * Loading a segment, or building it from a transform edge, leaves length at 0 until update() fills
 * the cache. The distance and crossing tests run on segments that were never updated, so those
 * answers must come from the end points.
 */
#include "SxSegment.h"
#include "SxPropertySet.h"
#include "SxTransform.h"

#include <gtest/gtest.h>

TEST(SxSegment, UpdateTiltsAxisParallelSegmentsAndFillsTheCache)
{
    // The ends share x, so mPt2.x gets the 0.01 shift and y stays. The point below has no
    // difference on either axis and moves on both, which is what makes its length greater than 0.
    SxSegment vertical({ 0.0f, 0.0f }, { 0.0f, 10.0f });
    vertical.update();
    EXPECT_EQ(vertical.mPt2, juce::Point<float>(0.01f, 10.0f));

    SxSegment point({ 3.0f, 4.0f }, { 3.0f, 4.0f });
    point.update();
    EXPECT_EQ(point.mPt2, juce::Point<float>(3.01f, 4.01f));
    EXPECT_GT(point.length, 0.0);

    // Neither difference is zero, so the ends stay put: delta (3, 4), length 5, inverse 1 / 5,
    // direction (3 / 5, 4 / 5).
    SxSegment slanted({ 1.0f, 1.0f }, { 4.0f, 5.0f });
    slanted.update();
    EXPECT_DOUBLE_EQ(slanted.length, 5.0);
    EXPECT_DOUBLE_EQ(slanted.invLength, 0.2);
    EXPECT_DOUBLE_EQ(slanted.direction.x, 0.6);
    EXPECT_DOUBLE_EQ(slanted.direction.y, 0.8);
    EXPECT_DOUBLE_EQ(slanted.delta.y, 4.0);
}

TEST(SxSegment, DistanceToPointUsesTheNearestEndBeyondTheSegment)
{
    const SxSegment segment({ 0.0f, 0.0f }, { 10.0f, 0.0f });
    struct Case
    {
        juce::Point<float> p;
        float distance;
    };
    // (-3, 4) lies before the start, so the nearest point is (0, 0) and the distance is sqrt(9 +
    // 16) = 5; (13, -4) mirrors this past the other end. The endless line would give 4 for both.
    const Case cases[] = { { { 5.0f, 5.0f }, 5.0f },
                           { { -3.0f, 4.0f }, 5.0f },
                           { { 13.0f, -4.0f }, 5.0f },
                           { { 10.0f, 2.0f }, 2.0f },
                           { { 7.0f, 0.0f }, 0.0f } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(segment.distanceToPoint(c.p), c.distance) << c.p.x << "," << c.p.y;

    // Coinciding ends leave no direction to project on, so the result is the distance to that one
    // point.
    const SxSegment degenerate({ 1.0f, 1.0f }, { 1.0f, 1.0f });
    EXPECT_FLOAT_EQ(degenerate.distanceToPoint({ 4.0f, 5.0f }), 5.0f);
}

TEST(SxSegment, IntersectOnTruncatedCoordinates)
{
    struct Case
    {
        const char* name;
        SxSegment a, b;
        bool crosses;
        juce::Point<float> point;
    };
    // The crossing point is truncated too: in the "rounded crossing" row the second segment meets
    // y = 0 at x = 1 + 1/3, reported as 1. A shared end counts as a crossing; collinear overlap
    // does not, having no single point.
    const Case cases[] = {
        { "diagonals", { { 0, 0 }, { 10, 10 } }, { { 0, 10 }, { 10, 0 } }, true, { 5, 5 } },
        { "overlapping collinear", { { 0, 0 }, { 10, 0 } }, { { 5, 0 }, { 15, 0 } }, false, {} },
        { "parallel", { { 0, 0 }, { 10, 0 } }, { { 0, 3 }, { 10, 3 } }, false, {} },
        { "apart", { { 0, 0 }, { 10, 10 } }, { { 20, 0 }, { 30, -10 } }, false, {} },
        { "touching at an end", { { 0, 0 }, { 10, 0 } }, { { 10, -5 }, { 10, 5 } }, true, { 10, 0 } },
        { "rounded crossing", { { 0, 0 }, { 3, 0 } }, { { 1, -1 }, { 2, 2 } }, true, { 1, 0 } },
        // 0.9 and -0.9 both truncate to 0: these become the diagonals above.
        { "truncated", { { 0.9f, -0.9f }, { 10.5f, 10.2f } }, { { -0.9f, 10.7f }, { 10.9f, 0.3f } }, true, { 5, 5 } },
        // Far beyond any image: still a defined answer.
        { "huge", { { -1e30f, 0 }, { 1e30f, 0 } }, { { 0, -1e30f }, { 0, 1e30f } }, true, { 0, 0 } },
    };
    for (const Case& c : cases)
    {
        // Starts at a value no row expects, so a crossing reported without writing the point fails
        // below.
        juce::Point<float> point { -1.0f, -1.0f };
        EXPECT_EQ(c.a.intersect(c.b, point), c.crosses) << c.name;
        if (c.crosses)
        {
            EXPECT_EQ(point, c.point) << c.name;
        }
    }
}

TEST(SxSegment, EdgesOfATransformWalkItsCornersInOrder)
{
    SxTransform t;
    t.center = { 50.0f, 50.0f };
    // The corners have to follow the new centre before the edges are read. The expected 0 and 100
    // also rest on a default size of 100 x 100 with no turn.
    t.updateCorners();
    const juce::Point<float> expected[4][2] = {
        { { 0, 0 }, { 0, 100 } }, { { 0, 100 }, { 100, 100 } }, { { 100, 100 }, { 100, 0 } }, { { 100, 0 }, { 0, 0 } }
    };
    for (int edge = 0; edge < 4; ++edge)
    {
        const SxSegment segment(t, edge);
        EXPECT_EQ(segment.mPt1, expected[edge][0]) << edge;
        EXPECT_EQ(segment.mPt2, expected[edge][1]) << edge;
        EXPECT_EQ(segment.length, 0.0) << "the cache waits for update()";
    }
}

TEST(SxSegment, SaveAndLoadTheEndPoints)
{
    SxSegment original({ 1.5f, -2.25f }, { 300.125f, 7.0f });
    SxPropertySet set;
    original.save(set, "crease0");

    SxSegment loaded;
    loaded.load(set, "crease0");
    EXPECT_EQ(loaded.mPt1, original.mPt1);
    EXPECT_EQ(loaded.mPt2, original.mPt2);
    EXPECT_EQ(loaded.length, 0.0) << "the cache is not recomputed";

    // A missing key changes nothing; missing values read 0; non-numbers keep the current value.
    SxSegment untouched({ 4.0f, 5.0f }, { 6.0f, 7.0f });
    untouched.load(set, "absent");
    EXPECT_EQ(untouched.mPt1, juce::Point<float>(4.0f, 5.0f));

    SxPropertySet partial;
    // mPt1.y is left out, so it drops from 5 to 0 below instead of keeping its old value.
    partial.setValue("mPt1.x", 9.0);
    partial.setString("mPt2.x", "nan");
    partial.setString("mPt2.y", "inf");
    SxPropertySet holder;
    holder.setValue("s", partial.createXml().get());
    untouched.load(holder, "s");
    EXPECT_EQ(untouched.mPt1, juce::Point<float>(9.0f, 0.0f));
    EXPECT_EQ(untouched.mPt2, juce::Point<float>(6.0f, 7.0f));
}
