/*
 * Checks the point helpers against hand-computed values. The rescaling tests share one idea: a
 * factor per axis comes from the target size over the source size, and the mode decides how the
 * two factors are combined and whether a centring offset is added. The last test covers rotation,
 * distances and vector normalisation.
 */
#include "PointUtilities.h"
#include "SxVec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PointUtilities, RescalePointInEachMode)
{
    struct Case
    {
        int mode;
        juce::Point<float> p, to, from, expected;
    };
    // For 100 x 100 into 200 x 50 the factors are 2 and 0.5: fill takes the larger for both axes,
    // fit the smaller. Centred in 200 x 400 the factor is 2, the height used is 200 and half of
    // the other 200 is added, so y = 50 * 2 + 100 = 200. Modes 0 and 5 leave the point alone.
    const Case cases[] = {
        { rescaleStretch, { 10.0f, 10.0f }, { 200.0f, 50.0f }, { 100.0f, 100.0f }, { 20.0f, 5.0f } },
        { rescaleFill, { 10.0f, 10.0f }, { 200.0f, 50.0f }, { 100.0f, 100.0f }, { 20.0f, 20.0f } },
        { rescaleFit, { 10.0f, 10.0f }, { 200.0f, 50.0f }, { 100.0f, 100.0f }, { 5.0f, 5.0f } },
        { rescaleFitCentre, { 0.0f, 0.0f }, { 200.0f, 100.0f }, { 100.0f, 100.0f }, { 50.0f, 0.0f } },
        { rescaleFitCentre, { 100.0f, 50.0f }, { 200.0f, 400.0f }, { 100.0f, 100.0f }, { 200.0f, 200.0f } },
        { 0, { 7.0f, 8.0f }, { 200.0f, 100.0f }, { 100.0f, 100.0f }, { 7.0f, 8.0f } },
        { 5, { 7.0f, 8.0f }, { 200.0f, 100.0f }, { 100.0f, 100.0f }, { 7.0f, 8.0f } },
    };
    for (const Case& c : cases)
    {
        juce::Point<float> p = c.p;
        rescalePoint(p, c.to, c.from, c.mode);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << "mode " << c.mode;
    }
}

TEST(PointUtilities, SizesFollowTheFitFactorWithoutTheCentringOffset)
{
    // The fit factor is 1 here; a point would also move by 50 in x, but a size must not.
    juce::Point<float> size { 100.0f, 50.0f };
    rescaleSize(size, { 200.0f, 100.0f }, { 100.0f, 100.0f }, rescaleFitCentre);
    EXPECT_EQ(size, juce::Point<float>(100.0f, 50.0f));

    rescaleSize(size, { 300.0f, 100.0f }, { 100.0f, 100.0f }, rescaleStretch);
    EXPECT_EQ(size, juce::Point<float>(300.0f, 50.0f));
}

TEST(PointUtilities, RescaleFromADegenerateSizeKeepsThePoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const juce::Point<float> degenerateFrom[] = { { 0.0f, 0.0f }, { 0.0f, 100.0f }, { 100.0f, 0.0f }, { nan, 100.0f } };
    for (int mode = rescaleStretch; mode <= rescaleFitCentre; ++mode)
    {
        for (const juce::Point<float>& from : degenerateFrom)
        {
            juce::Point<float> p { 30.0f, 40.0f };
            rescalePoint(p, { 200.0f, 100.0f }, from, mode);
            // With one usable axis the result only has to be finite; the exact point is required
            // below, where both source sizes are 0.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "mode " << mode;
        }
        juce::Point<float> p { 30.0f, 40.0f };
        rescalePoint(p, { 200.0f, 100.0f }, { 0.0f, 0.0f }, mode);
        EXPECT_EQ(p, juce::Point<float>(30.0f, 40.0f)) << "mode " << mode;
    }
}

TEST(PointUtilities, RotationAndDistances)
{
    const juce::Point<float> turned = rotatePoint({ 1.0f, 0.0f }, juce::MathConstants<float>::halfPi);
    // Counter-clockwise on screen, where y grows downwards: +x turns to -y.
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, -1.0f, 1e-6f);

    EXPECT_EQ(midPoint({ 1.0f, 2.0f }, { 4.0f, -6.0f }), juce::Point<float>(2.5f, -2.0f));
    EXPECT_FLOAT_EQ(pointDistance({ 1.0f, 1.0f }, { 4.0f, 5.0f }), 5.0f);
    EXPECT_FLOAT_EQ(square(-3.0f), 9.0f);

    SxVec3 v { 3.0f, 0.0f, 4.0f };
    // normalize returns the length from before the division: the root of 9 + 16 is 5, and the
    // components become 3 / 5 and 4 / 5.
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}
