/*
 * Drives a crease tool with scripted pointer gestures against a fake document and host, and checks
 * what the gestures do to two parallel lists: the segments and their crease settings. The rig owns
 * the lists and the callback owner and hands the tool pointers to them, so a test can fill, shrink
 * or read the lists directly between two steps of a gesture. Results are read from the tool's
 * target, the lists, the owner's log and painted canvases. Presses are given in view pixels and
 * segments in image units; the two coincide wherever a test leaves the zoom at 1.
 */
#include "SxCreaseTool.h"

#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "LightHandleGeometry.h"
#include "TestImageStore.h"
#include "ToolGesture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using Target = SxCreaseTool::Target;

    // Both notifications go into one log, so a test can check their order as well as their index.
    // The default depth of 0.4 differs from the 0.5 that the rig's add() uses and from the 0 of
    // ownerless settings, so a crease's depth tells where its settings came from.
    class CreaseOwner : public SxCreaseToolCallback
    {
    public:
        SxCreaseData getDefaultCreaseData(LayerTool*) override
        {
            SxCreaseData data;
            data.mDepth = 0.4f;
            data.mWidth = 0.6f;
            return data;
        }
        void creaseSegmentChanged(LayerTool*, int index) override { log.push_back("changed " + std::to_string(index)); }
        void creaseSegmentSelected(LayerTool*, int index) override
        {
            log.push_back("selected " + std::to_string(index));
        }

        std::vector<std::string> log;
    };

    // The tool is built from the addresses of other members, so the declaration order matters: the
    // owner and both lists come before the tool, and the tool before the gesture that drives it. A
    // copied rig would hold a tool that still points into the rig it was copied from.
    struct CreaseRig
    {
        // With false the tool gets a null callback; the owner member still exists, but nothing
        // reaches its log.
        explicit CreaseRig(bool withOwner = true)
            : tool("creaseTool", {}, {}, {}, withOwner ? &owner : nullptr, &segments, &creaseData)
        {
            tool.setHost(&host);
            tool.setDocument(&document);
        }

        // Refreshes the segment before storing it, so a level or upright line already has its
        // small tilt when the tool first sees it. One settings entry goes in with the segment,
        // which keeps index i of both lists the same crease.
        void add(juce::Point<float> first, juce::Point<float> second, float depth = 0.5f)
        {
            SxSegment segment(first, second);
            segment.update();
            segments.push_back(segment);
            SxCreaseData data;
            data.mDepth = depth;
            creaseData.push_back(data);
        }
        void press(juce::Point<float> at) { gesture.press(at); }
        void drag(juce::Point<float> to) { gesture.drag(to); }
        void release() { gesture.release(); }
        void click(juce::Point<float> at) { gesture.click(at); }
        // The view centre of a button of the selected crease, whose midpoint is at `midpoint`.
        juce::Point<float> buttonCentre(juce::Point<float> midpoint, int kind) const
        {
            // The box comes from the tool itself, so a click follows the tool's own layout. The 11
            // pixels lead from the box's corner to its centre.
            const SxBounds box = tool.getHandleBounds(midpoint, kind);
            return { box.left + 11.0f, box.top + 11.0f };
        }

        FakeToolDocument document;
        FakeToolHost host { document };
        CreaseOwner owner;
        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> creaseData;
        SxCreaseTool tool;
        ToolGesture gesture { document, tool };
    };

    // Segments tilt a level or upright line by 0.01 when they refresh.
    void expectNear(juce::Point<float> point, juce::Point<float> expected)
    {
        // The tolerance is just above the 0.01 tilt, so a tilted end passes and a real
        // displacement of a few hundredths fails.
        EXPECT_NEAR(point.x, expected.x, 0.011f);
        EXPECT_NEAR(point.y, expected.y, 0.011f);
    }
} // namespace

