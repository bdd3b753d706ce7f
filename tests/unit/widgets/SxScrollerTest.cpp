/*
 * Drives the scroller by hand with made-up mouse events, timer ticks and a stepped clock, so that
 * no test waits for real time. A press, drags and a release go through the fixture's helpers,
 * which express pointer positions in the child's coordinates. Depending on speed a release starts
 * a fling, whose ticks the tests call themselves; eased scrolling has a timer of its own and reads
 * the clock. The tests check the view position, the running timers, click handling and the areas
 * reported to the callback. Two further tests cover how the scroll bar is drawn and that dragging
 * it is not taken for a drag of the content.
 */
#include "SxScroller.h"
#include "GuiHarness.h"
#include "SxClock.h"
#include "SxHiddenMouseDown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testing_support::pixelNear;
using testing_support::snapshotOf;

namespace
{
    // Keeps the reported areas in order of arrival, so the last one is the current view.
    class AreaRecorder : public SxScrollerCallback
    {
    public:
        void scrolled(SxScroller* sender, juce::Rectangle<int> area) override
        {
            EXPECT_NE(sender, nullptr);
            areas.push_back(area);
        }
        std::vector<juce::Rectangle<int>> areas;
    };

    // A 200 x 100 scroller over 5000 x 5000 content whose one child covers
    // it, the scroller listening to the content and its children. Mouse
    // events are handed to the scroller as its listener gets them from the
    // child.
    class SxScrollerTest : public testing::Test
    {
    protected:
        SxScrollerTest()
        {
            auto* content = new juce::Component("content");
            content->setSize(5000, 5000);
            cell = new juce::Component("cell");
            content->addAndMakeVisible(cell);
            cell->setBounds(0, 0, 5000, 5000);
            scroller.setSize(200, 100);
            // The second argument hands the content over to the scroller, which deletes it.
            scroller.setViewedComponent(content, true);
            // With true the scroller also hears the events of nested children, here those of the
            // cell.
            content->addMouseListener(&scroller, true);
            // The recorder is attached last, so the layout steps above are not recorded.
            scroller.scrollerCallback = &recorder;
        }

        juce::MouseEvent event(juce::Point<int> position, juce::int64 time) const
        {
            // The last argument tells JUCE whether the mouse moved since the press, which is
            // derived from the two positions.
            return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                    juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                    juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, cell, cell,
                                    juce::Time(time), downPosition.toFloat(), juce::Time(downTime), 1,
                                    position != downPosition);
        }

        // Positions are in the scroller's coordinates at the time of the press.
        void press(juce::Point<int> position, juce::int64 time)
        {
            // The point is stored in the cell's coordinates and stays fixed for the whole gesture,
            // even while the cell moves.
            downPosition = cell->getLocalPoint(&scroller, position);
            downTime = time;
            scroller.mouseDown(event(downPosition, time));
        }
        void dragTo(juce::Point<int> position, juce::int64 time)
        {
            // This amounts to the pointer position plus the current view offset. After a press at
            // 100 and a drag to 90 the view is at 10, so a release at 90 is sent as x = 100, the
            // spot of the cell that is then under the pointer.
            scroller.mouseDrag(event(downPosition + (position - scrollerDown()), time));
        }
        void release(juce::Point<int> position, juce::int64 time)
        {
            scroller.mouseUp(event(downPosition + (position - scrollerDown()), time));
        }
        // The press point in the scroller's coordinates; content moves under
        // the pointer while it drags, so events keep the child's press frame.
        juce::Point<int> scrollerDown() const { return scroller.getLocalPoint(cell, downPosition); }

        SxScroller scroller { "scroller" };
        juce::Component* cell = nullptr;
        AreaRecorder recorder;
        juce::Point<int> downPosition;
        juce::int64 downTime = 0;
    };
} // namespace

