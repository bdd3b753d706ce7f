/*
 * Checks which component receives the mouse when another one lies over it, and what an ancestor's
 * listener hears of its children's gestures. The first two tests stack a component over a filled
 * sibling, make it transparent or disabled, and count which of them got the press. The last one
 * records press, drag and release events as text, so that one comparison covers their order, their
 * source and whether they belong to a hidden gesture.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxHiddenMouseDown.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Two clearly different fills, so a single pixel tells which component was painted on top.
    const juce::Colour beneathColour(200, 40, 40);
    const juce::Colour childColour(40, 40, 200);

    // A filled kit component that counts the presses it receives.
    class PressCounter : public SxComponent
    {
    public:
        PressCounter(const juce::String& name, juce::Colour fill) : SxComponent(name), colour(fill) {}
        void paint(juce::Graphics& g) override { g.fillAll(colour); }
        void mouseDown(const juce::MouseEvent&) override { ++presses; }

        juce::Colour colour;
        int presses = 0;
    };

    // A child that keeps its presses from listeners, as a slider starting a
    // drag does.
    class HidingChild : public SxComponent
    {
    public:
        HidingChild() : SxComponent("hidingChild") {}
        // JUCE calls a component's own mouseDown before those of its listeners, so the mark is in
        // place by the time an ancestor's listener gets the same press.
        void mouseDown(const juce::MouseEvent& e) override { sx::hideMouseDownFromListeners(e); }
    };

    // An ancestor's listener for its nested children that passes over hidden
    // presses.
    class GestureRecorder : public juce::MouseListener
    {
    public:
        void mouseDown(const juce::MouseEvent& e) override
        {
            if (!sx::isHiddenMouseDown(e))
                note("down", e);
        }
        void mouseDrag(const juce::MouseEvent& e) override { note("drag", e); }
        void mouseUp(const juce::MouseEvent& e) override { note("up", e); }

        std::vector<juce::String> events;

    private:
        void note(const juce::String& what, const juce::MouseEvent& e)
        {
            // The original component is the child under the mouse, not the ancestor the listener
            // was added to. A drag on the hiding child is noted as "hidingChild drag (hidden
            // gesture)".
            events.push_back(e.originalComponent->getName() + " " + what +
                             (sx::isInHiddenGesture(e) ? " (hidden gesture)" : ""));
        }
    };
} // namespace

TEST(KitMouseRouting, ClicksOverTransparentOrDisabledKitChildrenReachTheSiblingBeneath)
{
    enum class Hiding
    {
        transparent,
        transparentAndHidden,
        disabled
    };
    for (const Hiding hiding : { Hiding::transparent, Hiding::transparentAndHidden, Hiding::disabled })
    {
        SCOPED_TRACE(static_cast<int>(hiding));
        FakeHost host;
        PressCounter beneath("beneath", beneathColour);
        beneath.setBounds(0, 0, 400, 300);
        host.mainComponent.addAndMakeVisible(beneath);
        PressCounter child("child", childColour);
        child.setBounds(100, 100, 100, 80);
        host.mainComponent.addAndMakeVisible(child);
        const juce::Point<int> overChild(150, 140);

        // The three cases differ in what is left of the child: alpha 0 alone, alpha 0 set through
        // the kit's helper, or full alpha with only the enabled flag cleared.
        if (hiding == Hiding::transparent)
            child.setAlpha(0.0f); // as a fade-out leaves it: still flagged visible
        else if (hiding == Hiding::transparentAndHidden)
            sx::setAlphaAndShow(child, 0.0f);
        else
            child.setEnabled(false);
        TestWindow window(host.mainComponent);
        MouseDriver mouse;

        mouse.click(host.mainComponent, overChild);
        EXPECT_EQ(beneath.presses, 1);
        EXPECT_EQ(child.presses, 0);
        // A disabled child is still painted and counts as showing even though the mouse passes
        // through it; a transparent one is neither painted nor showing.
        const bool painted = hiding == Hiding::disabled;
        EXPECT_EQ(sx::isShowing(child), painted);
        EXPECT_TRUE(pixelNear(snapshotOf(window), overChild.x, overChild.y, painted ? childColour : beneathColour));

        // Undoes all three cases at once, whichever of them was set up. The second click must then
        // land on the child and leave the sibling's count at 1.
        child.setEnabled(true);
        sx::setAlphaAndShow(child, 1.0f);
        mouse.click(host.mainComponent, overChild);
        EXPECT_EQ(child.presses, 1);
        EXPECT_EQ(beneath.presses, 1);
        EXPECT_TRUE(sx::isShowing(child));
        EXPECT_TRUE(pixelNear(snapshotOf(window), overChild.x, overChild.y, childColour));
    }
}

TEST(KitMouseRouting, ChildrenOfADisabledKitComponentPassTheMouseOn)
{
    FakeHost host;
    PressCounter beneath("beneath", beneathColour);
    beneath.setBounds(0, 0, 400, 300);
    host.mainComponent.addAndMakeVisible(beneath);
    SxComponent panel("disabledPanel");
    panel.setBounds(50, 50, 200, 200);
    host.mainComponent.addAndMakeVisible(panel);
    juce::TextButton button("buttonOnDisabledPanel");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.setBounds(10, 10, 100, 40);
    panel.addAndMakeVisible(button);
    // Only the panel is disabled, not the button itself, so the button is cut off from the mouse
    // solely through its parent.
    panel.setEnabled(false);
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    // The point is (110, 80) in the main component, which lies within the sibling beneath as well
    // as the panel and the button.
    mouse.click(button, { 50, 20 });

    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(clicks, 0);
}

TEST(KitMouseRouting, AncestorListeningToNestedChildrenMissesOnlyTheHiddenPress)
{
    FakeHost host;
    juce::Component panel("panel");
    panel.setBounds(0, 0, 600, 400);
    host.mainComponent.addAndMakeVisible(panel);
    HidingChild hiding;
    hiding.setBounds(20, 20, 200, 100);
    panel.addAndMakeVisible(hiding);
    juce::Component plain("plainChild");
    plain.setBounds(20, 200, 200, 100);
    panel.addAndMakeVisible(plain);
    GestureRecorder recorder;
    // The second argument asks for the events of nested children too; without it the recorder
    // would hear only those of the panel itself.
    panel.addMouseListener(&recorder, true);
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    mouse.press(hiding, { 50, 50 });
    mouse.dragTo(hiding, { 80, 60 });
    mouse.dragTo(hiding, { 120, 70 });
    mouse.release(hiding, { 120, 70 });
    mouse.press(plain, { 50, 50 });
    mouse.dragTo(plain, { 90, 50 });
    mouse.release(plain, { 90, 50 });
    // The recorder was declared after the panel and is destroyed before it, so the panel must let
    // go of it first.
    panel.removeMouseListener(&recorder);

    // The first gesture lacks only its press, and its two drags and its release carry the mark.
    // The second is complete and unmarked, which shows that the mark ends with the gesture that
    // set it.
    EXPECT_EQ(recorder.events,
              (std::vector<juce::String> { "hidingChild drag (hidden gesture)", "hidingChild drag (hidden gesture)",
                                           "hidingChild up (hidden gesture)", "plainChild down", "plainChild drag",
                                           "plainChild up" }));
}