TEST(SxCreaseTool, PressesGrabAnEndStrictlyWithin25ViewPixelsAndTheLineWithin25ImageUnits)
{
    // The two reaches use different units, which the zooms pull apart. At zoom 0.5, 24.9 view
    // pixels are 49.8 image units, too far for the line, so only the end can take that press; at
    // exactly 25 pixels nothing does. At zoom 4, 24 image units off the line are 96 view pixels,
    // yet the line still takes the press. The last case is 40 image units off the line but only 20
    // view pixels from the midpoint, so the midpoint has a reach in view pixels as well.
    struct Case
    {
        const char* name;
        float zoom;
        juce::Point<float> imagePoint;
        Target expected;
    };
    // The selected crease runs from (100, 100) to (300, 100) in image units.
    const Case cases[] = {
        { "24.9 px left of the first end, zoom 0.5", 0.5f, { 100.0f - 24.9f / 0.5f, 100.0f }, Target::firstEnd },
        { "25 px left of the first end, zoom 0.5", 0.5f, { 100.0f - 25.0f / 0.5f, 100.0f }, Target::none },
        { "24.9 px right of the second end, zoom 4", 4.0f, { 300.0f + 24.9f / 4.0f, 100.0f }, Target::secondEnd },
        // 6.25 image units off the line's end: the line still holds it.
        { "25 px right of the second end, zoom 4", 4.0f, { 300.0f + 25.0f / 4.0f, 100.0f }, Target::wholeCrease },
        { "24 units off the line, zoom 1", 1.0f, { 150.0f, 124.0f }, Target::wholeCrease },
        { "24 units off the line, zoom 4", 4.0f, { 150.0f, 124.0f }, Target::wholeCrease },
        { "26 units off the line, zoom 1", 1.0f, { 150.0f, 126.0f }, Target::none },
        { "near the midpoint, zoom 0.5", 0.5f, { 200.0f, 140.0f }, Target::wholeCrease },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreaseRig rig;
        rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
        rig.tool.selectCrease(0);
        rig.document.zoom = c.zoom;
        // The table holds image points, while a press takes a view position, hence the
        // multiplication by the zoom.
        rig.press(c.imagePoint * c.zoom);
        EXPECT_EQ(rig.tool.getTarget(), c.expected);
    }
}

TEST(SxCreaseTool, ButtonsSitBesideTheMidpointAndTheirHitsReachThreePixelsFurther)
{
    // The presses above the midpoint are 28 units from the line and from the midpoint, outside
    // both reaches of 25, so a missed button leaves no target at all. The presses at y 88 are only
    // 12 units off the line, so they also show that a button wins over the line beneath it.
    struct Case
    {
        const char* name;
        bool editButtonShown;
        juce::Point<float> press;
        Target expected;
    };
    // Midpoint (200, 100) at zoom 1.
    const Case cases[] = {
        { "remove, 28 above the midpoint", true, { 200.0f, 72.0f }, Target::removeButton },
        { "remove, its box's right edge + 3", true, { 213.0f, 72.0f }, Target::removeButton },
        { "past the remove box", true, { 214.0f, 72.0f }, Target::none },
        { "edit, left of the midpoint", true, { 175.0f, 88.0f }, Target::editButton },
        { "add, right of the midpoint", true, { 225.0f, 88.0f }, Target::addButton },
        { "remove, in the edit button's place", false, { 175.0f, 88.0f }, Target::removeButton },
        { "nothing above the midpoint without the edit button", false, { 200.0f, 72.0f }, Target::none },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreaseRig rig;
        rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
        rig.tool.selectCrease(0);
        // Hiding the edit button moves the remove button into its place, so the same press at
        // (175, 88) changes its meaning with this flag.
        rig.tool.showEditButton = c.editButtonShown;
        rig.press(c.press);
        EXPECT_EQ(rig.tool.getTarget(), c.expected);
    }

    // Locked handles have no buttons.
    CreaseRig locked;
    // The press that hits the add button in the table above falls through to the line here, which
    // is 12 units away: locking takes away the buttons but not the crease's own grab area.
    locked.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
    locked.tool.selectCrease(0);
    locked.tool.handlesLocked = true;
    locked.press({ 225.0f, 88.0f });
    EXPECT_EQ(locked.tool.getTarget(), Target::wholeCrease);
}

