/*
 * Drives component animations with a stepped clock and direct timer callbacks, so positions, alpha
 * and end times are repeatable and no test has to wait. The fixture's tick() moves the clock and
 * then runs the animator, which works out the child's new state from the elapsed time. The tests
 * then compare bounds, alpha and the number of delivered change messages. Those messages stay
 * pending until changeMessages() dispatches them, so it is called between events that must be
 * counted apart. Two tests bring an animator of their own and step it by hand on the same clock.
 */
#include "EaseComponentAnimator.h"
#include "SxClock.h"
#include "SxComponentTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Counts deliveries, not sends: a JUCE ChangeBroadcaster merges messages that are still
    // pending into one callback.
    class ChangeCounter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    };

    // A parent with one child at (0, 0, 50, 20), the animator and the stepped
    // clock; tick() is one 10-ms step of the animator.
    class EaseComponentAnimatorTest : public testing::Test
    {
    protected:
        EaseComponentAnimatorTest()
        {
            // The parent is never put on the desktop, so the child is visible but not showing on a
            // screen; the fadeOut test depends on that. Adding the child by reference leaves its
            // ownership with the unique_ptr, which lets a test delete it in mid-animation.
            parent.setSize(400, 300);
            parent.addAndMakeVisible(*child);
            child->setBounds(0, 0, 50, 20);
            animator.addChangeListener(&changes);
        }
        // The counter is declared after the animator and so is destroyed before it; it has to
        // leave the listener list while both still exist.
        ~EaseComponentAnimatorTest() override { animator.removeChangeListener(&changes); }

        void tick()
        {
            // The clock moves before the callback, so the first tick after a start sees 10 ms
            // gone, not 0. In the other order each tick count below would be off by one.
            clock.advance(10);
            animator.timerCallback();
        }

        // Change messages delivered so far.
        int changeMessages()
        {
            // Delivers a pending message at once instead of waiting for a message loop. Several
            // sends since the last call raise the count by one.
            animator.dispatchPendingMessages();
            return changes.messages;
        }

        // Declared first, so the stepped time is in place before the animator is built and stays
        // until after it is destroyed.
        sx::ScopedSteppedClock clock { 1000 };
        juce::Component parent;
        std::unique_ptr<juce::Component> child = std::make_unique<juce::Component>();
        EaseComponentAnimator animator;
        ChangeCounter changes;
    };

    struct SlideResult
    {
        int largestY = 0;
        int ticks = 0;
        juce::Rectangle<int> finalBounds;
    };
} // namespace

TEST_F(EaseComponentAnimatorTest, BackOutSlideOvershootsAboutATenthAndEndsOnTheDestinationWhenTimeIsUp)
{
    // Panels drop from above their parent's top edge and stay 25 px above it.
    const auto drop = [this](int distance)
    {
        // Each run puts the child back at its start, so runs do not depend on where the last one
        // ended. A distance of 100 starts at y = -125 and has to come to rest at -25.
        child->setBounds(0, -25 - distance, 300, 176);
        animator.animateComponent(child.get(), { 0, -25, 300, 176 }, 1.0f, 300, false, 0.0, 0.0, 10);
        SlideResult result;
        // Seeded from the start position because all the expected positions are negative: the
        // default of 0 would already read as 25 px past the destination.
        result.largestY = child->getY();
        // The limit of 100 ticks ends the loop if the task never finishes; the tick count of 30
        // expected below then fails instead of the test hanging.
        while (animator.isAnimating(child.get()) && result.ticks < 100)
        {
            tick();
            ++result.ticks;
            result.largestY = juce::jmax(result.largestY, child->getY());
        }
        result.finalBounds = child->getBounds();
        return result;
    };

    const auto hundred = drop(100);
    // Adding 25 turns the lowest point reached into pixels past the destination: 9 to 11 px means
    // y got to between -16 and -14.
    EXPECT_GE(hundred.largestY + 25, 9);
    EXPECT_LE(hundred.largestY + 25, 11);
    // 300 ms in steps of 10 ms make 30 ticks.
    EXPECT_EQ(hundred.ticks, 30);
    EXPECT_EQ(hundred.finalBounds, juce::Rectangle<int>(0, -25, 300, 176));

    // The curve may pass through the destination bounds on its way out; the
    // slide still overshoots and ends only when its time is up.
    for (int distance = 50; distance <= 110; ++distance)
    {
        const auto result = drop(distance);
        EXPECT_GT(result.largestY, -25) << distance;
        EXPECT_EQ(result.ticks, 30) << distance;
        EXPECT_EQ(result.finalBounds, juce::Rectangle<int>(0, -25, 300, 176)) << distance;
    }
}

