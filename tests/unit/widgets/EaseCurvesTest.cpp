#include "EaseCurves.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EaseCurves, EveryCurveStartsAtBAndEndsAtBPlusC)
{
    const float b = -20.0f, c = 130.0f, d = 300.0f;
    for (int type = 0; type <= 17; ++type)
    {
        EXPECT_NEAR(ease(type, 0.0f, b, c, d), b, 1e-4f) << "type " << type;
        EXPECT_NEAR(ease(type, d, b, c, d), b + c, 1e-4f) << "type " << type;
    }
}

TEST(EaseCurves, MiddleValues)
{
    const float b = 10.0f, c = 100.0f, d = 300.0f;
    EXPECT_FLOAT_EQ(ease(5, d / 2, b, c, d), b + c / 2);
    EXPECT_FLOAT_EQ(ease(8, d / 2, b, c, d), b + c / 2);
    EXPECT_NEAR(ease(1, d / 2, b, c, d), b + c * std::sin(M_PI / 4), 1e-4);

    // Worked by hand at u = 0.5 with b = 0 and c = 100:
    // back in: c · u² · (2.70158 u − 1.70158) = 25 · (−0.35079)
    EXPECT_NEAR(ease(9, d / 2, 0.0f, c, d), -8.769750f, 1e-4f);
    // elastic out: c + c · 2^−5 · sin((150 − 22.5) · 2π / 90) = 100 + 3.125 · sin(150°)
    EXPECT_NEAR(ease(13, d / 2, 0.0f, c, d), 101.5625f, 1e-3f);
    // bounce out: c · (7.5625 · (0.5 − 6/11)² + 0.75)
    EXPECT_NEAR(ease(16, d / 2, 0.0f, c, d), 76.5625f, 1e-3f);
}

TEST(EaseCurves, UnknownTypesAreAStraightLine)
{
    for (int type : { 18, 99, -1 })
        for (float t : { 0.0f, 75.0f, 150.0f, 300.0f })
            EXPECT_NEAR(ease(type, t, 10.0f, 100.0f, 300.0f), 10.0f + t / 3.0f, 1e-4f) << type << " at " << t;
}
