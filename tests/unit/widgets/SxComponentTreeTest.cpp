/*
 * Exercises the free functions that walk a component tree, place components by text expressions,
 * and decide what counts as visible or clickable, along with a clock that can be stepped by hand.
 * The trees are small and built in place, and the checks go through JUCE's own hit testing and
 * focus traversal where the result matters to a user. Visibility here has two parts, the
 * component's flag and its alpha, and many checks change one while watching the other. Order
 * matters too: walks take the last added child first.
 */
#include "SxComponentTree.h"
#include "SxClock.h"
#include "SxColorPicker.h"
#include "SxColorPickerRows.h"
#include "SxComponent.h"
#include "SxSliderBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // Registers itself for its whole lifetime and takes itself off again in the destructor, so it
    // has to be destroyed before the component it watches.
    class VisibilityWitness : public juce::ComponentListener
    {
    public:
        explicit VisibilityWitness(juce::Component& watched) : component(watched) { component.addComponentListener(this); }
        ~VisibilityWitness() override { component.removeComponentListener(this); }
        void componentVisibilityChanged(juce::Component&) override { ++notifications; }

        int notifications = 0;

    private:
        juce::Component& component;
    };

    // Turns pointers into names in the same order, so a failed comparison prints readable text.
    std::vector<juce::String> namesOf(const juce::Array<juce::Component*>& components)
    {
        std::vector<juce::String> names;
        for (auto* c : components)
            names.push_back(c->getName());
        return names;
    }

    // root
    //   a  (a1, a2 (a2x))
    //   b  (b1)
    // with a2x and b1 also named "twin".
    struct ThreeLevelTree
    {
        ThreeLevelTree()
        {
            root.addAndMakeVisible(a);
            root.addAndMakeVisible(b);
            a.addAndMakeVisible(a1);
            a.addAndMakeVisible(a2);
            a2.addAndMakeVisible(a2x);
            b.addAndMakeVisible(b1);
        }

        // Members are destroyed in reverse order, b1 first and root last, so a child always leaves
        // a parent that still exists. b1 carries its own name until the search test renames it.
        juce::Component root { "root" }, a { "a" }, b { "b" }, a1 { "a1" }, a2 { "a2" }, a2x { "twin" }, b1 { "b1" };
    };
} // namespace

TEST(SxComponentTree, DescendantsAndNameSearchFollowTheLastChildFirstOrder)
{
    ThreeLevelTree tree;
    juce::Array<juce::Component*> all;
    sx::collectDescendants(tree.root, all);
    // The children of one parent are listed together, last added first, before any of their own
    // children. Root gives b and a; b gives b1; a gives a2 and a1; a2 gives the twin.
    EXPECT_EQ(namesOf(all), (std::vector<juce::String> { "b", "a", "b1", "a2", "a1", "twin" }));

    juce::Array<juce::Component*> appended;
    // Fills the array beforehand to show that the walk appends and keeps what is already there.
    appended.add(&tree.root);
    sx::collectDescendants(tree.a, appended);
    EXPECT_EQ(namesOf(appended), (std::vector<juce::String> { "root", "a2", "a1", "twin" }));

    EXPECT_EQ(sx::findDescendantByName(tree.root, "a1"), &tree.a1);
    EXPECT_EQ(sx::findDescendantByName(tree.root, "twin"), &tree.a2x);
    tree.b1.setName("twin"); // b's child comes before a2's in the walk
    EXPECT_EQ(sx::findDescendantByName(tree.root, "twin"), &tree.b1);
    // The starting component is not a candidate for its own search; the check on a1 below shows
    // the same for a component without children.
    EXPECT_EQ(sx::findDescendantByName(tree.root, "root"), nullptr);
    EXPECT_EQ(sx::findDescendantByName(tree.root, "missing"), nullptr);
    EXPECT_EQ(sx::findDescendantByName(tree.a1, "a1"), nullptr);
}

