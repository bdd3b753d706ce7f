/*
 * Feeds hand-made pointer events to an SxPanTool and checks the pans, zooms and fits it asks of a
 * fake document, which lists them in the order they arrive. PanRig plays the part of the real
 * event source: it updates document.pointers first and calls the tool's handler second, so the
 * list and the event agree. Table cases build a new rig each time, which keeps the recorded lists
 * of one case out of the next.
 */
#include "SxPanTool.h"
#include "FakeToolDocument.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

namespace
{
    // View 800 x 600 and image 400 x 300: the pan tool's fitted zoom is 1.7.
    constexpr float fit = 1.7f;

    struct PanRig
    {
        PanRig() : tool("panTool", {}, {}, {}) { tool.setDocument(&document); }

        // The pointer joins the list before the handler runs, so the tool finds it there during
        // its own mouse-down.
        void press(int index, juce::Point<float> at, int clicks = 1)
        {
            document.pointers.push_back(toolPointer(index, at, at, clicks));
            tool.documentMouseDown(document.pointers.back());
        }
        // Changes the current position in place and leaves the press position as it was, so
        // distances from the press stay measurable. An index that is not held does nothing.
        void drag(int index, juce::Point<float> to)
        {
            for (PointerEvent& pointer : document.pointers)
                if (pointer.pointerIndex == index)
                {
                    pointer.position = to;
                    tool.documentMouseDrag(pointer);
                }
        }
        void release(int index, int clicks = 1)
        {
            for (auto it = document.pointers.begin(); it != document.pointers.end(); ++it)
                if (it->pointerIndex == index)
                {
                    // Copied because erase destroys the element, while the mouse-up still needs
                    // its data.
                    PointerEvent released = *it;
                    released.clickCount = clicks;
                    // Erased before the mouse-up, so during that call the list holds just the
                    // pointers still down.
                    document.pointers.erase(it);
                    tool.documentMouseUp(released);
                    // Leaving here is required: the erase made the iterator invalid, and the loop
                    // would go on to advance it.
                    return;
                }
        }

        // Declared before the tool so that it is destroyed after it; the tool was given a pointer
        // to it.
        FakeToolDocument document;
        SxPanTool tool;
    };
} // namespace