TEST_F(EaseComponentAnimatorTest, UnknownEasingTypeMovesInAStraightLine)
{
    // 99 is no known easing type. With 100 ms to go, each tick covers a tenth of the way: after
    // step 3 the child should be at x = 30, y = 15. The tolerance of 1 allows for rounding to
    // whole pixels.
    animator.animateComponent(child.get(), { 100, 50, 50, 20 }, 1.0f, 100, false, 0.0, 0.0, 99);
    for (int step = 1; step < 10; ++step)
    {
        tick();
        EXPECT_NEAR(child->getX(), 10 * step, 1) << step;
        EXPECT_NEAR(child->getY(), 5 * step, 1) << step;
        EXPECT_NEAR(child->getWidth(), 50, 1) << step;
        EXPECT_NEAR(child->getHeight(), 20, 1) << step;
    }
    // The tenth tick stays out of the loop because it ends the task, and there the bounds must
    // match exactly.
    tick();
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(100, 50, 50, 20));
}

TEST_F(EaseComponentAnimatorTest, PositionsComeFromTheElapsedTimeSoALateTickAddsNoError)
{
    EaseComponentAnimator steady;
    juce::Component twin;
    parent.addAndMakeVisible(twin);
    twin.setBounds(0, 0, 50, 20);
    // Both tasks start at the same clock reading, with the same path and curve, so the number of
    // callbacks is the one difference between them. At the comparison both have 70 of 300 ms
    // behind them.
    animator.animateComponent(child.get(), { 200, 0, 50, 20 }, 1.0f, 300, false, 0.0, 0.0, 4);
    steady.animateComponent(&twin, { 200, 0, 50, 20 }, 1.0f, 300, false, 0.0, 0.0, 4);

    for (int step = 0; step < 7; ++step)
    {
        clock.advance(10);
        steady.timerCallback();
    }
    animator.timerCallback(); // one late tick against seven on time
    EXPECT_EQ(child->getBounds(), twin.getBounds());
}

TEST_F(EaseComponentAnimatorTest, DurationOfZeroOrLessEndsOnTheFirstTick)
{
    for (int milliseconds : { 0, -5 })
    {
        // The first pass leaves the child on the destination, so without this reset the second one
        // would start where it should end and show nothing.
        child->setBounds(0, 0, 50, 20);
        animator.animateComponent(child.get(), { 30, 40, 60, 10 }, 1.0f, milliseconds, false, 0.0, 0.0, 10);
        tick();
        EXPECT_FALSE(animator.isAnimating(child.get())) << milliseconds;
        EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(30, 40, 60, 10)) << milliseconds;
    }
}