TEST_F(SxScrollerTest, FlingFromOnePixelPerMillisecondSlowsBySevenPercentAndStops)
{
    // Ten pixels in ten milliseconds give 1 px/ms. The content follows the pointer, so a drag to
    // the left raises the view position.
    press({ 100, 50 }, 1000);
    dragTo({ 90, 50 }, 1010);
    EXPECT_EQ(scroller.getViewPositionX(), 10);
    release({ 90, 50 }, 1010);
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::flingTimer));

    // A tick takes 7 % off the velocity, then moves the view by 30 ms of travel with the fraction
    // cut off: 0.93 * 30 gives 27, 0.865 * 30 gives 25 and 0.804 * 30 gives 24, hence 27, 52 and
    // 76.
    for (int expected : { 27, 52, 76 })
    {
        scroller.timerCallback(SxScroller::flingTimer);
        EXPECT_EQ(scroller.getViewPositionX(), 10 + expected);
    }
    EXPECT_EQ(scroller.getViewPositionY(), 0);
    int ticks = 3;
    // The limit ends the loop if the fling would not stop by itself; the check after it tells the
    // two apart.
    while (scroller.isTimerRunning(SxScroller::flingTimer) && ticks < 1000)
    {
        scroller.timerCallback(SxScroller::flingTimer);
        ++ticks;
    }
    EXPECT_LT(ticks, 1000);
    const int stoppedAt = scroller.getViewPositionX();
    scroller.timerCallback(SxScroller::flingTimer); // at velocity 0 a stray tick moves nothing
    EXPECT_EQ(scroller.getViewPositionX(), stoppedAt);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
}

TEST_F(SxScrollerTest, DragEventsAtTheSameTimeCountOneMillisecondApart)
{
    scroller.setViewPosition(100, 0);
    press({ 100, 50 }, 2000);
    // The drag has the same time stamp as the press. Taken as it is, that would mean a division by
    // zero, so it counts as 1 ms and 12 px give 12 px/ms.
    dragTo({ 88, 50 }, 2000);
    EXPECT_EQ(scroller.getViewPositionX(), 112);
    release({ 88, 50 }, 2000);
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::flingTimer));
    scroller.timerCallback(SxScroller::flingTimer);
    // 12 px/ms less 7 %, for 30 ms.
    EXPECT_EQ(scroller.getViewPositionX(), 112 + static_cast<int>((12.0f - 0.84f) * 30.0f));
}

TEST_F(SxScrollerTest, ViewMovesOnlyBeyondEightPixelsAlongTheDragAxis)
{
    struct Case
    {
        bool horizontal;
        juce::Point<int> step;
        int expectedMove;
    };
    // A step of 8 px is still ignored. From 9 px on the view moves by the whole step and not just
    // by the excess. Movement across the drag axis has no effect, however long it is.
    const Case cases[] = {
        { true, { -8, 0 }, 0 },  { true, { -9, 0 }, 9 },  { true, { 9, 0 }, -9 },   { true, { 0, -40 }, 0 },
        { false, { 0, -8 }, 0 }, { false, { 0, -9 }, 9 }, { false, { -40, 0 }, 0 },
    };
    juce::int64 time = 1000;
    for (const auto& c : cases)
    {
        scroller.dragsHorizontally = c.horizontal;
        // The start lies away from the edges, so the view has room to move both ways: a step of 9
        // to the right leads to 91.
        scroller.setViewPosition(100, 100);
        press({ 100, 50 }, time);
        dragTo(juce::Point<int>(100, 50) + c.step, time + 200);
        const auto moved = scroller.getViewPosition() - juce::Point<int>(100, 100);
        EXPECT_EQ(c.horizontal ? moved.x : moved.y, c.expectedMove) << c.step.toString();
        EXPECT_EQ(c.horizontal ? moved.y : moved.x, 0) << c.step.toString();
        EXPECT_EQ(scroller.isDragScrolling, c.expectedMove != 0) << c.step.toString();
        release(juce::Point<int>(100, 50) + c.step, time + 200);
        EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer))
            << c.step.toString(); // 0.045 px/ms: too slow to fling
        bool self = false, children = false;
        scroller.getInterceptsMouseClicks(self, children);
        EXPECT_TRUE(children) << c.step.toString();
        // The next press comes later than the last release, as with a real pointer.
        time += 1000;
    }
}

TEST_F(SxScrollerTest, DragFromAChildTakesNoClicksUntilTheRelease)
{
    bool self = false, children = false;
    press({ 100, 50 }, 1000);
    // At 40 px this is a scroll, so for its duration neither the scroller nor the cell may take a
    // click.
    dragTo({ 60, 50 }, 1050);
    scroller.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    release({ 60, 50 }, 1100);
    EXPECT_TRUE(scroller.isDragScrolling); // the owner ignores this click
    scroller.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
    EXPECT_TRUE(children);
}

