/*
 * Checks the pad's conversion from radians to whole degrees, then binds two floats to it and
 * follows where update() places the knob.
 */
#include "SxOffsetControl.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SxOffsetControl, DegreesAreRoundedToNearestAndKeptWithinAFullTurn)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // The result is the angle plus 90 degrees, rounded and wrapped into 0 to 359: -pi / 2 - 0.01
    // is about -90.57 degrees, gives -0.57, rounds to -1 and wraps to 359.
    const struct
    {
        float radians;
        int degrees;
    } cases[] = { { -pi / 2, 0 },    { 0.0f, 90 },         { pi / 2, 180 },         { pi, 270 },
                  { -pi, 270 },      { -3 * pi / 4, 315 }, { -pi / 2 - 0.001f, 0 }, { -pi / 2 - 0.01f, 359 },
                  { 3 * pi / 2, 0 }, { 0.0087f, 90 },      { 0.0096f, 91 } };
    for (const auto& c : cases)
        EXPECT_EQ(SxOffsetControl::toDegrees(c.radians), c.degrees) << c.radians;
}

TEST(SxOffsetControl, UpdateShowsTheBoundValuesAndIgnoresValuesThatAreNotNumbers)
{
    SxOffsetControl pad("pad", {}, 1.0f);
    pad.setSize(100, 100);
    // A quarter turn points down, so half of the 50 px radius puts the knob at y = 50 + 25 = 75.
    float angle = juce::MathConstants<float>::halfPi, ratio = 0.5f;
    pad.angle = &angle;
    pad.distanceRatio = &ratio;
    pad.update();
    EXPECT_NEAR(pad.getKnobCentre().x, 50.0f, 1e-4f);
    EXPECT_NEAR(pad.getKnobCentre().y, 75.0f, 1e-4f);
    EXPECT_NEAR(pad.getAngle(), angle, 1e-5f);
    EXPECT_NEAR(pad.getDistanceRatio(), 0.5f, 1e-5f);

    pad.fixedRadius = true;
    pad.update();
    EXPECT_NEAR(pad.getKnobCentre().y, 100.0f, 1e-4f);

    ratio = std::nanf("");
    pad.update();
    EXPECT_NEAR(pad.getKnobCentre().y, 100.0f, 1e-4f);
}
