/*
 * Slides a panel in under a stepped clock, calling the animator's timer by hand so that no real
 * time has to pass, and checks its start, its end and the modal state around it.
 */
#include "PreferencesSlide.h"
#include "EaseComponentAnimator.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxClock.h"
#include "SxComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(PreferencesSlide, ComesDownFromAboveTheTopEdgeAndRestsThere)
{
    FakeHost host;
    sx::ScopedSteppedClock clock(1000);
    EaseComponentAnimator animator;
    SxComponent panel("preferenceDialog");

    PreferencesSlide::slideIn(panel, host.mainComponent, animator, host);

    EXPECT_EQ(panel.getParentComponent(), &host.mainComponent);
    EXPECT_EQ(host.mainComponent.getIndexOfChildComponent(&panel), host.mainComponent.getNumChildComponents() - 1);
    // The panel starts one pixel clear of the top edge: 235 high at y = -236.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>((FakeHost::mainWidth - 450) / 2, -236, 450, 235));
    EXPECT_TRUE(panel.isCurrentlyModal());
    EXPECT_FALSE(host.isToolbarEnabled());
    EXPECT_TRUE(host.alertSoundAllowed());
    EXPECT_TRUE(animator.isAnimating(&panel));

    // Easing kind 10 goes past the resting place before it settles there.
    for (int elapsed = 0; elapsed < 280; elapsed += 20)
    {
        clock.advance(20);
        animator.timerCallback();
    }
    EXPECT_TRUE(animator.isAnimating(&panel));
    EXPECT_GT(panel.getY(), -236);
    clock.advance(20);
    animator.timerCallback();
    EXPECT_FALSE(animator.isAnimating(&panel));
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>((FakeHost::mainWidth - 450) / 2, -26, 450, 235));

    host.endModalPanel(&panel);
    EXPECT_TRUE(host.isToolbarEnabled());
}