TEST_F(SxScrollerTest, DragOfAGestureWhosePressWasHiddenNeverScrolls)
{
    press({ 150, 50 }, 1000); // an earlier press the scroller did see
    release({ 150, 50 }, 1010);

    // The press is set up by hand because press() would pass on an event that has not been hidden.
    downPosition = cell->getLocalPoint(&scroller, juce::Point<int>(100, 50));
    downTime = 2000;
    const auto hiddenPress = event(downPosition, downTime);
    // The event has to be marked before the scroller sees it. Otherwise it would count as the
    // start of a drag, like the one above.
    sx::hideMouseDownFromListeners(hiddenPress);
    scroller.mouseDown(hiddenPress);
    // The drags go past the threshold in both directions. If the point of the earlier press were
    // still in use, one of them would move the view.
    for (int x : { 80, 120, 60 })
        dragTo({ x, 50 }, 2010 + x);
    release({ 60, 50 }, 2200);
    EXPECT_EQ(scroller.getViewPosition(), juce::Point<int>(0, 0));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
}

TEST_F(SxScrollerTest, DisabledDragScrollingIgnoresTheMouse)
{
    scroller.dragScrollEnabled = false;
    press({ 100, 50 }, 1000);
    // With dragging enabled, 60 px in 10 ms would both scroll and start a fling.
    dragTo({ 40, 50 }, 1010);
    release({ 40, 50 }, 1010);
    EXPECT_EQ(scroller.getViewPositionX(), 0);
    EXPECT_FALSE(scroller.isDragScrolling);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
}

TEST_F(SxScrollerTest, EasedScrollFollowsASineEaseOutOverFourHundredMilliseconds)
{
    sx::ScopedSteppedClock clock(5000);
    scroller.setViewPosition(100, 0);
    // The view is already at the target, so the call reports false and starts no timer.
    EXPECT_FALSE(scroller.animateScrollTo({ 100, 0 }));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::easedScrollTimer));

    scroller.setViewPosition(4800, 4900); // both ends of the content
    // The furthest positions are 5000 - 200 = 4800 and 5000 - 100 = 4900. A target beyond them is
    // limited to these values, which leaves nothing to scroll.
    EXPECT_FALSE(scroller.animateScrollTo({ 6000, 5200 }));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::easedScrollTimer));

    scroller.setViewPosition(100, 0);
    ASSERT_TRUE(scroller.animateScrollTo({ 400, 60 }));
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::easedScrollTimer));
    // No time has passed yet, so the first tick leaves the view at its start.
    scroller.timerCallback(SxScroller::easedScrollTimer);
    EXPECT_EQ(scroller.getViewPosition(), juce::Point<int>(100, 0));
    clock.advance(200);
    scroller.timerCallback(SxScroller::easedScrollTimer);
    // Half of the time gives sin(pi / 4), about 0.707, so more than half of the way is done: x =
    // 100 + 212 = 312 and y = 42, both cut to whole pixels.
    const float half = std::sin(juce::MathConstants<float>::halfPi / 2.0f);
    EXPECT_EQ(scroller.getViewPosition(),
              juce::Point<int>(100 + static_cast<int>(300 * half), static_cast<int>(60 * half)));
    EXPECT_TRUE(scroller.isTimerRunning(SxScroller::easedScrollTimer));
    // At 400 ms the sine reaches 1, so the view is exactly on the target and the timer ends.
    clock.advance(200);
    scroller.timerCallback(SxScroller::easedScrollTimer);
    EXPECT_EQ(scroller.getViewPosition(), juce::Point<int>(400, 60));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::easedScrollTimer));
}

TEST_F(SxScrollerTest, EasedScrollStopsAFlingAndAPressStopsBoth)
{
    sx::ScopedSteppedClock clock(5000);
    press({ 100, 50 }, 1000);
    dragTo({ 80, 50 }, 1010);
    release({ 80, 50 }, 1010);
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::flingTimer));
    // Two running timers would pull the view in different directions, so starting one ends the
    // other.
    ASSERT_TRUE(scroller.animateScrollTo({ 1000, 0 }));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
    press({ 100, 50 }, 2000);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::easedScrollTimer));
}