// One press on empty canvas can end in two ways, decided by the distance dragged: 9 units count as
// a click and toggle the handles, 11 units create a crease.
TEST(SxCreaseTool, EmptyCanvasDragsDrawPastTenUnitsAndShorterOnesToggleTheCreases)
{
    CreaseRig rig;
    rig.press({ 100.0f, 100.0f });
    rig.drag({ 109.0f, 100.0f });
    rig.release();
    EXPECT_TRUE(rig.segments.empty());
    EXPECT_TRUE(rig.tool.areHandlesHidden());
    rig.click({ 100.0f, 100.0f });
    EXPECT_FALSE(rig.tool.areHandlesHidden());

    // The handles were just toggled back to visible, so this press starts from the same state as
    // the first one.
    rig.press({ 100.0f, 100.0f });
    rig.drag({ 111.0f, 100.0f });
    // The crease exists as soon as the drag passes the limit, before any release, and the target
    // becomes its second end, so the rest of the same drag pulls that end along. Both sizes are
    // asserted because the lines below index into the lists.
    ASSERT_EQ(rig.segments.size(), 1u);
    ASSERT_EQ(rig.creaseData.size(), 1u);
    EXPECT_EQ(rig.tool.getSelectedIndex(), 0);
    EXPECT_EQ(rig.tool.getTarget(), Target::secondEnd);
    rig.drag({ 140.0f, 130.0f });
    rig.release();
    // These ends can be compared exactly because the finished line is neither level nor upright
    // and so gets no tilt. Its sides of 40 and 30 give the length of 50.
    EXPECT_EQ(rig.segments[0].mPt1, juce::Point<float>(100.0f, 100.0f));
    EXPECT_EQ(rig.segments[0].mPt2, juce::Point<float>(140.0f, 130.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(rig.segments[0].length), 50.0f);
    EXPECT_EQ(rig.creaseData[0].mDepth, 0.4f);
    // A drawn crease is reported once as changed, with no separate selection entry, although it is
    // the selected one.
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "changed 0" });

    // Without an owner a new crease gets default settings and the lists stay equal.
    CreaseRig ownerless(false);
    ownerless.press({ 100.0f, 100.0f });
    ownerless.drag({ 140.0f, 100.0f });
    ownerless.release();
    EXPECT_EQ(ownerless.segments.size(), 1u);
    ASSERT_EQ(ownerless.creaseData.size(), 1u);
    EXPECT_EQ(ownerless.creaseData[0].mDepth, 0.0f);
}

// The whole gesture is spent on showing the handles again: a press right on the first end finds no
// target, the drag of 50 units each way leaves that end alone, and the release makes the creases
// visible.
TEST(SxCreaseTool, HiddenCreasesTakeNoPressUntilAnotherClickShowsThem)
{
    CreaseRig rig;
    rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
    rig.tool.selectCrease(0);
    rig.click({ 500.0f, 500.0f });
    ASSERT_TRUE(rig.tool.areHandlesHidden());
    rig.press({ 100.0f, 100.0f });
    EXPECT_EQ(rig.tool.getTarget(), Target::none);
    rig.drag({ 150.0f, 150.0f });
    rig.release();
    EXPECT_EQ(rig.segments[0].mPt1, juce::Point<float>(100.0f, 100.0f));
    EXPECT_FALSE(rig.tool.areHandlesHidden());
}

