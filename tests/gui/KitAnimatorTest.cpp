#include "EaseComponentAnimator.h"
#include "GuiHarness.h"
#include "SxClock.h"
#include "SxColorComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace testing_support;

namespace
{
    const juce::Colour background(0, 0, 0), face(220, 40, 40);

    class ChangeCounter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    };

    // A black root in a window with a red 100 x 50 child at (50, 50); the
    // animator runs on the stepped clock and is ticked by hand.
    class KitAnimator : public testing::Test
    {
    protected:
        KitAnimator()
        {
            root.colour = background;
            root.setSize(400, 200);
            child->colour = face;
            root.addAndMakeVisible(*child);
            child->setBounds(50, 50, 100, 50);
            animator.addChangeListener(&changes);
        }
        // Members are destroyed in reverse order, so changes goes before animator. Without this
        // removal the animator would outlive a listener it still points to.
        ~KitAnimator() override { animator.removeChangeListener(&changes); }

        // The clock has to move first, because the callback works out its progress from the
        // current time. A 300 ms fade therefore ends on the 30th tick.
        void tick()
        {
            clock.advance(10);
            animator.timerCallback();
        }

        // Change messages are normally delivered later by the message loop. Dispatching them here
        // makes the count current, and it is a running total, not the number since the last call.
        int changeMessages()
        {
            animator.dispatchPendingMessages();
            return changes.messages;
        }

        // The root's child that is not the animated one: the proxy.
        juce::Component* proxy() const
        {
            // Once child has been reset, child.get() is null and matches no entry, so a remaining
            // child of the root is still found as the proxy.
            for (auto* c : root.getChildren())
                if (c != child.get())
                    return c;
            return nullptr;
        }

        sx::ScopedSteppedClock clock { 1000 };
        ColorComponent root;
        std::unique_ptr<ColorComponent> child = std::make_unique<ColorComponent>();
        EaseComponentAnimator animator;
        ChangeCounter changes;
    };
} // namespace

TEST_F(KitAnimator, FadeOutHidesAtOnceWhileItsProxyFadesForTheWholeTime)
{
    TestWindow window(root);
    animator.fadeOut(child.get(), 300);
    EXPECT_FALSE(child->isVisible());
    ASSERT_NE(proxy(), nullptr);
    EXPECT_EQ(proxy()->getBounds(), child->getBounds());
    // One index lower means directly behind the child in drawing order, so siblings above the
    // child would also cover its proxy.
    EXPECT_EQ(root.getIndexOfChildComponent(proxy()), root.getIndexOfChildComponent(child.get()) - 1);
    EXPECT_EQ(changeMessages(), 1);

    float previous = 1.0f;
    for (int step = 1; step < 30; ++step)
    {
        tick();
        ASSERT_NE(proxy(), nullptr) << step;
        // The fade follows a quarter sine wave, fast at first and slow at the end. At step 15 of
        // 30 the expected alpha is 1 - sin(45 degrees), about 0.29.
        const float expected = 1.0f - std::sin(step / 30.0f * juce::MathConstants<float>::halfPi);
        EXPECT_NEAR(proxy()->getAlpha(), expected, 1.0f / 255) << step; // alpha is kept in 8 bits
        // Equal values are allowed because the curve flattens near the end and the alpha is
        // rounded to 8 bits.
        EXPECT_LE(proxy()->getAlpha(), previous) << step;
        previous = proxy()->getAlpha();
        if (step == 15)
        {
            EXPECT_TRUE(pixelNear(snapshotOf(root), 100, 75, background.interpolatedWith(face, expected), 3));
        }
    }
    EXPECT_TRUE(animator.isAnimating(child.get()));
    // The 30th tick reaches 300 ms, which removes the proxy and ends the animation.
    tick();
    EXPECT_EQ(proxy(), nullptr);
    EXPECT_FALSE(animator.isAnimating(child.get()));
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(child->getAlpha(), 0.0f);
    EXPECT_EQ(changeMessages(), 2);
    EXPECT_TRUE(pixelNear(snapshotOf(root), 100, 75, background, 0));

    // The fade-out left the child hidden with alpha 0, so fading in has to restore both visibility
    // and full alpha. Ten ticks make up its 100 ms.
    animator.fadeIn(child.get(), 100);
    for (int step = 0; step < 10; ++step)
        tick();
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getAlpha(), 1.0f);
    EXPECT_TRUE(pixelNear(snapshotOf(root), 100, 75, face, 0));
}

TEST_F(KitAnimator, FadeOutOfZeroMillisecondsJustHides)
{
    TestWindow window(root);
    animator.fadeOut(child.get(), 0);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(proxy(), nullptr);
    EXPECT_FALSE(animator.isAnimating(child.get()));
}

TEST_F(KitAnimator, ProxyKeepsFadingAfterItsComponentIsDeleted)
{
    TestWindow window(root);
    animator.fadeOut(child.get(), 100);
    EXPECT_EQ(changeMessages(), 1);
    tick();
    // Deleting the child takes it off the root, but the proxy is a separate component and goes on
    // alone.
    child.reset();
    ASSERT_NE(proxy(), nullptr);
    float previous = proxy()->getAlpha();
    for (int step = 2; step < 10; ++step)
    {
        tick();
        ASSERT_NE(proxy(), nullptr) << step;
        // Strict here, unlike the 300 ms fade: with only ten steps even the last drop, from about
        // 0.049 to 0.012, is some nine 8-bit levels.
        EXPECT_LT(proxy()->getAlpha(), previous) << step;
        previous = proxy()->getAlpha();
    }
    tick(); // 100 ms
    EXPECT_EQ(proxy(), nullptr);
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_EQ(changeMessages(), 2);
}

TEST_F(KitAnimator, ProxyOfADesktopComponentIgnoresKeyPresses)
{
    TestWindow window(root);
    ColorComponent floating;
    floating.colour = face;
    floating.setBounds(600, 300, 80, 40);
    floating.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    floating.setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return floating.isShowing(); }));

    auto& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    animator.fadeOut(&floating, 200);
    ASSERT_EQ(desktop.getNumComponents(), before + 1);
    juce::Component* floatingProxy = nullptr;
    // The proxy of a desktop component is a desktop component itself, so it is found by having the
    // same bounds as the original without being it.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent(i) != &floating && desktop.getComponent(i)->getBounds() == floating.getBounds())
            floatingProxy = desktop.getComponent(i);
    ASSERT_NE(floatingProxy, nullptr);
    ASSERT_NE(floatingProxy->getPeer(), nullptr);
    const int style = floatingProxy->getPeer()->getStyleFlags();
    EXPECT_NE(style & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    EXPECT_NE(style & juce::ComponentPeer::windowIsTemporary, 0);

    // Cancelling takes the proxy off the desktop without a tick, and the original stays hidden.
    animator.cancelAllAnimations();
    EXPECT_EQ(desktop.getNumComponents(), before);
    EXPECT_FALSE(floating.isVisible());
}
