/*
 * Drives a row of tab segments and the page stack behind it through real mouse clicks, once at
 * each side edge of the window. For each edge the test wires three objects together: the segment
 * row, the tab controller that owns the pages, and a layer that records what it is told. It clicks
 * the segment that is already selected, then another one, and checks page visibility, the recorded
 * calls and the title bubble. Finally it waits for the bubble to disappear and detaches everything
 * before the next edge.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxMainTabController.h"
#include "TabTestLayer.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testing_support;

TEST(KitTabs, ClickingASegmentShowsItsPageAndItsTitleInABubbleThatKeepsInsideTheWindow)
{
    TestImageStore store;
    store.putUIImage("activity-window_small", solidImage(40, 40, juce::Colour(60, 60, 60)));
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    const juce::StringArray titles { "Adjust", "Shapes and edges of the pieces", "Paper texture and its relief" };

    struct Case
    {
        const char* where;
        int rowX;
        int clicked;
    };
    // With the row starting at mainWidth - 140 and 140 wide, its last button sits close to the
    // right window edge, so a bubble centred on it would stick out. The row at x = 0 does the same
    // for the left edge.
    const Case cases[] = { { "right edge", FakeHost::mainWidth - 140, 2 }, { "left edge", 0, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        RememberingTabLayer layer;
        std::vector<std::unique_ptr<SxMainTabComponent>> pages;
        SxTabSegmentController row;
        SxMainTabController tabs;
        row.setBounds(c.rowX, 700, 140, 40);
        tabs.setBounds(c.rowX, 250, 140, 400);
        host.mainComponent.addAndMakeVisible(row);
        host.mainComponent.addAndMakeVisible(tabs);
        tabs.segments = &row;
        row.owner = &tabs;
        tabs.owner = &layer;
        for (const auto& title : titles)
        {
            pages.push_back(std::make_unique<SxMainTabComponent>(true));
            pages.back()->setHomeButtonImages(solidImage(60, 60, juce::Colours::grey),
                                              solidImage(60, 60, juce::Colours::white),
                                              solidImage(60, 60, juce::Colours::orange));
            pages.back()->setName(title);
            pages.back()->callback = &layer;
            tabs.addTab(pages.back().get());
        }
        tabs.layoutTabSegments();
        // Laying out the segments has already selected the first page, which is why pages[0] leads
        // the expected list further down.
        ASSERT_EQ(layer.selected.size(), 1u);
        const int childrenBefore = host.mainComponent.getNumChildComponents();

        // The selected segment takes no click.
        mouse.click(*pages[0]->getHomeButton(), { 15, 15 });
        EXPECT_EQ(host.mainComponent.getNumChildComponents(), childrenBefore);
        EXPECT_TRUE(layer.remembered.empty());
        EXPECT_EQ(layer.selected.size(), 1u);

        auto& clicked = *pages[static_cast<size_t>(c.clicked)];
        auto& button = *clicked.getHomeButton();
        mouse.click(button, { 15, 15 });
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(sx::isVisible(*pages[i]), pages[i].get() == &clicked) << i;
        EXPECT_EQ(layer.remembered, std::vector<int> { c.clicked });
        EXPECT_EQ(layer.selected, (std::vector<SxMainTabComponent*> { pages[0].get(), &clicked }));
        EXPECT_EQ(row.getSelected(), &button);

        ASSERT_EQ(host.mainComponent.getNumChildComponents(), childrenBefore + 1);
        // The bubble is the newest child, so it sits at the old child count. A SafePointer turns
        // null when its component is deleted, which is how the end of the bubble is noticed.
        juce::Component::SafePointer<juce::Component> bubble =
            dynamic_cast<SxImageComponent*>(host.mainComponent.getChildComponent(childrenBefore));
        ASSERT_NE(bubble, nullptr);
        auto* label = dynamic_cast<juce::Label*>(bubble->getChildComponent(0));
        ASSERT_NE(label, nullptr);
        juce::Component::SafePointer<juce::Component> labelWatch = label;
        EXPECT_EQ(label->getText(), titles[c.clicked]);
        EXPECT_TRUE(bubble->isVisible());
        const auto buttonArea = host.mainComponent.getLocalArea(&button, button.getLocalBounds());
        EXPECT_EQ(bubble->getBottom(), buttonArea.getY() - 9);
        // The bubble is pushed back until it touches the window edge exactly.
        if (c.rowX > 0)
            EXPECT_EQ(bubble->getRight(), FakeHost::mainWidth);
        else
            EXPECT_EQ(bubble->getX(), 0);

        // Fading in 300 ms, shown until 1300, fading out, gone at 1650.
        EXPECT_TRUE(pumpUntil([&] { return bubble == nullptr && labelWatch == nullptr; }));
        EXPECT_EQ(host.mainComponent.getNumChildComponents(), childrenBefore);

        // The pages, the row and the tabs are locals of this pass, while the host outlives them,
        // so they are detached before they go.
        tabs.clearTabs();
        host.mainComponent.removeChildComponent(&row);
        host.mainComponent.removeChildComponent(&tabs);
    }
}
