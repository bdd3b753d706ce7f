#include "SxComponentTree.h"
#include "SxClock.h"
#include "SxComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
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

        juce::Component root { "root" }, a { "a" }, b { "b" }, a1 { "a1" }, a2 { "a2" }, a2x { "twin" }, b1 { "b1" };
    };
} // namespace

TEST(SxComponentTree, DescendantsAndNameSearchFollowTheLastChildFirstOrder)
{
    ThreeLevelTree tree;
    juce::Array<juce::Component*> all;
    sx::collectDescendants(tree.root, all);
    EXPECT_EQ(namesOf(all), (std::vector<juce::String> { "b", "a", "b1", "a2", "a1", "twin" }));

    juce::Array<juce::Component*> appended;
    appended.add(&tree.root);
    sx::collectDescendants(tree.a, appended);
    EXPECT_EQ(namesOf(appended), (std::vector<juce::String> { "root", "a2", "a1", "twin" }));

    EXPECT_EQ(sx::findDescendantByName(tree.root, "a1"), &tree.a1);
    EXPECT_EQ(sx::findDescendantByName(tree.root, "twin"), &tree.a2x);
    tree.b1.setName("twin"); // b's child comes before a2's in the walk
    EXPECT_EQ(sx::findDescendantByName(tree.root, "twin"), &tree.b1);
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
    const juce::String fill = "0, 0, left + parent.width, top + parent.height";

    EXPECT_EQ(sx::boundsExpression(child), "");
    sx::setBounds(child, fill);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

    child.setBounds(0, 50, 100, 30);
    EXPECT_EQ(sx::boundsExpression(child), fill);
    child.setPositioner(nullptr); // as before an animation
    child.setBounds(0, 50, 100, 30);
    child.setSize(120, 40);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(0, 50, 120, 40));
    EXPECT_EQ(sx::boundsExpression(child), fill);

    juce::Component placed("placed");
    parent.addAndMakeVisible(placed);
    sx::setBounds(placed, "(parent.width / 2) - (width / 2), 10, left + 100, top + parent.height - 20");
    EXPECT_EQ(placed.getBounds(), juce::Rectangle<int>(150, 10, 100, 280));
    parent.setSize(600, 500);
    EXPECT_EQ(placed.getBounds(), juce::Rectangle<int>(250, 10, 100, 480));
}

TEST(SxComponentTree, MousePassesOverDisabledOrTransparentKitComponents)
{
    juce::Component parent("parent");
    parent.setSize(100, 100);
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

    kit.setEnabled(false);
    EXPECT_EQ(parent.getComponentAt(overKit), &beneath);
    kit.setEnabled(true);
    parent.setEnabled(false); // disabled through an ancestor
    EXPECT_FALSE(sx::takesMouseClicks(kit));
    parent.setEnabled(true);

    kit.setAlpha(0.0f); // still flagged visible, but transparent
    EXPECT_TRUE(kit.isVisible());
    EXPECT_EQ(parent.getComponentAt(overKit), &beneath);
    kit.setAlpha(0.5f);
    EXPECT_EQ(parent.getComponentAt(overKit), &inner);
}

TEST(SxComponentTree, AlphaZeroHidesAndAlphaAboveZeroShows)
{
    juce::Component component("faded");
    for (const auto& [alpha, visible] :
         std::vector<std::pair<float, bool>> { { 0.0f, false }, { 0.4f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        sx::setAlphaAndShow(component, alpha);
        EXPECT_EQ(component.getAlpha(), alpha);
        EXPECT_EQ(component.isVisible(), visible) << "alpha " << alpha;
        EXPECT_EQ(sx::isVisible(component), visible) << "alpha " << alpha;
    }
}

TEST(SxComponentTree, OwnVisibilityNeedsTheFlagAndSomeAlphaButNotTheAncestors)
{
    juce::Component parent("page"), row("row");
    parent.addAndMakeVisible(row);
    sx::setAlphaAndShow(parent, 0.0f); // a page in the background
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
        sx::ScopedSteppedClock clock(1000);
        EXPECT_EQ(sx::millisecondCounter(), 1000u);
        clock.advance(35);
        EXPECT_EQ(sx::millisecondCounter(), 1035u);
    }
    const auto before = juce::Time::getMillisecondCounter();
    const auto now = sx::millisecondCounter();
    EXPECT_GE(now, before);
    EXPECT_LE(now, juce::Time::getMillisecondCounter());
}
