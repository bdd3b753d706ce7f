/*
 * Drags and clicks on a row of buttons inside a horizontal scroller, to check when a press counts
 * as a click and when as scrolling. The scroller listens to the mouse events of its content and
 * sets isDragScrolling during a drag; the buttons' click handlers read that flag to ignore a click
 * that merely ended a drag. While dragging, the scroller also stops its children from taking
 * clicks, and it must undo that even if the pressed button is deleted.
 */
#include "GuiHarness.h"
#include "SxHiddenMouseDown.h"
#include "SxScroller.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // A slider that keeps the press that starts its drag from listeners, as
    // the kit's sliders do.
    class HidingSlider : public juce::Slider
    {
    public:
        HidingSlider() : juce::Slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) { setRange(0.0, 100.0); }
        void mouseDown(const juce::MouseEvent& e) override
        {
            // Done in the slider's own mouseDown, which JUCE calls before the mouse listeners, so
            // it takes effect before the scroller would hear of the press.
            sx::hideMouseDownFromListeners(e);
            juce::Slider::mouseDown(e);
        }
    };

    // A 300 x 100 horizontal scroller in a window over a 2000-px row of
    // buttons 100 px wide, with a 200-px slider over the row from x 1000; the
    // owner counts the clicks it takes and those it ignores because they ended
    // a drag.
    class KitScroller : public testing::Test
    {
    protected:
        KitScroller()
        {
            root.setSize(400, 200);
            root.addAndMakeVisible(scroller);
            scroller.setBounds(0, 0, 300, 100);
            auto* content = new juce::Component("row");
            content->setSize(2000, 100);
            for (int i = 0; i < 20; ++i)
            {
                auto* button = new juce::TextButton("cell" + juce::String(i));
                content->addAndMakeVisible(button);
                button->setBounds(100 * i, 0, 100, 100);
                button->onClick = [this]
                {
                    // The flag is still set when the mouse is released after a drag, so it can be
                    // read at the moment of the click.
                    if (scroller.isDragScrolling)
                        ++ignoredClicks;
                    else
                        ++clicks;
                };
                buttons.add(button);
            }
            slider = new HidingSlider();
            // Added after the buttons and so in front of them; it covers cells 10 and 11.
            content->addAndMakeVisible(slider);
            slider->setBounds(1000, 0, 200, 100);
            // true hands the content over to the scroller, which deletes it.
            scroller.setViewedComponent(content, true);
            // true includes nested children, so the scroller hears presses that land on the
            // buttons.
            content->addMouseListener(&scroller, true);
        }

        // Whether the content under the scroller can be clicked.
        bool takesClicks()
        {
            bool self = false, children = false;
            scroller.getInterceptsMouseClicks(self, children);
            return children;
        }

        juce::Component root;
        SxScroller scroller { "scroller" };
        juce::Array<juce::TextButton*> buttons;
        HidingSlider* slider = nullptr;
        int clicks = 0;
        int ignoredClicks = 0;
        MouseDriver mouse;
    };
} // namespace

TEST_F(KitScroller, ClickWithoutDragClicksTheButton)
{
    TestWindow window(root);
    mouse.press(root, { 150, 50 });
    mouse.dragTo(root, { 145, 52 }); // within 8 px: no scrolling
    mouse.release(root, { 145, 52 });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ignoredClicks, 0);
    EXPECT_EQ(scroller.getViewPositionX(), 0);
    EXPECT_FALSE(scroller.isDragScrolling);
}

TEST_F(KitScroller, DragAcrossAButtonScrollsAndItsClickIsIgnored)
{
    TestWindow window(root);
    mouse.press(root, { 250, 50 });
    for (int x : { 230, 200, 170, 140 })
        mouse.dragTo(root, { x, 50 });
    // The view follows the whole way from the press, 250 - 140 = 110, including the first few
    // pixels that did not scroll yet.
    EXPECT_EQ(scroller.getViewPositionX(), 110);
    mouse.release(root, { 140, 50 });
    EXPECT_TRUE(scroller.isDragScrolling);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(takesClicks());

    // A fling may still be moving the view after the release and would spoil the position set
    // next.
    ASSERT_TRUE(pumpUntil([this] { return !scroller.isTimerRunning(SxScroller::flingTimer); }));
    scroller.setViewPosition(200, 0);
    // With the view at 200 this hits content x 350, cell 3. It counts as a click, so a new press
    // must have cleared the drag flag.
    mouse.click(root, { 150, 50 });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroller.getViewPositionX(), 200);
}

TEST_F(KitScroller, SliderDragThatWobblesAlongTheScrollAxisNeverScrolls)
{
    // Puts the slider at x 0 to 200 of the view, with cell 12 to the right of it.
    scroller.setViewPosition(1000, 0);
    TestWindow window(root);
    mouse.click(root, { 250, 50 }); // a press the scroller sees, on a button beside the slider
    EXPECT_EQ(clicks, 1);

    mouse.press(root, { 100, 50 });
    // Swings of 20 to 40 px are well past the 8-px limit, so this would scroll if the scroller
    // took the drag for its own. It must not measure it from the earlier press at x 250 either.
    for (int x : { 120, 80, 120, 80, 100 })
        mouse.dragTo(root, { x, 50 });
    mouse.release(root, { 100, 50 });
    EXPECT_EQ(scroller.getViewPositionX(), 1000);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
    EXPECT_TRUE(takesClicks());
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitScroller, DeletingTheDraggedChildLeavesTheScrollerClickable)
{
    TestWindow window(root);
    mouse.press(root, { 250, 50 });
    mouse.dragTo(root, { 220, 50 });
    mouse.dragTo(root, { 200, 50 });
    // The deletion has to happen in the middle of a drag, with clicks on the children blocked;
    // otherwise the test would prove nothing.
    ASSERT_TRUE(scroller.isDragScrolling);
    ASSERT_FALSE(takesClicks());

    // Cell 2, which spans 200 to 300 and is where the press landed.
    auto* dragged = buttons.removeAndReturn(2);
    delete dragged;
    mouse.release(root, { 200, 50 });
    // Clicks may be let through again a little after the release, so this waits instead of
    // checking at once.
    ASSERT_TRUE(pumpUntil([this] { return takesClicks(); }));
    ASSERT_TRUE(pumpUntil([this] { return !scroller.isTimerRunning(SxScroller::flingTimer); }));

    scroller.setViewPosition(0, 0);
    mouse.click(root, { 150, 50 });
    EXPECT_EQ(clicks, 1);
}
