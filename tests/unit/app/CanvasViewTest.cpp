/*
 * Exercises the canvas's zoom, fit, pan and resize arithmetic without a window on screen, and the
 * list of pointers held down. ShownCanvas sizes a canvas and shows a blank image on it; the tests
 * then change the view and compare zoom and offsets with values worked out by hand. Animated
 * changes only take effect through timer ticks, so those tests call finishAnimation before they
 * look at the result. The pointer test is separate and feeds made-up events to ActivePointers.
 */
#include "ActivePointers.h"
#include "GenericAppDocument.h"
#include "SxClock.h"

#include <gtest/gtest.h>

namespace
{
    // A canvas of the given size showing a blank image of the given size.
    struct ShownCanvas
    {
        ShownCanvas(int viewWidth, int viewHeight, int imageWidth, int imageHeight)
            : image(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(imageWidth, imageHeight))),
              canvas(GenericAppDocument::Setup { nullptr, nullptr, true, false })
        {
            canvas.setSize(viewWidth, viewHeight);
            canvas.showImage(image.get());
        }

        // Runs the zoom animation to its end by hand on a stepped clock, 30 ms a tick.
        void finishAnimation()
        {
            // Time moves only by the advance below, so the result does not depend on the machine's
            // speed. The limit of 100 ticks, 3 seconds of stepped time, ends the loop if the timer
            // never stops, and the assertion then reports it. That assertion leaves only this
            // helper; the calling test goes on.
            sx::ScopedSteppedClock clock(1000);
            for (int tick = 0; tick < 100 && canvas.isTimerRunning(GenericAppDocument::animationTimerId); ++tick)
            {
                canvas.timerCallback(GenericAppDocument::animationTimerId);
                clock.advance(30);
            }
            ASSERT_FALSE(canvas.isTimerRunning(GenericAppDocument::animationTimerId));
        }

        // Declared before the canvas, so it is created first and destroyed last; the canvas is
        // shown a plain pointer taken from it.
        SxRef<SxImageRgbaBytes> image;
        GenericAppDocument canvas;
    };

    PointerEvent pointer(int index, float x)
    {
        PointerEvent event;
        event.pointerIndex = index;
        event.position = { x, 0.0f };
        return event;
    }
} // namespace

TEST(CanvasView, ZoomStepsGoToTheNextStepAndStopAtTheEnds)
{
    struct Case
    {
        float from, in, out;
    };
    // A zoom between two steps goes to its neighbours, 0.6 to 0.75 or 0.5, and one already on a
    // step leaves it, 1.0 to 2.0 or 0.75. Stepping in ends at 8, so even 20 comes back to 8, while
    // stepping out from 20 stops at 16. At the low end 0.125 stays where it is.
    const Case cases[] = {
        { 0.6f, 0.75f, 0.5f },    { 8.0f, 8.0f, 4.0f },  { 9.0f, 8.0f, 8.0f },   { 0.125f, 0.25f, 0.125f },
        { 0.1f, 0.125f, 0.125f }, { 1.0f, 2.0f, 0.75f }, { 20.0f, 8.0f, 16.0f },
    };
    ShownCanvas shown(800, 600, 100, 100);
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(GenericAppDocument::zoomStepAbove(c.from), c.in) << c.from;
        EXPECT_FLOAT_EQ(GenericAppDocument::zoomStepBelow(c.from), c.out) << c.from;
    }

    // The buttons' steps keep the view's centre over the same image point.
    shown.canvas.setZoom(0.6f, false);
    // Taken before the first step, as the reference for the point under the middle of the 800 by
    // 600 view.
    const juce::Point<float> centre = shown.canvas.viewToImage({ 400.0f, 300.0f });
    shown.canvas.zoomIn();
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 0.75f);
    EXPECT_NEAR(shown.canvas.viewToImage({ 400.0f, 300.0f }).x, centre.x, 1e-3);
    EXPECT_NEAR(shown.canvas.viewToImage({ 400.0f, 300.0f }).y, centre.y, 1e-3);
    // 0.75 is itself a step, so this goes on to 0.5 and does not return to 0.6.
    shown.canvas.zoomOut();
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 0.5f);
}

TEST(CanvasView, FitToViewFitsNinetyFivePercentAndCentres)
{
    ShownCanvas shown(1000, 800, 2000, 1000);
    shown.canvas.fitToView(false);
    // The width decides: 0.95 * 1000 / 2000 = 0.475 is less than 0.95 * 800 / 1000 = 0.76. The
    // image then covers 950 by 475, which leaves margins of 50 / 2 = 25 and 325 / 2 = 162.5.
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 0.475f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetX(), 25.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 162.5f);

    // Animated, the same state is reached with the offsets truncated to whole pixels.
    shown.canvas.setZoom(2.0f, false);
    // The zoom of 2 just set takes the view away from the fitted state, so the animation has a
    // distance to cover.
    shown.canvas.fitToView(true);
    shown.finishAnimation();
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 0.475f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetX(), 25.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 162.0f);
}