TEST(SxComponentTree, TextBoundsSurviveNumericPlacementAndFollowTheParent)
{
    juce::Component parent("parent");
    parent.setSize(400, 300);
    juce::Component child("child");
    parent.addAndMakeVisible(child);
    // The third and fourth terms are the right and bottom edges, not a width and height, which is
    // why they start from left and top.
    const juce::String fill = "0, 0, left + parent.width, top + parent.height";

    EXPECT_EQ(sx::boundsExpression(child), "");
    sx::setBounds(child, fill);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

    // Placing by numbers must not lose the text, which the next line reads back unchanged.
    child.setBounds(0, 50, 100, 30);
    EXPECT_EQ(sx::boundsExpression(child), fill);
    // With the positioner gone, the numeric bounds hold, yet the expression text can still be read
    // afterwards. It must therefore be kept somewhere other than in the positioner.
    child.setPositioner(nullptr); // as before an animation
    child.setBounds(0, 50, 100, 30);
    child.setSize(120, 40);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(0, 50, 120, 40));
    EXPECT_EQ(sx::boundsExpression(child), fill);

    juce::Component placed("placed");
    parent.addAndMakeVisible(placed);
    // The width comes from the right edge, left + 100, and the left edge needs that width: 400 / 2
    // - 100 / 2 = 150. The bottom is 10 + 300 - 20 = 290, which gives a height of 280.
    sx::setBounds(placed, "(parent.width / 2) - (width / 2), 10, left + 100, top + parent.height - 20");
    EXPECT_EQ(placed.getBounds(), juce::Rectangle<int>(150, 10, 100, 280));
    // No new call to sx::setBounds is made; the change of parent size alone moves the child to 600
    // / 2 - 50 = 250 and its bottom to 10 + 500 - 20 = 490.
    parent.setSize(600, 500);
    EXPECT_EQ(placed.getBounds(), juce::Rectangle<int>(250, 10, 100, 480));
}

TEST(SxComponentTree, MousePassesOverDisabledOrTransparentKitComponents)
{
    juce::Component parent("parent");
    parent.setSize(100, 100);
    // A juce::Component starts out invisible, and getComponentAt finds nothing inside an invisible
    // parent.
    parent.setVisible(true);
    juce::Component beneath("beneath");
    beneath.setBounds(0, 0, 100, 100);
    parent.addAndMakeVisible(beneath);
    SxComponent kit("kit");
    kit.setBounds(0, 0, 50, 50);
    parent.addAndMakeVisible(kit);
    juce::Component inner("inner");
    inner.setBounds(0, 0, 50, 50);
    kit.addAndMakeVisible(inner);
    const juce::Point<int> overKit(10, 10);

    EXPECT_EQ(parent.getComponentAt(overKit), &inner);

    // Disabling the kit component also takes its enabled child out of the hit test, so the click
    // lands on the sibling underneath.
    kit.setEnabled(false);
    EXPECT_EQ(parent.getComponentAt(overKit), &beneath);
    kit.setEnabled(true);
    parent.setEnabled(false); // disabled through an ancestor
    // Asked directly, the kit component declines the click although its own enabled flag is still
    // set.
    EXPECT_FALSE(sx::takesMouseClicks(kit));
    parent.setEnabled(true);

    kit.setAlpha(0.0f); // still flagged visible, but transparent
    EXPECT_TRUE(kit.isVisible());
    EXPECT_EQ(parent.getComponentAt(overKit), &beneath);
    kit.setAlpha(0.5f);
    EXPECT_EQ(parent.getComponentAt(overKit), &inner);
}

TEST(SxComponentTree, MousePassesOverDisabledOrTransparentChipsButtonsAndSliders)
{
    std::vector<std::unique_ptr<juce::Component>> controls;
    controls.push_back(std::make_unique<SxColorPicker>("chip", juce::Colours::red, juce::Colours::white));
    controls.push_back(std::make_unique<SxColorButton>("colourButton", juce::Colours::red, juce::Colours::black, true));
    controls.push_back(std::make_unique<SxTransparencyColorButton>("transparencyButton"));
    controls.push_back(std::make_unique<SxSliderBase>("slider"));
    for (auto& control : controls)
    {
        juce::Component parent("parent");
        parent.setSize(100, 100);
        parent.setVisible(true);
        control->setBounds(0, 0, 60, 40);
        parent.addAndMakeVisible(*control);
        const juce::Point<int> over(30, 20);
        const juce::String name = control->getName();

        // A control may answer through one of its own child components, so a hit on a descendant
        // counts as well.
        EXPECT_TRUE(parent.getComponentAt(over) == control.get() || control->isParentOf(parent.getComponentAt(over)))
            << name;
        control->setEnabled(false);
        // Nothing else lies under the control, so a click that passes over it reaches the parent
        // itself.
        EXPECT_EQ(parent.getComponentAt(over), &parent) << name << " disabled";
        control->setEnabled(true);
        control->setAlpha(0.0f);
        EXPECT_EQ(parent.getComponentAt(over), &parent) << name << " transparent";
        // The control belongs to the vector and outlives this turn's parent, so it is taken out
        // before the parent goes.
        parent.removeChildComponent(control.get());
    }
}

