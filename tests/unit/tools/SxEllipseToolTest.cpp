/*
 * Exercises an ellipse tool through scripted gestures: which handle or ellipse a press picks, how
 * drags turn, resize or move it, and when the owner is told. The ellipses live in the owner, which
 * the tool reaches through its callback, so a test can change the list in the middle of a gesture.
 * Outcomes are read from the tool's edit mode, the ellipses themselves and a count of edit
 * reports. That count is what separates a gesture that changed something from one that only
 * pressed or selected.
 */
#include "SxEllipseTool.h"

#include "FakeToolDocument.h"
#include "ToolGesture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class EllipseOwner : public SxEllipseToolCallback
    {
    public:
        void ellipsesEdited(LayerTool*) override { ++edits; }
        std::vector<SxEllipse>& getEllipses(LayerTool*) override { return ellipses; }

        // The returned reference points into the vector, so the next add() may invalidate it.
        SxEllipse& add(juce::Point<float> centre, float rx, float ry, bool selected)
        {
            SxEllipse ellipse;
            ellipse.center = centre;
            ellipse.rx = rx;
            ellipse.ry = ry;
            ellipse.selected = selected;
            ellipse.updateTrig();
            ellipses.push_back(ellipse);
            return ellipses.back();
        }

        std::vector<SxEllipse> ellipses;
        int edits = 0;
    };

    // Zoom 1, no offset: view pixels are image pixels.
    struct EllipseRig
    {
        EllipseRig() : tool("ellipseTool", {}, {}, {}, &owner) { tool.setDocument(&document); }

        void press(juce::Point<float> at) { gesture.press(at); }
        void drag(juce::Point<float> to, bool shift = false)
        {
            gesture.drag(to, shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys());
        }
        void release() { gesture.release(); }

        FakeToolDocument document;
        EllipseOwner owner;
        SxEllipseTool tool;
        ToolGesture gesture { document, tool };
    };
} // namespace

TEST(SxEllipseTool, APressPicksTheNearestHandleWithTiesInHandleOrder)
{
    // In the tie case the press at (215, 135) is (15, 5) from the top handle and (5, 15) from the
    // right one, about 15.8 pixels each, and the top handle wins as the earlier one. Inside the
    // ellipse but far from the handles a press still means a move; outside it means nothing.
    struct Case
    {
        const char* name;
        float rx, ry;
        juce::Point<float> press;
        int mode;
    };
    // Centre (200, 150). With radii 25 and 80 the press at (215.68, 126.8)
    // lies 25 px from handle 1 (225, 150) and 28 px from the centre.
    const Case cases[] = {
        { "25 px from handle 1, 28 from the centre", 25.0f, 80.0f, { 215.68f, 126.80f }, SxEllipseTool::rightHandle },
        { "as far from handle 0 as from handle 1", 20.0f, 20.0f, { 215.0f, 135.0f }, SxEllipseTool::topHandle },
        { "on the centre", 25.0f, 80.0f, { 201.0f, 150.0f }, SxEllipseTool::moving },
        { "inside, 30 px or more from all", 60.0f, 80.0f, { 200.0f, 190.0f }, SxEllipseTool::moving },
        { "outside, far from all", 25.0f, 80.0f, { 400.0f, 150.0f }, SxEllipseTool::idle },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EllipseRig rig;
        rig.owner.add({ 200.0f, 150.0f }, c.rx, c.ry, true);
        rig.press(c.press);
        EXPECT_EQ(rig.tool.getEditMode(), c.mode);
    }
}

