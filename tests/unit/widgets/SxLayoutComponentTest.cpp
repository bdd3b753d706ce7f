/*
 * Exercises a layout that puts a row controller inside the content of a scroller: its sizes, its
 * scrolling, which rows get update(), and how the content height follows rows being hidden or
 * shown. Adding an item only registers it; layoutItems() attaches it, and from then on the layout
 * owns it, so rows that were never attached stay the test's to delete. Visibility requests go to
 * the controller and take effect in relayout(). Timed changes run on a stepped clock, with the
 * animator ticked by hand.
 */
#include "SxLayoutComponent.h"
#include "SxClock.h"
#include "SxComponentTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class TestLayout : public SxLayoutComponent
    {
    public:
        using SxLayoutComponent::animator;
        using SxLayoutComponent::SxLayoutComponent;
    };

    // A row that counts the updates it receives.
    class CountingRow : public SxComponent
    {
    public:
        // A 30 px row plus the spacing of 10 takes 40 px, the step used in the expected heights.
        explicit CountingRow(int height = 30) : SxComponent("countingRow") { setSize(100, height); }
        void update() override { ++updates; }
        int updates = 0;
    };

    juce::MouseEvent dragEvent(juce::Component& on, juce::Point<int> position, juce::Point<int> down, int ms)
    {
        // Both positions are relative to `on`. The press is fixed at 1000 ms and `ms` counts from
        // it, so it sets how fast the drag appears.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                                juce::Time(1000 + ms), down.toFloat(), juce::Time(1000), 1, position != down);
    }
} // namespace

TEST(SxLayoutComponent, ANewLayoutHasItsScrollerSpacingMarginAndAnEmptyContentOf15)
{
    for (const bool scrollable : { true, false })
    {
        SCOPED_TRACE(scrollable ? "scrollable" : "fixed");
        SxLayoutComponent layout(scrollable);
        layout.setSize(300, 200);
        auto* scroller = layout.getScroller();
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->getName(), "SxLayoutComponentScroller");
        EXPECT_EQ(scroller->getBounds(), layout.getLocalBounds());
        EXPECT_EQ(scroller->isVerticalScrollBarShown(), scrollable);
        EXPECT_FALSE(scroller->isHorizontalScrollBarShown());
        EXPECT_EQ(scroller->getScrollBarThickness(), 10);
        EXPECT_EQ(layout.getController()->getRowSpacing(), 10);
        EXPECT_EQ(layout.getController()->topMargin, 10);
        // The top margin of 10 plus 5 below the rows.
        EXPECT_EQ(layout.getContent()->getHeight(), 15);
        EXPECT_EQ(layout.getContent()->getName(), "SxLayoutComponentScrollerInsideComponent");

        // Forty rows overflow the view; a drag on a row scrolls only a
        // scrollable layout.
        for (int i = 0; i < 40; ++i)
            layout.addItem(new CountingRow(), false);
        layout.layoutItems();
        // 1615 px of content against a 200 px view. The widths are the same for both kinds of
        // layout, whether the scroll bar shows or not.
        EXPECT_EQ(layout.getContent()->getBounds(), juce::Rectangle<int>(0, 0, 292, 10 + 40 * 40 + 5));
        EXPECT_EQ(layout.getController()->getBounds(), juce::Rectangle<int>(5, 0, 279, 10 + 40 * 40 + 5));
        auto& row = *layout.getController()->getRows()[2];
        const juce::Point<int> down(50, 10);
        scroller->mouseDown(dragEvent(row, down, down, 0));
        scroller->mouseDrag(dragEvent(row, { 50, -40 }, down, 20));
        scroller->mouseUp(dragEvent(row, { 50, -40 }, down, 20));
        EXPECT_EQ(scroller->getViewPositionY() > 0, scrollable);
        // Stops the fling that so quick a drag, 50 px in 20 ms, may have started.
        scroller->stopTimer(SxScroller::flingTimer);
    }
}