TEST(SxComponentTree, AlphaZeroHidesAKitComponentWithoutTouchingItsVisibleFlagAndAlphaAboveZeroShows)
{
    juce::Component parent("page");
    SxComponent component("faded");
    parent.addAndMakeVisible(component);
    VisibilityWitness witness(component);
    for (const auto& [alpha, visible] :
         std::vector<std::pair<float, bool>> { { 0.0f, false }, { 0.4f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        sx::setAlphaAndShow(component, alpha);
        // JUCE stores alpha in 255 steps, and these values come back exactly: 0.4 is 102 of 255. A
        // value between steps would fail this comparison.
        EXPECT_EQ(component.getAlpha(), alpha);
        EXPECT_TRUE(component.isVisible()) << "alpha " << alpha;
        EXPECT_EQ(sx::isVisible(component), visible) << "alpha " << alpha;
    }
    // The flag stayed set through all four alpha changes, so listeners heard nothing.
    EXPECT_EQ(witness.notifications, 0);

    // A component hidden by its flag is shown by some alpha.
    component.setVisible(false);
    // Hiding through the flag has itself notified the witness, so the count restarts before the
    // call under test.
    witness.notifications = 0;
    sx::setAlphaAndShow(component, 0.5f);
    EXPECT_TRUE(component.isVisible());
    EXPECT_EQ(witness.notifications, 1);

    // One that the framework would still hand the mouse loses its flag too.
    juce::Component plain("plain");
    parent.addAndMakeVisible(plain);
    sx::setAlphaAndShow(plain, 0.0f);
    EXPECT_FALSE(plain.isVisible());
    sx::setAlphaAndShow(plain, 1.0f);
    EXPECT_TRUE(plain.isVisible());
}

TEST(SxComponentTree, KeyboardFocusPassesOverWhatAlphaHides)
{
    SxComponent panel("panel");
    panel.setBounds(0, 0, 300, 300);
    const auto editor = [](const char* name, int y)
    {
        auto* added = new juce::TextEditor(name);
        added->setBounds(0, y, 100, 20);
        return added;
    };
    juce::TextEditor* first = editor("first", 0);
    auto* row = new SxComponent("row");
    row->setBounds(0, 40, 300, 40);
    // Its y of 0 is relative to the row at 40, which puts it between the editors at 0 and 100 in
    // the panel.
    juce::TextEditor* second = editor("second", 0);
    juce::TextEditor* third = editor("third", 100);
    panel.addAndMakeVisible(first);
    panel.addAndMakeVisible(row);
    row->addAndMakeVisible(second);
    panel.addAndMakeVisible(third);
    panel.setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    const auto traverser = panel.createKeyboardFocusTraverser();

    EXPECT_EQ(traverser->getNextComponent(first), second);
    sx::setAlphaAndShow(*row, 0.0f);
    // The second editor still has full alpha of its own; it is skipped because its row is
    // transparent.
    EXPECT_EQ(traverser->getNextComponent(first), third);
    EXPECT_EQ(traverser->getPreviousComponent(third), first);
    EXPECT_EQ(traverser->getAllComponents(&panel), (std::vector<juce::Component*> { first, third }));
    sx::setAlphaAndShow(*first, 0.0f);
    // With the first editor hidden and the second inside a hidden row, the third is the one left
    // to receive the initial focus.
    EXPECT_EQ(traverser->getDefaultComponent(&panel), third);
}

TEST(SxComponentTree, OwnVisibilityNeedsTheFlagAndSomeAlphaButNotTheAncestors)
{
    juce::Component parent("page"), row("row");
    parent.addAndMakeVisible(row);
    sx::setAlphaAndShow(parent, 0.0f); // a page in the background
    // The answer concerns the row's own flag and alpha, so the faded page around it makes no
    // difference.
    EXPECT_TRUE(sx::isVisible(row));
    row.setAlpha(0.0f); // flagged visible, but transparent
    EXPECT_FALSE(sx::isVisible(row));
    row.setAlpha(1.0f);
    row.setVisible(false);
    EXPECT_FALSE(sx::isVisible(row));
}

TEST(SxClock, SteppedClockReplacesTheCounterWhileItLives)
{
    {
        // The inner scope ends the stepped clock before the second half of the test, which needs
        // real time again. Until then time moves by advance alone: 1000 + 35 = 1035.
        sx::ScopedSteppedClock clock(1000);
        EXPECT_EQ(sx::millisecondCounter(), 1000u);
        clock.advance(35);
        EXPECT_EQ(sx::millisecondCounter(), 1035u);
    }
    const auto before = juce::Time::getMillisecondCounter();
    const auto now = sx::millisecondCounter();
    // Real time cannot be compared with a fixed number, so the reading is held between one taken
    // before it and one taken after it.
    EXPECT_GE(now, before);
    EXPECT_LE(now, juce::Time::getMillisecondCounter());
}