// Needs two creases, since a press on an unselected crease selects it and ends its part there.
// Moving it takes a second press, whose result is applied to the segment even when it is too short
// to be reported.
TEST(SxCreaseTool, ASelectingPressNeverDragsAndAWholeMoveUnderFiveUnitsIsNotReported)
{
    CreaseRig rig;
    rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
    rig.add({ 100.0f, 300.0f }, { 300.0f, 300.0f });
    rig.tool.selectCrease(0);
    // Drops what the setup selection logged, so the expectations see only what the gestures
    // report.
    rig.owner.log.clear();

    rig.press({ 150.0f, 305.0f });
    EXPECT_EQ(rig.tool.getTarget(), Target::creaseSelected);
    // A drag of 95 units, far beyond the reporting limit, so an unmoved segment shows that the
    // selecting press itself blocks the move.
    rig.drag({ 150.0f, 400.0f });
    rig.release();
    EXPECT_EQ(rig.segments[1].mPt1, juce::Point<float>(100.0f, 300.0f));
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "selected 1" });

    rig.owner.log.clear();
    rig.press({ 150.0f, 305.0f });
    // Moves by (3, 3), about 4.2 units: the segment follows, but the log stays empty.
    rig.drag({ 153.0f, 308.0f });
    rig.release();
    expectNear(rig.segments[1].mPt1, { 103.0f, 303.0f });
    EXPECT_TRUE(rig.owner.log.empty());
    rig.press({ 150.0f, 305.0f });
    // This drag of 6 units is above the limit and starts from the place the unreported move left.
    // The second end goes from 300 to 303 and then to 309, while y stays at 303.
    rig.drag({ 156.0f, 305.0f });
    rig.release();
    expectNear(rig.segments[1].mPt2, { 309.0f, 303.0f });
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "changed 1" });
}

// Follows one pair of lists from two creases to three and down to none, checking after the button
// clicks that both lists have the same size. The log shows the order: the new selection is
// reported first, then the change.
TEST(SxCreaseTool, AddCopiesTheSelectedCreaseAndRemoveSelectsTheLast)
{
    CreaseRig rig;
    rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f }, 0.7f);
    rig.add({ 100.0f, 300.0f }, { 300.0f, 300.0f });
    rig.tool.selectCrease(0);
    rig.owner.log.clear();

    rig.click(rig.buttonCentre({ 200.0f, 100.0f }, LightHandleGeometry::addButton));
    ASSERT_EQ(rig.segments.size(), 3u);
    ASSERT_EQ(rig.creaseData.size(), 3u);
    // The copy is shifted by 50 units both ways. Its second end is compared with the source's
    // stored end and not with literals, because the level source line carries a tilt.
    EXPECT_EQ(rig.segments[2].mPt1, juce::Point<float>(150.0f, 150.0f));
    EXPECT_EQ(rig.segments[2].mPt2, rig.segments[0].mPt2 + juce::Point<float>(50.0f, 50.0f));
    EXPECT_EQ(rig.segments[2].length, rig.segments[0].length);
    EXPECT_EQ(rig.creaseData[2].mDepth, 0.7f);
    EXPECT_EQ(rig.tool.getSelectedIndex(), 2);
    EXPECT_EQ(rig.owner.log, (std::vector<std::string> { "selected 2", "changed 2" }));

    rig.tool.selectCrease(0);
    rig.owner.log.clear();
    // Removing index 0 of three moves the later creases down by one: the one at (100, 300) becomes
    // index 0 and the copy index 1. The selection goes to the last crease, here 1, not to the
    // neighbour that took the removed place.
    rig.click(rig.buttonCentre({ 200.0f, 100.0f }, LightHandleGeometry::removeButton));
    ASSERT_EQ(rig.segments.size(), 2u);
    ASSERT_EQ(rig.creaseData.size(), 2u);
    EXPECT_EQ(rig.segments[0].mPt1, juce::Point<float>(100.0f, 300.0f));
    EXPECT_EQ(rig.tool.getSelectedIndex(), 1);
    EXPECT_EQ(rig.owner.log, (std::vector<std::string> { "selected 1", "changed 1" }));

    // Only the copy is left, from about (150, 150) to (350, 150), so its midpoint for the next
    // button click is (250, 150).
    rig.tool.removeCrease(0);
    rig.tool.selectCrease(0);
    rig.owner.log.clear();
    rig.click(rig.buttonCentre({ 250.0f, 150.0f }, LightHandleGeometry::removeButton));
    EXPECT_TRUE(rig.segments.empty());
    EXPECT_TRUE(rig.creaseData.empty());
    // With no crease left the selection is -1, and both callbacks receive that index, so an owner
    // must not use it unchecked.
    EXPECT_EQ(rig.tool.getSelectedIndex(), -1);
    EXPECT_EQ(rig.owner.log, (std::vector<std::string> { "selected -1", "changed -1" }));
}