TEST(CanvasView, AnimatedSetZoomEndsOnTheStepAboveWithTheImageCentred)
{
    ShownCanvas shown(1000, 800, 200, 100);
    shown.canvas.setZoom(1.5f, true);
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 1.0f); // nothing moves before the first tick
    shown.finishAnimation();
    // An animated zoom ends on a step, so 1.5 becomes 2. The image is then 400 by 200, and
    // centring gives (1000 - 400) / 2 = 300 and (800 - 200) / 2 = 300.
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 2.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetX(), 300.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 300.0f);

    // Immediate: exactly the zoom asked for, around the view's centre.
    const juce::Point<float> centre = shown.canvas.viewToImage({ 500.0f, 400.0f });
    shown.canvas.setZoom(1.5f, false);
    EXPECT_FLOAT_EQ(shown.canvas.getZoom(), 1.5f);
    EXPECT_NEAR(shown.canvas.viewToImage({ 500.0f, 400.0f }).x, centre.x, 1e-3);
}

TEST(CanvasView, PanningKeepsFortyFivePixelsOfTheImageInView)
{
    ShownCanvas shown(1000, 800, 200, 100);
    shown.canvas.showActualSize();

    juce::Point<float> far(5000.0f, 10.0f);
    shown.canvas.panBy(far);
    // panBy changes its argument: a direction stopped by the limit comes back as 0, while the
    // other keeps its value. The image starts centred at 400, 350, so the free vertical move ends
    // at 360.
    EXPECT_FLOAT_EQ(far.x, 0.0f);
    EXPECT_FLOAT_EQ(far.y, 10.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetX(), 1000.0f - 45.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 360.0f);

    juce::Point<float> farUp(0.0f, -5000.0f);
    shown.canvas.panBy(farUp);
    EXPECT_FLOAT_EQ(farUp.y, 0.0f);
    // At the top the limit depends on the image's height: an offset of -55 leaves the last 45 of
    // its 100 rows in view.
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 45.0f - 100.0f);
}

TEST(CanvasView, WithoutAnImageItMeasuresNothingAndIgnoresFitAndPan)
{
    GenericAppDocument canvas(GenericAppDocument::Setup { nullptr, nullptr, true, false });
    canvas.setSize(400, 300);
    canvas.fitToView(false);
    canvas.showActualSize();
    juce::Point<float> delta(10.0f, 10.0f);
    canvas.panBy(delta);
    EXPECT_FLOAT_EQ(canvas.getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(canvas.getOffsetX(), 0.0f);
    EXPECT_TRUE(canvas.getVisibleImageRect().isEmpty());
    EXPECT_EQ(canvas.getImageSize(), juce::Point<float>());
}

TEST(CanvasView, ResizingKeepsTheImageWhereItWasAgainstTheCentre)
{
    ShownCanvas shown(1000, 800, 200, 100);
    shown.canvas.showActualSize();
    shown.canvas.setSize(1200, 700);
    // The centre moves from 500, 400 to 600, 350, and the offsets move with it, from 400 to 500
    // and from 350 to 300.
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetX(), 400.0f + 100.0f);
    EXPECT_FLOAT_EQ(shown.canvas.getOffsetY(), 350.0f - 50.0f);
}

TEST(CanvasView, ActivePointersFollowPressesAndReleases)
{
    ActivePointers pointers;
    pointers.pressed(pointer(0, 1.0f));
    pointers.pressed(pointer(1, 2.0f));
    pointers.dragged(pointer(1, 5.0f));
    pointers.dragged(pointer(7, 9.0f)); // not held: nothing changes
    pointers.released(pointer(0, 1.0f));
    // Checked with an assertion because the next lines read the first entry, which must exist.
    ASSERT_EQ(pointers.get().size(), 1u);
    EXPECT_EQ(pointers.get()[0].pointerIndex, 1);
    EXPECT_FLOAT_EQ(pointers.get()[0].position.x, 5.0f);

    // With one entry left any release empties the list.
    pointers.released(pointer(3, 0.0f));
    EXPECT_TRUE(pointers.get().empty());
    pointers.released(pointer(0, 0.0f));
    EXPECT_TRUE(pointers.get().empty());
}