TEST(SxPanTool, DragMustPassEightPixelsThenMovesTheWholeDistanceAndFollows)
{
    struct Case
    {
        const char* name;
        juce::Point<float> to;
        bool pans;
    };
    // The diagonal is sqrt(36 + 36) = 8.49 px long and must still not pan, while 9 px must.
    const Case cases[] = {
        { "8 px", { 108, 100 }, false },
        { "diagonal 8.49 px", { 106, 106 }, false },
        { "9 px", { 109, 100 }, true },
        { "up 20 px", { 100, 80 }, true },
    };
    for (const Case& c : cases)
    {
        PanRig rig;
        rig.press(0, { 100, 100 });
        rig.drag(0, c.to);
        if (!c.pans)
        {
            EXPECT_TRUE(rig.document.pans.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(rig.document.pans.size(), 1u) << c.name;
        EXPECT_EQ(rig.document.pans[0], c.to - juce::Point<float>(100, 100)) << c.name;
    }

    PanRig rig;
    rig.press(0, { 100, 100 });
    // 4 px stays under the threshold and pans nothing. The step to 109 then delivers the full 9 px
    // from the press, and the last one only its own (2, 3).
    rig.drag(0, { 104, 100 });
    rig.drag(0, { 109, 100 });
    rig.drag(0, { 111, 103 });
    EXPECT_EQ(rig.document.pans, (std::vector<juce::Point<float>> { { 9, 0 }, { 2, 3 } }));
    EXPECT_TRUE(rig.document.zooms.empty());
}

TEST(SxPanTool, DoubleClickFitsAwayFromFitAndZoomsToTwiceFitNearIt)
{
    struct Case
    {
        const char* name;
        float zoom;
        bool fits;
    };
    // Being 0.05 off still counts as at fit, 0.1 off on either side does not. 3.4 is twice fit, so
    // a second double click undoes the zoom of the first.
    const Case cases[] = {
        { "at fit", fit, false },          { "fit + 0.1", fit + 0.1f, true }, { "fit - 0.05", fit - 0.05f, false },
        { "fit - 0.1", fit - 0.1f, true }, { "far above", 3.4f, true },
    };
    for (const Case& c : cases)
    {
        PanRig rig;
        rig.document.zoom = c.zoom;
        rig.press(0, { 300, 200 }, 2);
        rig.release(0, 2);
        if (c.fits)
        {
            EXPECT_EQ(rig.document.fits, std::vector<bool> { true }) << c.name;
            EXPECT_TRUE(rig.document.zooms.empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(rig.document.fits.empty()) << c.name;
        ASSERT_EQ(rig.document.zooms.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(rig.document.zooms[0].zoom, 2.0f * fit) << c.name;
        EXPECT_TRUE(rig.document.zooms[0].animated) << c.name;
        EXPECT_EQ(rig.document.zooms[0].around, juce::Point<float>(300, 200)) << c.name;
    }
}

TEST(SxPanTool, PinchZoomStaysWithinLimitsAndPansByTheMidpoint)
{
    // The expected zoom is the start zoom times the new distance over 40, held within 0.125 and 3.
    // 120 px gives 1 * 3 = 3; from zoom 2 the same spread would give 6 and is cut to 3; 2 px from
    // zoom 0.2 would give 0.01 and is raised to 0.125.
    struct Case
    {
        const char* name;
        float startZoom;
        juce::Point<float> a2, b2;
        float expectedZoom;
    };
    // Pressed at (100, 100) and (140, 100): 40 px apart, midpoint (120, 100).
    const Case cases[] = {
        { "three times apart", 1.0f, { 60, 100 }, { 180, 100 }, 3.0f },
        { "beyond the top", 2.0f, { 60, 110 }, { 180, 110 }, 3.0f },
        { "half as far", 1.0f, { 110, 100 }, { 130, 100 }, 0.5f },
        { "below the bottom", 0.2f, { 119, 100 }, { 121, 100 }, 0.125f },
    };
    for (const Case& c : cases)
    {
        PanRig rig;
        rig.document.zoom = c.startZoom;
        rig.press(0, { 100, 100 });
        rig.press(1, { 140, 100 });
        // Moved first, so that the drag of pointer 0 sees both new positions and produces a single
        // zoom and a single pan.
        rig.drag(1, c.b2);
        EXPECT_TRUE(rig.document.zooms.empty()) << c.name << ": the second pointer's drags are ignored";
        rig.drag(0, c.a2);
        ASSERT_EQ(rig.document.zooms.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(rig.document.zooms[0].zoom, c.expectedZoom) << c.name;
        EXPECT_FALSE(rig.document.zooms[0].animated) << c.name;
        // Halved in whole pixels. "beyond the top" has its midpoint at (120, 110), a pan of (0,
        // 10); where the midpoint stays put, a pan of (0, 0) is still expected.
        const juce::Point<float> midpoint((float)(((int)c.a2.x + (int)c.b2.x) / 2),
                                          (float)(((int)c.a2.y + (int)c.b2.y) / 2));
        ASSERT_EQ(rig.document.pans.size(), 1u) << c.name;
        EXPECT_EQ(rig.document.pans[0], midpoint - juce::Point<float>(120, 100)) << c.name;
    }
}

TEST(SxPanTool, PinchFromOneSpotSkipsTheUndefinedZoomButPans)
{
    PanRig rig;
    // With both pointers on one spot the starting distance is 0, and a zoom ratio would divide by
    // it. The midpoint is still defined and moves by (4, 6).
    rig.press(0, { 100, 100 });
    rig.press(1, { 100, 100 });
    rig.drag(1, { 104, 106 });
    rig.drag(0, { 104, 106 });
    EXPECT_TRUE(rig.document.zooms.empty());
    EXPECT_EQ(rig.document.pans, (std::vector<juce::Point<float>> { { 4, 6 } }));
}

TEST(SxPanTool, SpringsBackOnlyWhenAPinchLeavesOnePointerAtOrBelowFit)
{
    PanRig pinch;
    pinch.press(0, { 100, 100 });
    pinch.press(1, { 140, 100 });
    pinch.drag(0, { 110, 100 });
    ASSERT_LE(pinch.document.zoom, fit);
    pinch.release(1);
    EXPECT_EQ(pinch.document.fits, std::vector<bool> { true });
    // The one pan counted below comes from the pinch itself.
    pinch.drag(0, { 300, 300 });
    EXPECT_EQ(pinch.document.pans.size(), 1u) << "the remaining pointer does not pan until pressed again";

    PanRig mouse;
    mouse.press(0, { 100, 100 });
    mouse.drag(0, { 200, 100 });
    mouse.release(0);
    EXPECT_TRUE(mouse.document.fits.empty());
    EXPECT_EQ(mouse.document.pans.size(), 1u);

    // The pinch only widens, from 40 to 50 px, so the zoom stays above the fit of 1.7 and lifting
    // a pointer must not fit.
    PanRig zoomedIn;
    zoomedIn.document.zoom = 2.5f;
    zoomedIn.press(0, { 100, 100 });
    zoomedIn.press(1, { 140, 100 });
    zoomedIn.drag(0, { 90, 100 });
    zoomedIn.release(0);
    EXPECT_TRUE(zoomedIn.document.fits.empty());
}