TEST_F(EaseComponentAnimatorTest, SecondCallHalfWayContinuesFromWhereItIsWithItsOwnDuration)
{
    animator.animateComponent(child.get(), { 200, 0, 50, 20 }, 1.0f, 200, false, 0.0, 0.0, 0);
    // Delivers the start message now; left pending, it would merge with later ones and the counts
    // below would mean nothing.
    EXPECT_EQ(changeMessages(), 1);
    for (int step = 0; step < 10; ++step)
        tick();
    const auto halfWay = child->getBounds();
    // The second call must begin strictly between the two ends; otherwise continuing could not be
    // told from restarting or from jumping to the first destination.
    ASSERT_GT(halfWay.getX(), 0);
    ASSERT_LT(halfWay.getX(), 200);

    animator.animateComponent(child.get(), { 0, 100, 50, 20 }, 1.0f, 100, false, 0.0, 0.0, 3);
    EXPECT_EQ(changeMessages(), 1); // the task is reused: no second start
    // The cast cuts off the fraction, as whole-pixel bounds need: a half-way x of 58, for
    // instance, gives 57.42 and so 57. Meanwhile y has gone 1 % of 100 px, which is 1.
    tick();
    // Quadratic in from the half-way bounds: 1 % of the way after 10 of 100 ms.
    EXPECT_EQ(child->getX(), static_cast<int>(halfWay.getX() - halfWay.getX() * 0.01f));
    EXPECT_EQ(child->getY(), 1);
    // One tick is done and eight more make 90 of 100 ms, so the task must still run. The tick
    // after that ends it, which shows that the second duration counts from the second call.
    for (int step = 1; step < 9; ++step)
        tick();
    EXPECT_TRUE(animator.isAnimating(child.get()));
    tick();
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 100, 50, 20));
    EXPECT_EQ(changeMessages(), 2);
}

TEST_F(EaseComponentAnimatorTest, DeletedComponentEndsItsTaskOnTheNextTickWithOneMessage)
{
    animator.animateComponent(child.get(), { 200, 0, 50, 20 }, 1.0f, 300, false, 0.0, 0.0, 10);
    tick();
    EXPECT_EQ(changeMessages(), 1);
    // Deleting the component does not stop the timer by itself; the next callback finds it gone,
    // drops the task and, with no task left, stops.
    child.reset();
    EXPECT_TRUE(animator.isTimerRunning());
    tick();
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_EQ(changeMessages(), 2);
}

TEST_F(EaseComponentAnimatorTest, AnimatingDropsThePositionerButKeepsTheBoundsText)
{
    sx::setBounds(*child, "10, 10, left + 50, top + 20");
    animator.animateComponent(child.get(), { 100, 10, 50, 20 }, 1.0f, 50, false, 0.0, 0.0, 10);
    EXPECT_EQ(child->getPositioner(), nullptr);
    EXPECT_EQ(sx::boundsExpression(*child), "10, 10, left + 50, top + 20");
    for (int step = 0; step < 5; ++step)
        tick();
    // Resizing the parent is what would make a positioner apply the bounds text again and pull the
    // child back to x = 10. The child has to stay where the animation left it.
    parent.setSize(500, 400);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(100, 10, 50, 20));
}

TEST_F(EaseComponentAnimatorTest, FadeInShowsAndRaisesAlphaButLeavesAFullyVisibleComponentAlone)
{
    animator.fadeIn(child.get(), 100);
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(changeMessages(), 0);

    child->setVisible(false);
    animator.fadeIn(child.get(), 100);
    EXPECT_TRUE(animator.isAnimating(child.get()));
    // Alpha drops to 0 within the call, before any tick, so the component cannot flash up at full
    // strength when it is shown.
    EXPECT_EQ(child->getAlpha(), 0.0f);
    tick();
    EXPECT_TRUE(child->isVisible());
    // The fade follows 1 - cos(u * pi / 2). At u = 0.1, after 10 of 100 ms, that is about 0.012.
    EXPECT_NEAR(child->getAlpha(), 1.0f - std::cos(0.1f * juce::MathConstants<float>::halfPi), 1e-3f);
    for (int step = 1; step < 10; ++step)
        tick();
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(child->getAlpha(), 1.0f);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
}

TEST_F(EaseComponentAnimatorTest, FadeOutOfAComponentNotOnScreenJustHidesIt)
{
    animator.fadeOut(child.get(), 200);
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(parent.getNumChildComponents(), 1); // no proxy
    // Null components are accepted and, like the plain hide above, send no message.
    animator.fadeOut(nullptr, 200);
    animator.fadeIn(nullptr, 200);
    EXPECT_EQ(changeMessages(), 0);
}