TEST(SxLayoutComponent, UpdateReachesTheRowsKeptThroughTheClassOnly)
{
    SxLayoutComponent layout(true);
    auto* twice = new CountingRow();
    auto* direct = new CountingRow();
    auto* removed = new CountingRow();
    auto* child = new CountingRow();
    layout.addItem(twice, false);
    layout.insertItemAtTop(twice, false);
    layout.getController()->addRow(direct);
    layout.addItem(removed, false);
    layout.removeItem(removed);
    layout.addAndMakeVisible(child);
    layout.update();
    // The row was registered twice and the duplicate is kept, so one update() reaches it twice.
    EXPECT_EQ(twice->updates, 2);
    // Added straight to the controller, so the layout has no record of it to update.
    EXPECT_EQ(direct->updates, 0);
    EXPECT_EQ(removed->updates, 0);
    EXPECT_EQ(child->updates, 1);

    // insertItemBefore keeps the new row, not the existing one.
    auto* inserted = new CountingRow();
    layout.insertItemBefore(inserted, direct, false);
    layout.update();
    EXPECT_EQ(inserted->updates, 1);
    EXPECT_EQ(direct->updates, 0);
    // The controller holds twice, twice, direct, so `direct` is at 2 and the new row lands at 1,
    // between the two entries.
    EXPECT_EQ(layout.getController()->getRows().indexOf(inserted), 1); // above the row before `direct`
    // Attaches the rows so that the layout deletes them; `removed` is no longer among them and is
    // deleted here.
    layout.layoutItems();
    delete removed;
}

TEST(SxLayoutComponent, ClearedAndDeletedRowsAreNotUpdatedAgain)
{
    SxLayoutComponent layout(true);
    auto* left = new CountingRow();
    auto* right = new CountingRow();
    const auto single = std::make_unique<CountingRow>();
    layout.addTwoColumnItem(left, right, false);
    layout.addItem(single.get(), false);
    layout.layoutItems();
    layout.clearItems();
    layout.update();
    // Clearing does not delete the rows, so their counters can still be read.
    EXPECT_EQ(left->updates, 0);
    EXPECT_EQ(right->updates, 0);
    EXPECT_EQ(single->updates, 0);
    layout.layoutItems(); // the cleared rows are detached: their owners' again

    auto* deleted = new CountingRow();
    layout.addItem(deleted, false);
    layout.layoutItems();
    // Deleted while attached; the controller and the layout's own record must both drop it.
    delete deleted;
    layout.update(); // skips the deleted row
    layout.layoutItems();
    EXPECT_TRUE(layout.getController()->getRows().isEmpty());
}

TEST(SxLayoutComponent, HiddenRowsShrinkTheContentAtOnceOrOverTheDurationPlus400)
{
    sx::ScopedSteppedClock clock(1000);
    for (const int duration : { 0, 400 })
    {
        SCOPED_TRACE(duration);
        TestLayout layout(true);
        layout.setSize(300, 600);
        CountingRow* rows[3] = { new CountingRow(), new CountingRow(), new CountingRow() };
        for (auto* row : rows)
            layout.addItem(row, false);
        layout.layoutItems();
        ASSERT_EQ(layout.getContent()->getHeight(), 10 + 3 * 40 + 5);

        // Only queues the change; relayout() carries it out.
        layout.getController()->setRowVisible(rows[1], false);
        layout.relayout(duration, false);
        if (duration == 0)
        {
            EXPECT_EQ(layout.getContent()->getHeight(), 10 + 2 * 40 + 5);
            EXPECT_EQ(layout.getController()->getHeight(), 10 + 2 * 40 + 5);
            continue;
        }
        EXPECT_EQ(layout.getContent()->getHeight(), 135);
        int elapsed = 0;
        // The limit of 2000 ms ends the loop if the animation never finishes.
        while (layout.animator.isAnimating(layout.getContent()) && elapsed < 2000)
        {
            clock.advance(10);
            elapsed += 10;
            layout.animator.timerCallback();
        }
        // The 400 ms asked for plus 400 more, reached in 80 ticks of 10 ms.
        EXPECT_EQ(elapsed, 800);
        EXPECT_EQ(layout.getContent()->getHeight(), 95);
        EXPECT_EQ(layout.getController()->getHeight(), 95);
    }
}

TEST(SxLayoutComponent, ShownRowsGrowTheContentAtOnce)
{
    TestLayout layout(true);
    layout.setSize(300, 600);
    auto* hidden = new CountingRow();
    layout.addItem(new CountingRow(), false);
    layout.addItem(hidden, false);
    sx::setAlphaAndShow(*hidden, 0.0f);
    layout.layoutItems();
    ASSERT_EQ(layout.getContent()->getHeight(), 10 + 40 + 5 + 40); // measured with every row
    layout.getController()->setRowVisible(hidden, true);
    const auto notLaidOut = std::make_unique<CountingRow>(); // so not the layout's
    layout.addItem(notLaidOut.get(), false);
    layout.relayout(400, false);
    // Three rows now count, 135 px in total, and although 400 ms was asked for, the growth is not
    // animated.
    EXPECT_EQ(layout.getContent()->getHeight(), 10 + 3 * 40 + 5);
    EXPECT_FALSE(layout.animator.isAnimating(layout.getContent()));
}
