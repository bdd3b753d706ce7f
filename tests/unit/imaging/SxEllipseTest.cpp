/*
 * Checks the geometry of a rotated ellipse: the positions of its handles and the test for points
 * inside it. Each ellipse is filled field by field and updateTrig is called last, before any
 * query; the test that changes a radius afterwards calls it again, and new tests should keep that
 * order.
 */
#include "SxEllipse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    SxEllipse makeEllipse(double rotation, double feather)
    {
        SxEllipse e;
        e.center = { 100.0f, 50.0f };
        e.rx = 40.0f;
        e.ry = 20.0f;
        e.rotation = rotation;
        e.feather = feather;
        e.updateTrig();
        return e;
    }

    // The tolerance is needed because the cosine of a floating-point quarter turn is not exactly
    // zero.
    void expectNear(juce::Point<float> actual, juce::Point<float> expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
} // namespace

TEST(SxEllipse, HandlesOfTheRotatedBox)
{
    const SxEllipse upright = makeEllipse(0.0, 0.0);
    // Corners are numbered by rows, top left, top right, bottom left, bottom right, while the edge
    // handles run clockwise from the top. An index past the last edge handle gives (0, 0), not the
    // centre.
    expectNear(upright.getCornerHandle(0), { 60.0f, 30.0f });
    expectNear(upright.getCornerHandle(1), { 140.0f, 30.0f });
    expectNear(upright.getCornerHandle(2), { 60.0f, 70.0f });
    expectNear(upright.getCornerHandle(3), { 140.0f, 70.0f });
    expectNear(upright.getHandlePoint(0), { 100.0f, 30.0f });
    expectNear(upright.getHandlePoint(1), { 140.0f, 50.0f });
    expectNear(upright.getHandlePoint(2), { 100.0f, 70.0f });
    expectNear(upright.getHandlePoint(3), { 60.0f, 50.0f });
    expectNear(upright.getHandlePoint(4), { 0.0f, 0.0f });

    // A quarter turn carries the x radius onto the y axis: (x cos - y sin, x sin + y cos).
    const SxEllipse turned = makeEllipse(juce::MathConstants<double>::halfPi, 0.0);
    // Handle 1 has offset (40, 0), which turns into (0, 40); handle 0 has (0, -20), which turns
    // into (20, 0). With y pointing down, this is a clockwise turn on screen.
    expectNear(turned.getHandlePoint(1), { 100.0f, 90.0f });
    expectNear(turned.getHandlePoint(0), { 120.0f, 50.0f });
}

TEST(SxEllipse, ContainsPointStrictlyInsideTheRim)
{
    struct Case
    {
        double rotation, feather;
        juce::Point<float> p;
        bool inside;
    };
    // In the quarter-turn rows the long radius lies along y, so 39 below the centre is inside, but
    // 39 to the right is beyond the short radius of 20.
    const Case cases[] = {
        { 0.0, 0.0, { 100.0f, 50.0f }, true },
        { 0.0, 0.0, { 139.0f, 50.0f }, true },
        { 0.0, 0.0, { 140.0f, 50.0f }, false },
        { 0.0, 0.0, { 100.0f, 70.0f }, false },
        { 0.0, 0.0, { 100.0f, 71.0f }, false },
        { 0.0, 0.5, { 139.0f, 50.0f }, true },
        { 0.0, 0.5, { 140.0f, 50.0f }, false },
        { juce::MathConstants<double>::halfPi, 0.0, { 100.0f, 89.0f }, true },
        { juce::MathConstants<double>::halfPi, 0.0, { 139.0f, 50.0f }, false },
        // A feather of 1 leaves only the inside proper; the rim stays outside.
        { 0.0, 1.0, { 130.0f, 50.0f }, true },
        { 0.0, 1.0, { 140.0f, 50.0f }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeEllipse(c.rotation, c.feather).containsPoint(c.p), c.inside)
            << c.rotation << " " << c.feather << " (" << c.p.x << "," << c.p.y << ")";

    EXPECT_DOUBLE_EQ(makeEllipse(0.0, 0.0).normalizedDistance({ 100.0f, 70.0f }), 1.0);

    SxEllipse flat = makeEllipse(0.3, 0.0);
    // A zero radius has no interior, so even the centre is refused; the division by that radius
    // must not let a point through.
    flat.rx = 0.0f;
    flat.updateTrig();
    EXPECT_FALSE(flat.containsPoint({ 100.0f, 50.0f }));
    EXPECT_FALSE(flat.containsPoint({ 100.0f, 55.0f }));
}