TEST_F(SxScrollerTest, EveryChangeOfTheVisibleAreaIsReported)
{
    sx::ScopedSteppedClock clock(5000);
    scroller.setScrollBarThickness(10);
    // Changing the bar's thickness can change the visible area, so earlier reports are dropped
    // first.
    recorder.areas.clear();
    // No view position is negative, so -1 stands for the case that nothing was reported.
    const auto lastX = [this] { return recorder.areas.empty() ? -1 : recorder.areas.back().getX(); };

    press({ 100, 50 }, 1000);
    dragTo({ 70, 50 }, 1010);
    EXPECT_EQ(lastX(), 30);
    release({ 70, 50 }, 1010);
    scroller.timerCallback(SxScroller::flingTimer);
    EXPECT_EQ(lastX(), scroller.getViewPositionX());
    EXPECT_GT(lastX(), 30);

    scroller.animateScrollTo({ 1000, 0 });
    // The clock moves before the first tick, yet the end is expected 400 ms after the ticks below:
    // time lost before the first tick must not shorten the scroll.
    clock.advance(400);
    scroller.timerCallback(SxScroller::easedScrollTimer); // first tick
    scroller.timerCallback(SxScroller::easedScrollTimer);
    clock.advance(400);
    scroller.timerCallback(SxScroller::easedScrollTimer);
    EXPECT_EQ(lastX(), 1000);

    // The synchronous notification lets the report arrive before the next line reads it.
    scroller.getHorizontalScrollBar().setCurrentRangeStart(2000, juce::sendNotificationSync);
    EXPECT_EQ(lastX(), 2000);
    EXPECT_EQ(recorder.areas.back().getWidth(), scroller.getViewWidth());
}

TEST_F(SxScrollerTest, ScrollBarDrawsARoundedThumbShadedOnItsFarHalfAndNoButtons)
{
    // The content is three times as high as the scroller, so a vertical bar is needed and its
    // thumb does not fill the track.
    scroller.getViewedComponent()->setSize(200, 300);
    scroller.setScrollBarThickness(10);
    auto& bar = scroller.getVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(bar.getWidth(), 10);
    const juce::Colour thumb(200, 120, 40), track(10, 10, 60);
    bar.setColour(juce::ScrollBar::thumbColourId, thumb);
    bar.setColour(juce::ScrollBar::backgroundColourId, track);
    const auto shot = snapshotOf(bar);

    // Ends of 12 px where a bar has its buttons: nothing is drawn there.
    for (int y : { 2, 10, bar.getHeight() - 3 })
        EXPECT_TRUE(pixelNear(shot, 5, y, juce::Colours::transparentBlack, 0)) << y;
    EXPECT_TRUE(pixelNear(shot, 5, 70, track, 0));

    // The thumb: (1, 13) to (9, 36) at the top of the bar.
    const auto darkest = thumb.overlaidWith(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x10)));
    // Columns 2 to 4 have the plain thumb colour and 5 to 7 the shade. The outer columns are
    // skipped because the rounded edge is soft there.
    for (int y : { 20, 24, 28 })
    {
        for (int x : { 2, 3, 4 })
            EXPECT_TRUE(pixelNear(shot, x, y, thumb, 0)) << x << ", " << y;
        for (int x : { 5, 6, 7 })
        {
            const auto pixel = shot.getPixelAt(x, y);
            EXPECT_LE(pixel.getRed(), thumb.getRed()) << x << ", " << y;
            // Black at alpha 16 of 255 takes about 6 % off a channel, so a red of 200 falls to
            // about 187 at most. The 1 allows for rounding.
            EXPECT_GE(pixel.getRed(), darkest.getRed() - 1) << x << ", " << y;
            EXPECT_GE(pixel.getGreen(), darkest.getGreen() - 1) << x << ", " << y;
            EXPECT_GE(pixel.getBlue(), darkest.getBlue() - 1) << x << ", " << y;
        }
        EXPECT_LT(shot.getPixelAt(5, y).getRed(), thumb.getRed()) << y; // the shade is there
    }
}

TEST_F(SxScrollerTest, DraggingAScrollBarIsNoDragOfTheContent)
{
    scroller.setScrollBarThickness(10);
    auto& bar = scroller.getHorizontalScrollBar();
    // The bar is both the event's component and its origin, which is how the scroller can tell
    // this gesture from one that began on the content.
    const auto onBar = [&bar](juce::Point<int> position, juce::int64 time, juce::int64 down)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar,
                                juce::Time(time), juce::Point<float>(100.0f, 5.0f), juce::Time(down), 1, true);
    };
    scroller.setViewPosition(500, 0);
    scroller.mouseDown(onBar({ 100, 5 }, 1000, 1000));
    // Moving 40 px in 10 ms is far beyond the threshold and fast enough for a fling, had it begun
    // on the cell.
    scroller.mouseDrag(onBar({ 140, 5 }, 1010, 1000));
    scroller.mouseUp(onBar({ 140, 5 }, 1010, 1000));
    EXPECT_EQ(scroller.getViewPositionX(), 500);
    EXPECT_FALSE(scroller.isDragScrolling);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::flingTimer));
}