// Dragging the right handle sets rx to the pointer's distance from the centre and the rotation to
// its direction. With shift the other radius is scaled by the same factor.
TEST(SxEllipseTool, HandleDragsTurnAndResizeKeepingRadiiFiniteAndAtLeastOne)
{
    const float old = 25.0f;
    // Worked values: dragging rx from 25 to 50 with shift doubles ry from 40 to 80. From 25 to 21
    // the factor is 0.84, which would make 0.5 into 0.42, so the radius is held at 1. Within 20 of
    // the centre a shift drag keeps both radii but still takes the rotation: at (210, 150) the
    // angle stays 0 and nothing is reported, while on the centre itself it becomes half pi and
    // counts as an edit.
    struct Case
    {
        const char* name;
        float ry;
        juce::Point<float> to;
        bool shift;
        float rx, expectedRy;
        double rotation;
        bool edited;
    };
    const double halfPi = juce::MathConstants<double>::halfPi;
    const Case cases[] = {
        { "to 50 right of the centre", 40.0f, { 250.0f, 150.0f }, false, 50.0f, 40.0f, 0.0, true },
        { "with shift: the other radius scales along", 40.0f, { 250.0f, 150.0f }, true, 50.0f, 80.0f, 0.0, true },
        { "within 20 of the centre, with shift", 40.0f, { 210.0f, 150.0f }, true, old, 40.0f, 0.0, false },
        { "onto the centre", 40.0f, { 200.0f, 150.0f }, true, old, 40.0f, halfPi, true },
        { "straight down", 40.0f, { 200.0f, 200.0f }, false, 50.0f, 40.0f, halfPi, true },
        { "a scaled radius stops at 1", 0.5f, { 221.0f, 150.0f }, true, 21.0f, 1.0f, 0.0, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EllipseRig rig;
        rig.owner.add({ 200.0f, 150.0f }, old, c.ry, true);
        rig.press({ 225.0f, 150.0f });
        // A wrong handle would make the expected radii meaningless, so the case stops here if the
        // press picked another one.
        ASSERT_EQ(rig.tool.getEditMode(), SxEllipseTool::rightHandle);
        rig.drag(c.to, c.shift);
        rig.release();
        const SxEllipse& e = rig.owner.ellipses[0];
        EXPECT_FLOAT_EQ(e.rx, c.rx);
        EXPECT_FLOAT_EQ(e.ry, c.expectedRy);
        EXPECT_NEAR(e.rotation, c.rotation, 1e-7);
        EXPECT_EQ(rig.owner.edits, c.edited ? 1 : 0);
    }

    // An owner's ellipse without width: the scaled radius stays finite.
    EllipseRig rig;
    // With ry 0 the top handle lies on the centre, and the tie goes to the handle. The shift drag
    // then makes ry 50 out of 0, a factor that a plain division would make infinite, so rx must
    // come out finite and at least 1.
    rig.owner.add({ 200.0f, 150.0f }, 30.0f, 0.0f, true);
    rig.press({ 200.0f, 150.0f });
    ASSERT_EQ(rig.tool.getEditMode(), SxEllipseTool::topHandle);
    rig.drag({ 200.0f, 100.0f }, true);
    EXPECT_FLOAT_EQ(rig.owner.ellipses[0].ry, 50.0f);
    EXPECT_TRUE(std::isfinite(rig.owner.ellipses[0].rx));
    EXPECT_GE(rig.owner.ellipses[0].rx, 1.0f);
}

// The report depends on a drag, not on having grabbed a handle. The second gesture moves the
// ellipse by (40, 20) and is reported once, after the release.
TEST(SxEllipseTool, APressAndReleaseWithoutADragReportsNothing)
{
    EllipseRig rig;
    rig.owner.add({ 200.0f, 150.0f }, 25.0f, 40.0f, true);
    rig.press({ 225.0f, 150.0f });
    rig.release();
    EXPECT_EQ(rig.owner.edits, 0);
    rig.press({ 200.0f, 150.0f });
    rig.drag({ 240.0f, 170.0f });
    rig.release();
    EXPECT_EQ(rig.owner.ellipses[0].center, juce::Point<float>(240.0f, 170.0f));
    EXPECT_EQ(rig.owner.edits, 1);
}

// Selecting and editing take separate presses. The press moves the selection from the second
// ellipse to the first, and the rest of that gesture is ignored.
TEST(SxEllipseTool, TheSelectingPressNeverEdits)
{
    EllipseRig rig;
    rig.owner.add({ 100.0f, 100.0f }, 40.0f, 40.0f, false);
    rig.owner.add({ 300.0f, 100.0f }, 40.0f, 40.0f, true);
    const SxEllipse before = rig.owner.ellipses[0];
    // Inside the unselected one, 30 px or more from all its handles.
    rig.press({ 80.0f, 120.0f });
    EXPECT_EQ(rig.tool.getEditMode(), SxEllipseTool::selectionMoved);
    EXPECT_TRUE(rig.owner.ellipses[0].selected);
    EXPECT_FALSE(rig.owner.ellipses[1].selected);
    // A shift of (70, 40) that would show in the centre if the press had started a move.
    rig.drag({ 150.0f, 160.0f });
    rig.release();
    EXPECT_EQ(rig.owner.ellipses[0].center, before.center);
    EXPECT_EQ(rig.owner.edits, 0);
    EXPECT_FALSE(rig.tool.isOverlayHidden());
}

// Both ellipses are selected, so the selection alone cannot decide; the press lies on the right
// handle of the first one, and only its radius grows from 25 to 50.
TEST(SxEllipseTool, OfSeveralSelectedThePressedOneIsEdited)
{
    EllipseRig rig;
    rig.owner.add({ 100.0f, 100.0f }, 25.0f, 40.0f, true);
    rig.owner.add({ 300.0f, 100.0f }, 25.0f, 40.0f, true);
    rig.press({ 125.0f, 100.0f });
    rig.drag({ 150.0f, 100.0f });
    rig.release();
    EXPECT_FLOAT_EQ(rig.owner.ellipses[0].rx, 50.0f);
    EXPECT_FLOAT_EQ(rig.owner.ellipses[1].rx, 25.0f);
    EXPECT_EQ(rig.owner.edits, 1);

    // The list shrinks under the gesture: the edited ellipse is gone, nothing is touched.
    rig.press({ 100.0f, 100.0f });
    // Emptied after the press has chosen an ellipse, so the drag and the release have to look it
    // up again instead of relying on what the press found.
    rig.owner.ellipses.clear();
    rig.drag({ 120.0f, 100.0f });
    rig.release();
    EXPECT_EQ(rig.owner.edits, 1);
}

// Goes through the ways back from hidden outlines: a second empty click, a drag on empty canvas,
// and selecting the tool again. Before each of them an empty click hides the outlines.
TEST(SxEllipseTool, EmptyClicksToggleTheOutlinesAndADragOrReselectionShowsThem)
{
    EllipseRig rig;
    rig.owner.add({ 200.0f, 150.0f }, 25.0f, 40.0f, true);
    rig.press({ 500.0f, 500.0f });
    rig.release();
    EXPECT_TRUE(rig.tool.isOverlayHidden());
    juce::Image canvas(juce::Image::ARGB, 400, 300, true);
    {
        // The graphics context ends with this block, before the pixel is read.
        juce::Graphics g(canvas);
        rig.tool.paintOverImage(g, {});
    }
    EXPECT_EQ(canvas.getPixelAt(200, 150).getAlpha(), 0);
    rig.press({ 500.0f, 500.0f });
    rig.release();
    EXPECT_FALSE(rig.tool.isOverlayHidden());

    rig.press({ 500.0f, 500.0f });
    rig.release();
    rig.press({ 500.0f, 500.0f });
    rig.drag({ 520.0f, 500.0f });
    rig.release();
    EXPECT_FALSE(rig.tool.isOverlayHidden());

    rig.press({ 500.0f, 500.0f });
    rig.release();
    rig.tool.setSelected(true);
    EXPECT_FALSE(rig.tool.isOverlayHidden());

    // Without ellipses a press stays idle.
    rig.owner.ellipses.clear();
    rig.press({ 200.0f, 150.0f });
    EXPECT_EQ(rig.tool.getEditMode(), SxEllipseTool::idle);
}

// The ellipse must stay put from the second pointer's arrival until both are up, even though the
// first pointer keeps dragging.
TEST(SxEllipseTool, ASecondPointerSuspendsTheEditUntilEveryPointerIsUp)
{
    EllipseRig rig;
    rig.owner.add({ 200.0f, 150.0f }, 60.0f, 80.0f, true);
    // Stays valid through the test because no ellipse is added or removed afterwards.
    const SxEllipse& ellipse = rig.owner.ellipses.front();
    rig.press({ 200.0f, 190.0f }); // inside: a move
    ASSERT_EQ(rig.tool.getEditMode(), SxEllipseTool::moving);

    const PointerEvent second = toolPointer(1, { 300.0f, 300.0f }, { 300.0f, 300.0f });
    rig.document.pointers.push_back(second);
    rig.tool.documentMouseDown(second);
    // Taken after the second pointer was added, since growing the list could move its elements;
    // removing the last entry later leaves this one in place.
    PointerEvent& first = rig.document.pointers.front();
    first.position = { 250.0f, 190.0f };
    first.dragged = true;
    rig.tool.documentMouseDrag(first); // two pointers: a pinch step
    rig.document.pointers.pop_back();
    rig.tool.documentMouseUp(second);
    rig.tool.documentMouseDrag(first); // one pointer left, still pinching
    EXPECT_EQ(ellipse.center, juce::Point<float>(200.0f, 150.0f));
    rig.release();
    EXPECT_EQ(rig.owner.edits, 0);
    EXPECT_FALSE(rig.tool.isOverlayHidden());

    rig.press({ 200.0f, 190.0f });
    // A move adds the pointer's travel to the centre and does not snap the centre to the pointer:
    // the press is 40 below the centre, and a drag of 20 to the right takes it from (200, 150) to
    // (220, 150).
    rig.drag({ 220.0f, 190.0f });
    rig.release();
    EXPECT_EQ(ellipse.center, juce::Point<float>(220.0f, 150.0f));
    EXPECT_EQ(rig.owner.edits, 1);
}