// The tool keeps a selected index while the lists belong to someone else. The lists lose the
// selected crease between press and drag, and then drag, paint and release each have to cope with
// an index of 1 in lists of size 1.
TEST(SxCreaseTool, ListsShrunkUnderAGestureAreNeverReadPastTheirEnd)
{
    struct Case
    {
        const char* name;
        juce::Point<float> press;
    };
    // The selected crease is the second, (100, 300)-(300, 300), midpoint (200, 300).
    const Case cases[] = {
        { "first end", { 100.0f, 300.0f } },   { "whole crease", { 150.0f, 305.0f } },
        { "add button", { 225.0f, 288.0f } },  { "remove button", { 200.0f, 272.0f } },
        { "edit button", { 175.0f, 288.0f } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreaseRig rig;
        rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
        rig.add({ 100.0f, 300.0f }, { 300.0f, 300.0f });
        rig.tool.selectCrease(1);
        rig.owner.log.clear();
        rig.press(c.press);
        // Makes sure the press really grabbed something; otherwise the remaining steps would pass
        // without testing the stale index.
        ASSERT_NE(rig.tool.getTarget(), Target::none);
        rig.segments.pop_back();
        rig.creaseData.pop_back();
        // About 42 units, well past the limits for drawing and for reporting a move, yet it must
        // neither create a crease nor log a change.
        rig.drag(c.press + juce::Point<float>(30.0f, 30.0f));
        juce::Image canvas(juce::Image::ARGB, 400, 400, true);
        {
            juce::Graphics g(canvas);
            rig.tool.paintOverImage(g, {});
        }
        rig.release();
        EXPECT_EQ(rig.segments.size(), 1u);
        EXPECT_EQ(rig.creaseData.size(), 1u);
        // The edit button's case ends without a callout, since the crease it would belong to is
        // gone.
        EXPECT_EQ(rig.tool.getCallout(), nullptr);
        EXPECT_TRUE(rig.owner.log.empty());
    }
}

// Selection comes through the host's change of current object. With empty lists the owner is told
// -1; with a crease present it is told 0.
TEST(SxCreaseTool, SelectingTheToolShowsTheCreasesAndSelectsTheFirst)
{
    CreaseRig rig;
    rig.host.currentObjectChanged(&rig.tool);
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "selected -1" });
    rig.click({ 10.0f, 10.0f });
    EXPECT_TRUE(rig.tool.areHandlesHidden());
    // Deselecting first makes the later call a real change of object, with the handles still
    // hidden from the click before.
    rig.host.currentObjectChanged(nullptr);
    rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
    rig.owner.log.clear();
    rig.host.currentObjectChanged(&rig.tool);
    EXPECT_FALSE(rig.tool.areHandlesHidden());
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "selected 0" });
}