TEST_F(EaseComponentAnimatorTest, CancelAllPutsEveryComponentOnItsDestinationWithOneMessage)
{
    juce::Component other;
    parent.addAndMakeVisible(other);
    animator.animateComponent(child.get(), { 200, 0, 50, 20 }, 1.0f, 300, false, 0.0, 0.0, 10);
    // Starts from empty bounds and fades to 0, so cancelling has to apply the final alpha, and the
    // hiding that goes with it, as well as the bounds.
    animator.animateComponent(&other, { 0, 0, 10, 10 }, 0.0f, 300, false, 0.0, 0.0, 1);
    tick();
    EXPECT_EQ(changeMessages(), 1);
    animator.cancelAllAnimations();
    EXPECT_EQ(changeMessages(), 2);
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(200, 0, 50, 20));
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    EXPECT_EQ(other.getAlpha(), 0.0f);
    EXPECT_FALSE(sx::isVisible(other));
    // With nothing left to cancel, a second call must stay silent.
    animator.cancelAllAnimations();
    EXPECT_EQ(changeMessages(), 2);
}

TEST_F(EaseComponentAnimatorTest, CancellingOneTaskLeavesItsComponentWhereItIsAndTheOthersRunning)
{
    juce::Component other;
    parent.addAndMakeVisible(other);
    child->setVisible(false);
    animator.fadeIn(child.get(), 300);
    animator.animateComponent(&other, { 100, 0, 10, 10 }, 1.0f, 600, false, 0.0, 0.0, 10);
    for (int step = 0; step < 10; ++step)
        tick();
    ASSERT_GT(child->getAlpha(), 0.0f);
    ASSERT_LT(child->getAlpha(), 1.0f);
    EXPECT_EQ(changeMessages(), 1);

    animator.cancelAnimation(child.get());
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_EQ(changeMessages(), 2);
    // Sets alpha to 0 and hides the child by hand. A fade task that had survived the cancel would
    // raise the alpha again on the next tick.
    sx::setAlphaAndShow(*child, 0.0f);
    // The other task has 500 of its 600 ms left, so 50 ticks would do; 60 also carry the clock
    // well past the 300 ms of the cancelled fade.
    for (int step = 0; step < 60; ++step)
        tick();
    EXPECT_EQ(child->getAlpha(), 0.0f) << "the fade does not come back";
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(100, 0, 10, 10)) << "the other task ran on";
    EXPECT_FALSE(animator.isTimerRunning());

    animator.cancelAnimation(child.get());
    animator.cancelAnimation(nullptr);
    EXPECT_EQ(changeMessages(), 3) << "only the other task's end; nothing to cancel tells nothing";
}

TEST_F(EaseComponentAnimatorTest, LinkedTaskKeepsTheBottomEdgeOnTheLinkedComponentsTop)
{
    EaseComponentAnimatorLinkedBottomToTopComponent linkedAnimator;
    juce::Component below;
    parent.addAndMakeVisible(below);
    below.setBounds(0, 100, 100, 50);
    child->setBounds(0, 0, 100, 100);

    linkedAnimator.animateComponent(child.get(), { 0, 20, 100, 80 }, 1.0f, 100, false, 0.0, 0.0, 10, &below);
    EXPECT_EQ(linkedAnimator.getLinkedComponent(), &below);
    for (int step = 1; step <= 10; ++step)
    {
        // The linked component moves before the callback, so the animator sees its new top in the
        // same step; moved afterwards, it would leave the child's bottom 3 px behind.
        below.setTopLeftPosition(0, 100 + 3 * step);
        clock.advance(10);
        linkedAnimator.timerCallback();
        EXPECT_EQ(child->getBottom(), below.getY()) << step;
    }
    EXPECT_FALSE(linkedAnimator.isAnimating(child.get()));
    // The top comes from the requested bounds, but the bottom follows the link: below ends at y =
    // 130, so the height is 130 - 20 = 110 and not the 80 asked for.
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 20, 100, 110));
}
