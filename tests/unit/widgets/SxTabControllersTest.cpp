/*
 * Checks how a tab controller, its row of segment buttons and the pages of a layer work together,
 * and how the text bubble above a tab lives and dies. Pages and their home buttons belong to the
 * layer: the controllers take them in as children while shown and must give them back on
 * clearTabs() or on their own destruction, in whichever order things go. Selecting a tab shows one
 * page, moves the highlight in the row and reports to the layer. The bubble is a child of the main
 * component, yet is deleted along with its message.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxComponentTree.h"
#include "SxMainTabController.h"
#include "SxTabTextAnimationComponent.h"
#include "TabTestLayer.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
    // A layer's pages (60-px segment images, shown 30 px wide) in a tab
    // controller of 280 x 400 linked with a 400 x 40 segment row.
    class SxTabControllersTest : public testing::Test
    {
    protected:
        SxTabControllersTest()
        {
            tabs.setSize(280, 400);
            row.setSize(400, 40);
            tabs.segments = &row;
            row.owner = &tabs;
            tabs.owner = &layer;
        }

        void addPages(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                auto page = std::make_unique<SxMainTabComponent>(true);
                // Three solid colours let a snapshot tell which image a button draws: the third
                // appears on the selected button and the first, grey, on one not yet selected.
                page->setHomeButtonImages(solidImage(60, 60, juce::Colours::grey),
                                          solidImage(60, 60, juce::Colours::white), solidImage(60, 60, selectedColour));
                page->setName("page " + juce::String(i));
                page->callback = &layer;
                pages.push_back(std::move(page));
            }
        }

        void showPages()
        {
            // Tests may have deleted a page and left an empty slot, which is skipped. The row is
            // laid out once, after the last page is added.
            for (auto& page : pages)
                if (page != nullptr)
                    tabs.addTab(page.get());
            tabs.layoutTabSegments();
        }

        const juce::Colour selectedColour { 200, 60, 60 };
        RememberingTabLayer layer;
        // The layer's pages outlive the controllers here, as in the program.
        std::vector<std::unique_ptr<SxMainTabComponent>> pages;
        // Declared before the controller that points to it, so it is destroyed after it.
        SxTabSegmentController row;
        SxMainTabController tabs;
    };
} // namespace

TEST_F(SxTabControllersTest, ThreeSegmentsMakeACentredRowWithTheHighlightBehindTheSelectedOne)
{
    addPages(3);
    showPages();
    auto* buttons = row.getRow();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isVisible());
    // Each segment takes its 30-pixel button plus 14 of spacing, half on each side: 3 x 44 = 132,
    // centred in 400 at x 134. The first button therefore starts 7 inside the row.
    EXPECT_EQ(buttons->getBounds(), juce::Rectangle<int>(200 - 66, 0, 132, 40));
    EXPECT_EQ(pages[0]->getHomeButton()->getBounds(), juce::Rectangle<int>(7, 5, 30, 30));
    EXPECT_EQ(pages[1]->getHomeButton()->getX(), 7 + 30 + 14);
    EXPECT_EQ(pages[0]->getHomeButton()->getName(), "0");
    EXPECT_EQ(pages[2]->getHomeButton()->getName(), "2");
    EXPECT_EQ(row.getSelected(), pages[0]->getHomeButton());
    EXPECT_EQ(tabs.getCurrentIndex(), 0);

    // The box spans the selected button and half the spacing on each side.
    const auto picture = snapshotOf(row);
    const juce::Colour box(52, 52, 52), none(0x00000000);
    // The highlight covers one segment, x 134 to 177, so 133 and 178 are the first pixels outside
    // it. The second button starts at 134 + 51 = 185, which puts 181 in its empty margin and 190
    // on its image.
    EXPECT_TRUE(pixelNear(picture, 134, 0, box));
    EXPECT_TRUE(pixelNear(picture, 177, 39, box));
    EXPECT_TRUE(pixelNear(picture, 133, 20, none));
    EXPECT_TRUE(pixelNear(picture, 178, 20, none));
    EXPECT_TRUE(pixelNear(picture, 134 + 7 + 15, 20, selectedColour));
    EXPECT_TRUE(pixelNear(picture, 181, 20, none));                                // nothing behind the other buttons
    EXPECT_TRUE(pixelNear(picture, 190, 20, juce::Colours::grey.withAlpha(0.9f))); // never selected yet

    row.centred = false;
    // The pages are taken out and shown again so that the row is laid out anew with the changed
    // flag.
    tabs.clearTabs();
    showPages();
    EXPECT_EQ(row.getRow()->getX(), 0);
}

TEST_F(SxTabControllersTest, OnePageShowsNoRowAndNoHighlight)
{
    addPages(1);
    showPages();
    ASSERT_NE(row.getRow(), nullptr);
    EXPECT_FALSE(row.getRow()->isVisible());
    EXPECT_EQ(tabs.getCurrentIndex(), 0);
    const auto picture = snapshotOf(row);
    // A lone segment would be centred at x 178 to 221, so these three positions would hit its
    // button or highlight if either were drawn.
    for (int x : { 185, 200, 215 })
        EXPECT_TRUE(pixelNear(picture, x, 20, juce::Colour(0x00000000)));
}

TEST_F(SxTabControllersTest, SelectingATabShowsOnlyItsPageRemembersItAndTellsThePageOnce)
{
    addPages(3);
    showPages();
    // Showing the pages has already selected the first one, so the records are emptied to count
    // only what follows.
    layer.remembered.clear();
    layer.selected.clear();

    tabs.selectTab(2, true);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(sx::isVisible(*pages[static_cast<size_t>(i)]), i == 2) << i;
        EXPECT_EQ(pages[static_cast<size_t>(i)]->getBounds(), tabs.getLocalBounds());
    }
    EXPECT_EQ(row.getSelected(), pages[2]->getHomeButton());
    EXPECT_EQ(layer.remembered, std::vector<int> { 2 });
    EXPECT_EQ(layer.selected, std::vector<SxMainTabComponent*> { pages[2].get() });

    tabs.selectTab(2, true); // the page shown already
    tabs.selectTabPage(pages[2].get());
    tabs.selectTab(3, true); // names no page
    tabs.selectTab(-1, true);
    // The row has to ignore positions outside 0 to 2 just as the controller does; either path
    // could otherwise lose the selection or add a record.
    row.selectSegment(-1, true, true);
    row.selectSegment(3, true, true);
    EXPECT_EQ(tabs.getCurrentIndex(), 2);
    EXPECT_EQ(row.getSelected(), pages[2]->getHomeButton());
    EXPECT_EQ(layer.remembered.size(), 1u);
    EXPECT_EQ(layer.selected.size(), 1u);

    tabs.selectTab(1, false); // shown, but not remembered
    tabs.selectTabPage(pages[0].get());
    // The second argument of selectTab() governs remembering only: page 1 is missing from this
    // list, yet it counts among the three pages told of their selection.
    EXPECT_EQ(layer.remembered, (std::vector<int> { 2, 0 }));
    EXPECT_EQ(layer.selected.size(), 3u);
    EXPECT_TRUE(sx::isVisible(*pages[0]));
    EXPECT_FALSE(sx::isVisible(*pages[1]));
}

TEST_F(SxTabControllersTest, PagesAndTheirButtonsSurviveClearingAndReShowingInAnyOrder)
{
    addPages(3);
    showPages();
    tabs.selectTab(2, true);

    // Showing the same layer again uses the same buttons, none left selected.
    tabs.clearTabs();
    EXPECT_EQ(tabs.getNumChildComponents(), 0);
    EXPECT_EQ(pages[2]->getHomeButton()->getParentComponent(), nullptr);
    bool takesClicks = false, childrenTakeClicks = false;
    pages[2]->getHomeButton()->getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_TRUE(takesClicks);
    showPages();
    tabs.selectTab(1, true);
    EXPECT_EQ(row.getNumSegments(), 3);
    EXPECT_EQ(pages[1]->getHomeButton()->getParentComponent(), row.getRow());
    snapshotOf(row);

    // A page deleted by its layer before the controller is cleared.
    pages[0].reset();
    // The controller still lists the deleted page here. Painting, selecting its index and clearing
    // must each cope with the empty place; the picture itself is not looked at.
    snapshotOf(row);
    tabs.selectTab(0, true);
    tabs.clearTabs();
    showPages();
    EXPECT_EQ(tabs.getNumPages(), 2);

    // New home images replace the button, wherever the old one was.
    pages[1]->setHomeButtonImages(solidImage(40, 40, juce::Colours::blue), solidImage(40, 40, juce::Colours::blue),
                                  solidImage(40, 40, juce::Colours::blue));
    EXPECT_EQ(pages[1]->getHomeButton()->getWidth(), 20);
    // Although addPages() named this page, its title is empty once the button has been replaced.
    EXPECT_EQ(pages[1]->getPageTitle(), "");
    snapshotOf(row);
    tabs.clearTabs();
}

TEST_F(SxTabControllersTest, ControllersGoingFirstLeaveThePagesAndButtonsToTheLayer)
{
    addPages(2);
    auto ownTabs = std::make_unique<SxMainTabController>();
    auto ownRow = std::make_unique<SxTabSegmentController>();
    ownTabs->segments = ownRow.get();
    ownRow->owner = ownTabs.get();
    for (auto& page : pages)
        ownTabs->addTab(page.get());
    ownTabs->layoutTabSegments();
    ownRow.reset();
    // The row is already gone although the controller was linked to it, so selecting has to work
    // without a row.
    ownTabs->selectTab(1, true);
    ownTabs.reset();
    EXPECT_EQ(pages[1]->getParentComponent(), nullptr);
    EXPECT_EQ(pages[1]->getHomeButton()->getParentComponent(), nullptr);
    // The click is only posted here; the dispatch below delivers it, and would call into a
    // destroyed controller if one were still registered.
    pages[1]->getHomeButton()->triggerClick(); // no listener left behind
    EXPECT_TRUE(dispatchPendingMessages());
}

TEST(SxTabPages, ANewPageHasTheHomeButtonOfItsImagesAndSetNameTitlesIt)
{
    TestImageStore store;
    // The images must be in the store before the page is constructed, since its constructor builds
    // the button from them at half size, 52 x 48 becoming 26 x 24.
    store.putUIImage("icon_tab_home", solidImage(52, 48, juce::Colours::grey));
    store.putUIImage("icon_tab_home_down", solidImage(52, 48, juce::Colours::white));
    SxMainTabComponent page(false);
    auto* button = page.getHomeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "SxHomeTabButton");
    EXPECT_EQ(button->getWidth(), 26);
    EXPECT_EQ(button->getHeight(), 24);
    EXPECT_EQ(button->getParentComponent(), nullptr);
    EXPECT_EQ(button->selectedImage.getPixelAt(0, 0), juce::Colours::white);
    EXPECT_EQ(button->unselectedImage.getPixelAt(0, 0), juce::Colours::grey);
    EXPECT_FALSE(page.getScroller()->isVerticalScrollBarShown());

    page.setName("Adjust");
    EXPECT_EQ(page.getPageTitle(), "Adjust");
    EXPECT_EQ(button->text, "Adjust");
}

TEST(SxTabTextBubble, TheBubbleStaysInsideTheMainComponentAndGoesWithItsMessage)
{
    FakeHost host;
    struct Case
    {
        int anchorX;
        juce::String text;
        // A value of -2 stands for a right edge held at the main component's width; 0 and above is
        // the x position itself.
        int expectedX; // -1: centred over the anchor
    };
    const Case cases[] = {
        { 600, "Adjust", -1 },
        { FakeHost::mainWidth - 20, "A long page title near the right edge", -2 },
        { 0, "A long page title near the left edge", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        juce::Component anchor;
        anchor.setBounds(c.anchorX, 700, 30, 30);
        host.mainComponent.addAndMakeVisible(anchor);
        auto message = std::make_unique<SxTabTextAnimationComponent>();
        // A SafePointer turns null when its component is deleted, which lets the test look at
        // bubble and label after the message has gone.
        juce::Component::SafePointer<juce::Component> bubble = message->getBubble();
        juce::Component::SafePointer<juce::Component> label = message->getLabel();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getParentComponent(), &host.mainComponent);
        EXPECT_FALSE(sx::isVisible(*bubble));
        message->setMessageText(c.text);
        // Comes after the text is set, because the bubble's width, and with it the centring,
        // follows from the label.
        message->positionAbove(&anchor, -5);

        const int width = message->getLabel()->getRequiredWidth() + 30;
        EXPECT_EQ(bubble->getWidth(), width);
        EXPECT_EQ(bubble->getBottom(), 700 - 9);
        if (c.expectedX == -1)
            EXPECT_EQ(bubble->getX(), c.anchorX + 15 - width / 2);
        else if (c.expectedX == -2)
            EXPECT_EQ(bubble->getRight(), FakeHost::mainWidth);
        else
            EXPECT_EQ(bubble->getX(), c.expectedX);
        EXPECT_NEAR(label->getBounds().getCentreX(), bubble->getWidth() / 2, 1);
        EXPECT_NEAR(label->getBounds().getCentreY(), bubble->getHeight() / 2, 1);

        message.reset();
        EXPECT_EQ(bubble, nullptr);
        EXPECT_EQ(label, nullptr);
    }
}

TEST(SxTabTextBubble, FadesOutAfterItsDisplayTimeAndThenDeletesItselfAndItsBubble)
{
    FakeHost host;
    // The message deletes itself at the end of its fade, so the test must not own it and only
    // watches it.
    juce::Component::SafePointer<SxTabTextAnimationComponent> message(new SxTabTextAnimationComponent());
    juce::Component::SafePointer<juce::Component> bubble = message->getBubble();
    message->showMessage(300);
    EXPECT_FALSE(message->isFading());
    message->fadeOutMessage(300);
    EXPECT_TRUE(message->isFading());
    message->showMessage(300); // a new request during the fade-out shows it again
    EXPECT_FALSE(message->isFading());

    // With no display time and no duration the whole life of the message passes while pumpUntil
    // runs the loop.
    message->displayMs = 0;
    message->showMessage(0);
    EXPECT_TRUE(pumpUntil([&] { return message == nullptr; }));
    EXPECT_EQ(bubble, nullptr);
}

// The framework's shutdown runs in a process of its own, so that it takes no
// other test's framework objects with it.
TEST(SxTabTextBubble, OneStillPendingAtQuitIsDeletedWithItsBubble)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // copy of this one, so deleteAll() finds only what the block below created. The block reports
    // through its exit code: 0 only if message and bubble are both gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakeHost host;
            auto* pending = new SxTabTextAnimationComponent();
            juce::Component::SafePointer<juce::Component> message(pending);
            juce::Component::SafePointer<juce::Component> bubble(pending->getBubble());
            pending->showMessage(300);
            juce::DeletedAtShutdown::deleteAll();
            std::_Exit(message == nullptr && bubble == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