TEST(SxCreaseTool, ButtonsShowBesideTheSelectedCreaseUnlessLockedOrDraggedAndNothingShowsDuringAFullRender)
{
    // The light tool's test gives these names the same solid pictures: the
    // buttons keep the pictures of their first paint for the whole run.
    const juce::Colour removeColour(0xff0000ff), addColour(0xffffff00), editColour(0xffff00ff), none(0x00000000);
    // A solid picture keeps its colour however it is scaled, so one pixel at a button's centre
    // tells which button was drawn there.
    const auto solid = [](juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        return image;
    };
    testing_support::TestImageStore store;
    store.putUIImage("butn_close", solid(removeColour));
    store.putUIImage("butn_clone", solid(addColour));
    store.putUIImage("butn_edit", solid(editColour));

    // The crease's midpoint at (200, 100): remove above it (or at the edit
    // button's place left of it), add right of it, edit left of it.
    const juce::Point<int> above(200, 72), right(225, 88), left(175, 88), onTheLine(150, 100);
    // The three colours are those expected at the button places; none is the fully transparent
    // pixel of an untouched canvas. The line is sampled at (150, 100), away from the buttons.
    struct Case
    {
        const char* name;
        bool editShown, locked, dragged, fullRender, drawDuringFullRender;
        juce::Colour atAbove, atRight, atLeft;
        bool lineShown;
    };
    const Case cases[] = {
        { "all three buttons", true, false, false, false, false, removeColour, addColour, editColour, true },
        { "no edit button", false, false, false, false, false, none, addColour, removeColour, true },
        { "handles locked", true, true, false, false, false, none, none, none, true },
        { "while dragged", true, false, true, false, false, none, none, none, true },
        { "during a full render", true, false, false, true, false, none, none, none, false },
        { "during a full render, drawn when asked", true, false, false, true, true, removeColour, addColour,
          editColour, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CreaseRig rig;
        rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
        rig.tool.selectCrease(0);
        rig.tool.showEditButton = c.editShown;
        rig.tool.handlesLocked = c.locked;
        rig.tool.drawDuringFullRender = c.drawDuringFullRender;
        rig.host.renderInProgress = c.fullRender;
        if (c.dragged)
        {
            // The press is 50 units from both the midpoint and the second end, so neither takes
            // it. The drag of 0.4 is enough to count as dragging but leaves the line over its
            // sample point.
            rig.press({ 250.0f, 100.0f }); // on the line: the whole crease
            rig.drag({ 250.0f, 100.4f });
        }
        // A software image is drawn by JUCE's own renderer, which lets the colours be compared
        // exactly on any platform.
        juce::Image canvas(juce::Image::ARGB, 400, 300, true, juce::SoftwareImageType());
        {
            juce::Graphics g(canvas);
            rig.tool.paintOverImage(g, {});
        }
        EXPECT_EQ(canvas.getPixelAt(above.x, above.y), c.atAbove);
        EXPECT_EQ(canvas.getPixelAt(right.x, right.y), c.atRight);
        EXPECT_EQ(canvas.getPixelAt(left.x, left.y), c.atLeft);
        EXPECT_EQ(canvas.getPixelAt(onTheLine.x, onTheLine.y).getAlpha() > 0, c.lineShown);
    }
}

// A second finger turns an edit into a pinch, and lifting it does not bring the edit back. Only
// after the last pointer is up does a new press edit again.
TEST(SxCreaseTool, ASecondPointerSuspendsTheEditUntilEveryPointerIsUp)
{
    CreaseRig rig;
    rig.add({ 100.0f, 100.0f }, { 300.0f, 100.0f });
    rig.tool.selectCrease(0);
    rig.owner.log.clear();
    rig.press({ 100.0f, 100.0f }); // the first end
    ASSERT_EQ(rig.tool.getTarget(), Target::firstEnd);

    const PointerEvent second = toolPointer(1, { 300.0f, 250.0f }, { 300.0f, 250.0f });
    // The document's pointer list is brought up to date before the tool hears of a press or
    // release, and the reference to the first pointer is taken after the insertion, which could
    // otherwise invalidate it.
    rig.document.pointers.push_back(second);
    rig.tool.documentMouseDown(second);
    PointerEvent& first = rig.document.pointers.front();
    first.position = { 150.0f, 150.0f };
    first.dragged = true;
    rig.tool.documentMouseDrag(first); // two pointers: a pinch step
    rig.document.pointers.pop_back();
    rig.tool.documentMouseUp(second);
    rig.tool.documentMouseDrag(first); // one pointer left, still pinching
    // Had the edit gone on, either drag would have put this end at (150, 150).
    expectNear(rig.segments[0].mPt1, { 100.0f, 100.0f });
    rig.release();
    EXPECT_TRUE(rig.owner.log.empty());
    // Releasing after a pinch does not count as a click on empty canvas, so the handles are not
    // toggled.
    EXPECT_FALSE(rig.tool.areHandlesHidden());
    EXPECT_EQ(rig.tool.getTarget(), Target::none);

    rig.press({ 100.0f, 100.0f });
    rig.drag({ 120.0f, 140.0f });
    rig.release();
    expectNear(rig.segments[0].mPt1, { 120.0f, 140.0f });
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "changed 0" });
}
