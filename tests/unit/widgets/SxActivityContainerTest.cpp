/*
 * Checks a spinner that turns in sixteen steps and the titled box that holds it. The tests call
 * timerCallback themselves, so the number of ticks is exact and no time has to pass. The resulting
 * transform is compared with a rotation computed here from the tick count. Starting resets the
 * step counter, pausing freezes it, and stopping ends the timer.
 */
#include "SxActivityContainer.h"

#include <gtest/gtest.h>

namespace
{
    // The turn the indicator should have after `ticks` ticks since a start,
    // about the centre of its bounds in its parent.
    juce::AffineTransform expectedTurn(const ActivityIndicator& indicator, int ticks)
    {
        // The first tick after a start gives no turn, hence ticks - 1: tick 5 is 4 * 22.5 = 90
        // degrees. The centre is taken in the parent's coordinates, because that is the space a
        // component's transform works in.
        const auto centre = indicator.getBounds().toFloat().getCentre();
        return juce::AffineTransform::rotation((float)(ticks - 1) * juce::MathConstants<float>::pi / 8.0f, centre.x,
                                               centre.y);
    }

    bool transformsNear(const juce::AffineTransform& a, const juce::AffineTransform& b)
    {
        // The third column holds the shift in pixels and the others sines and cosines. All six
        // share one tolerance, since float rotation about a distant centre leaves small rounding
        // errors.
        const float values[] = { a.mat00 - b.mat00, a.mat01 - b.mat01, a.mat02 - b.mat02,
                                 a.mat10 - b.mat10, a.mat11 - b.mat11, a.mat12 - b.mat12 };
        for (const float v : values)
            if (std::abs(v) > 1.0e-3f)
                return false;
        return true;
    }
} // namespace

TEST(ActivityIndicator, EachTickTurnsOneStepAboutTheBoundsCentreAndSixteenMakeATurn)
{
    SxActivityContainer container;
    auto& indicator = container.getIndicator();
    ASSERT_EQ(indicator.getBounds(), juce::Rectangle<int>(65, 15, 100, 100));

    indicator.startAnimation();
    // Sixteen steps of pi / 8 make a full turn, and because tick 1 is unturned, the circle closes
    // on tick 17.
    for (int tick = 1; tick <= 17; ++tick)
    {
        indicator.timerCallback();
        EXPECT_TRUE(transformsNear(indicator.getTransform(), expectedTurn(indicator, tick))) << "tick " << tick;
    }
    EXPECT_TRUE(indicator.getTransform().isIdentity() ||
                transformsNear(indicator.getTransform(), juce::AffineTransform()));
    // The turn moves the picture about its centre: the centre stays put.
    EXPECT_EQ(indicator.getBoundsInParent().getCentre(), indicator.getBounds().getCentre());
    indicator.stopAnimation();
}

TEST(ActivityIndicator, PauseHoldsTheStepAndARestartBeginsUnturned)
{
    ActivityIndicator indicator;
    indicator.setBounds(10, 20, 100, 100);
    indicator.startAnimation();
    for (int tick = 0; tick < 5; ++tick)
        indicator.timerCallback();
    const auto heldTurn = indicator.getTransform();

    indicator.setPaused(true);
    for (int tick = 0; tick < 7; ++tick)
        indicator.timerCallback();
    // Seven ticks while paused leave the counter at 5. The next tick therefore continues as the
    // sixth, at 5 * 22.5 = 112.5 degrees, instead of jumping ahead.
    EXPECT_EQ(indicator.getStep(), 5);
    EXPECT_TRUE(transformsNear(indicator.getTransform(), heldTurn));

    indicator.setPaused(false);
    indicator.timerCallback();
    EXPECT_TRUE(transformsNear(indicator.getTransform(), expectedTurn(indicator, 6)));

    indicator.startAnimation();
    EXPECT_EQ(indicator.getStep(), 0);
    indicator.timerCallback();
    EXPECT_TRUE(transformsNear(indicator.getTransform(), juce::AffineTransform()));
    indicator.stopAnimation();
    EXPECT_FALSE(indicator.isTimerRunning());
}

TEST(SxActivityContainer, IsTheHalfSizeBoxWithItsTitleBelowTheSpinner)
{
    SxActivityContainer container;
    EXPECT_EQ(container.getWidth(), 236);
    EXPECT_EQ(container.getHeight(), 169);

    auto& title = container.getTitleLabel();
    EXPECT_EQ(title.getName(), "SxActivityContainerTitleLabel");
    // The label is 300 wide in a box of 236, so it is centred on x = 118 and overhangs by 32
    // pixels on both sides, starting at -32.
    EXPECT_EQ(title.getBounds(), juce::Rectangle<int>(118 - 150, 135 - 11, 300, 23).withCentre({ 118, 135 }));
    container.setTitle("Rendering...");
    EXPECT_EQ(title.getText(), "Rendering...");

    EXPECT_FALSE(container.getIndicator().isTimerRunning());
    // Pausing is a flag apart from the timer: it can be set before the spinner runs, and starting
    // still sets the timer going.
    container.setIndicatorPaused(true);
    EXPECT_TRUE(container.getIndicator().isPaused());
    container.startIndicator();
    EXPECT_TRUE(container.getIndicator().isTimerRunning());
    container.stopIndicator();
    EXPECT_FALSE(container.getIndicator().isTimerRunning());
}
