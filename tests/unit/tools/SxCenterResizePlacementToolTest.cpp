/*
 * Drives the tool with pointer and key events through a rig, then compares the placement, the
 * journal of calls and the owner's reports with expected values. The first point of a gesture is
 * the press, the later ones are drag steps, and a release ends it; arrow keys build a burst that
 * the nudge timer or the next press reports. Rigs are built anew for each case, so no state passes
 * between tests. The journal is usually cleared after the setup, so that the expected lists hold
 * just the calls of the action under test.
 */
#include "SxCenterResizePlacementTool.h"
#include "PlacementEditingRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace placement_editing;

namespace
{
    // The tool as the tile layer sets up its "moveImageTool", over a 400 x 300 image.
    struct ImageRig : Rig<SxCenterResizePlacementTool>
    {
        // At zoom 1 the view and the image share their coordinates, so the pointer positions in
        // most tests can be read as image positions. A test that needs the two to differ passes
        // another zoom.
        explicit ImageRig(float zoom = 1.0f) : Rig(zoom)
        {
            // With live reports on, a drag of a single placement logs a "changed step" for each
            // step. A test that wants another setting changes it after the rig is built.
            tool.liveReports = true;
            tool.keepCentreInsideImage = false;
            tool.outlineGroupMembers = tool.emptyClickDeselects = tool.hoverHighlight = false;
        }
        // One image placement at (100, 100), 80 x 80, current and selected.
        SxPlacement& single()
        {
            // The photo spans 60 to 140 on both axes, so (140, 140) is its corner 3, while points
            // such as (110, 110) lie well inside and start a move.
            SxPlacement& photo = owner.add({ 100, 100 }, { 80, 80 }, true);
            // The placement has to be added first, because this call makes the owner's first
            // placement current. It also logs a "selection" entry, which the clear below removes.
            host.currentObjectChanged(&tool);
            journal.clear();
            return photo;
        }
        // Compares whole entries, so "changed final" is not mixed up with "changed step" or
        // "render final".
        int count(const std::string& call) const
        {
            return static_cast<int>(std::count(journal.begin(), journal.end(), call));
        }
    };

    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    const float pi = juce::MathConstants<float>::pi;
} // namespace

TEST(SxCenterResizePlacementTool, SelectingTheToolMakesTheFirstPlacementCurrentAndAloneSelected)
{
    ImageRig rig;
    SxPlacement& first = rig.owner.add({ 100, 100 }, { 80, 80 });
    SxPlacement& second = rig.owner.add({ 250, 100 }, { 80, 80 }, true);
    SxPlacement& third = rig.owner.add({ 100, 220 }, { 80, 80 }, true);
    // The flags start out the wrong way round: the first placement is unselected and the other two
    // are selected. The call must therefore set one flag and clear two, and still log a single
    // "selection".
    rig.host.currentObjectChanged(&rig.tool);
    EXPECT_EQ(rig.tool.getCurrentPlacement(), &first);
    EXPECT_TRUE(first.isSelected);
    EXPECT_FALSE(second.isSelected || third.isSelected);
    EXPECT_EQ(rig.count("selection"), 1);
}

TEST(SxCenterResizePlacementTool, CornerDragsScaleAndTurnAndWithShiftOnlyScale)
{
    struct Case
    {
        bool shiftHeld;
        double orientation;
    };
    // From corner 3 to twice as far, then a quarter turn around the centre at that distance.
    for (const Case& c : { Case { false, pi / 2.0 }, Case { true, 0.0 } })
    {
        ImageRig rig;
        SxPlacement& photo = rig.single();
        // Offsets from the centre go from (40, 40) to (80, 80), twice the distance, so 80 becomes
        // 160. Then (80, -80) has the same length a quarter turn away: the size stays, and the
        // orientation becomes pi / 2 unless shift holds it at 0.
        rig.gesture({ { 140, 140 }, { 180, 180 }, { 180, 20 } }, c.shiftHeld ? shift : juce::ModifierKeys());
        EXPECT_NEAR(photo.size.x, 160.0f, 1e-3f) << c.shiftHeld;
        EXPECT_NEAR(photo.orientation, c.orientation, 1e-5) << c.shiftHeld;
        // Resizing works on both sides of the centre. If the opposite corner were the fixed point
        // instead, the centre would shift during the first step.
        EXPECT_EQ(photo.center, juce::Point<float>(100, 100));
    }
}

TEST(SxCenterResizePlacementTool, KeepingTheCentreInsideStopsAtZeroAndIncludesTheWidth)
{
    struct Step
    {
        float pointerX, centreX;
    };
    // The press lies 10 pixels below the centre, so the centre follows the pointer's x.
    const std::vector<Step> kept = { { 0.5f, 0.5f }, { 0.0f, 0.5f }, { 400.0f, 400.0f }, { 400.5f, 400.0f } };
    // Without the limit the centre follows the pointer past both edges, negative coordinates
    // included.
    const std::vector<Step> free = { { 0.0f, 0.0f }, { -50.0f, -50.0f }, { 450.0f, 450.0f } };
    for (const bool keep : { true, false })
    {
        ImageRig rig;
        SxPlacement& photo = rig.single();
        rig.tool.keepCentreInsideImage = keep;
        rig.press({ 100, 110 });
        for (const Step& step : keep ? kept : free)
        {
            rig.drag({ step.pointerX, 110 });
            EXPECT_EQ(photo.center.x, step.centreX) << keep << " " << step.pointerX;
        }
        rig.release({ 0, 110 });
    }
}

TEST(SxCenterResizePlacementTool, TwoSelectedMoveTogetherThroughTheGroupPath)
{
    ImageRig rig;
    SxPlacement& a = rig.owner.add({ 100, 100 }, { 80, 80 }, true);
    SxPlacement& b = rig.owner.add({ 250, 100 }, { 80, 80 }, true);
    // With true as its second argument the call toggles a placement that is already selected: the
    // first call takes b out of the selection, the second puts it back.
    rig.tool.selectPlacement(&b, true);
    rig.tool.selectPlacement(&b, true); // both selected again, the frame fitted around them
    rig.journal.clear();
    // The pointer travels (20, 10) in two steps, and both centres shift by that amount: 100 to 120
    // and 250 to 270 in x, 100 to 110 in y.
    rig.gesture({ { 120, 100 }, { 130, 100 }, { 140, 110 } });
    EXPECT_EQ(a.center, juce::Point<float>(120, 110));
    EXPECT_EQ(b.center, juce::Point<float>(270, 110));
    // Unlike a single photo, a group logs no "changed step" although live reports are on, and its
    // "repaint all" comes before the final report, not after the final render.
    EXPECT_EQ(rig.journal, Journal({ "render live", "render live", "repaint all", "changed final", "render final" }));
    // The pair is reported through the frame around it, so an owner can't take the reported
    // placement for one of its own.
    EXPECT_EQ(rig.owner.reports[0].placement, &rig.tool.getGroupFrame());
}

TEST(SxCenterResizePlacementTool, ADragReportsEveryStepAndTheReleaseOnceWithThePressState)
{
    ImageRig rig;
    SxPlacement& photo = rig.single();
    rig.gesture({ { 110, 110 }, { 120, 110 }, { 130, 130 } });
    EXPECT_EQ(photo.center, juce::Point<float>(120, 120));
    EXPECT_EQ(rig.journal, Journal({ "changed step", "render live", "changed step", "render live", "changed final",
                                     "render final", "repaint all" }));
    // The first step moves the centre from (100, 100) to (110, 100), which is what the second step
    // reports as its "before". The release goes back to the press, so one report spans the whole
    // drag.
    EXPECT_EQ(rig.owner.reports[1].before.center, juce::Point<float>(110, 100)) << "a step carries the step before";
    EXPECT_EQ(rig.owner.reports[2].before.center, juce::Point<float>(100, 100)) << "the release the press";
    // The last render covers the whole image, not just the area around the photo.
    EXPECT_EQ(rig.host.renders.back().region, rig.document.getImageBounds());

    rig.journal.clear();
    rig.gesture({ { 120, 120 } });
    // The photo is at (120, 120) by now. The pointer goes out by (15, 10) and returns to the press
    // point, so the net change is zero even though steps were made.
    rig.gesture({ { 125, 120 }, { 140, 130 }, { 125, 120 } });
    EXPECT_EQ(rig.count("changed final"), 0) << "a click, or a drag back to the start, saves no undo step";
}

TEST(SxCenterResizePlacementTool, ABurstStepsOneThenFiveAndEndsWithOneReportAndNoRender)
{
    ImageRig rig;
    SxPlacement& photo = rig.single();
    // The first 20 presses move one pixel each and the last two move five: 20 + 10 = 30, which
    // takes x from 100 to 70.
    for (int i = 0; i < 22; ++i)
        ASSERT_TRUE(rig.key(juce::KeyPress::leftKey));
    EXPECT_EQ(photo.center.x, 100.0f - 20.0f - 10.0f);
    EXPECT_TRUE(rig.keyUp());
    // Letting go of the key resets the step to one pixel, hence y = 99 and not 95, but it doesn't
    // close the burst: the timer's report below covers both directions, from (100, 100) to (70,
    // 99).
    rig.key(juce::KeyPress::upKey);
    rig.keyUp();
    rig.journal.clear();

    // The callback is invoked directly, so the test doesn't depend on a running message loop or on
    // the timer's interval.
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(rig.journal, Journal({ "changed final" }));
    EXPECT_EQ(rig.owner.reports.back().before.center, juce::Point<float>(100, 100));
    EXPECT_EQ(rig.owner.reports.back().after.center, juce::Point<float>(70, 99));

    EXPECT_FALSE(rig.key('A', juce::ModifierKeys(juce::ModifierKeys::commandModifier))) << "no select-all";
    // The key counts as not handled, yet the owner is told: the return value and the "deleted"
    // entry have to be checked separately.
    EXPECT_FALSE(rig.key(juce::KeyPress::deleteKey));
    EXPECT_EQ(rig.journal.back(), "deleted");
}

TEST(SxCenterResizePlacementTool, APressEndsABurstWithItsOwnReportBeforeTheDragsReport)
{
    ImageRig rig;
    SxPlacement& photo = rig.single();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.key(juce::KeyPress::rightKey));
    rig.keyUp();
    // Three nudges put the centre at 103, and the drag adds 10 to make 113. The press has to
    // report the burst first, or the two changes would merge into one undo step.
    rig.gesture({ { 110, 100 }, { 120, 100 } });
    EXPECT_EQ(photo.center, juce::Point<float>(113, 100));
    ASSERT_EQ(rig.count("changed final"), 2);
    // Finds the earliest finished report, skipping the live ones of the nudges, so the check also
    // covers the order of the two final reports.
    const auto& burst = *std::find_if(rig.owner.reports.begin(), rig.owner.reports.end(),
                                      [](const JournalOwner::Report& report) { return report.finished; });
    EXPECT_EQ(burst.before.center, juce::Point<float>(100, 100)) << "the burst's report comes first, from its start";
    EXPECT_EQ(burst.after.center, juce::Point<float>(103, 100));
    EXPECT_EQ(rig.owner.reports.back().before.center, juce::Point<float>(103, 100)) << "the drag's from the press";

    rig.journal.clear();
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(rig.count("changed final"), 1) << "the burst's timer reports the same state once more at most";
}

TEST(SxCenterResizePlacementTool, APlacementTheOwnerDroppedIsNeverTouched)
{
    ImageRig rig;
    SxPlacement& photo = rig.single();
    rig.press({ 120, 120 });
    rig.key(juce::KeyPress::rightKey);
    // At this point a drag and a key burst are both under way, so the tool could still reach the
    // placement by several paths. The calls below try them in turn, and from here on the test
    // looks at the journal and no longer at photo.
    rig.owner.remove(photo);
    rig.journal.clear();
    rig.drag({ 150, 120 });
    rig.release({ 150, 120 });
    rig.keyUp();
    EXPECT_FALSE(rig.key(juce::KeyPress::rightKey));
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_TRUE(rig.journal.empty());
}

TEST(SxCenterResizePlacementTool, APointerOnTheCentreNeverMakesSizesUnusable)
{
    // Image placements whose corners lie 28 view pixels from their centres.
    const std::pair<float, juce::Point<float>> cases[] = { { 1.0f, { 40, 40 } }, { 20.0f, { 2, 2 } } };
    for (const auto& [zoom, extent] : cases)
    {
        ImageRig rig(zoom);
        SxPlacement& photo = rig.owner.add(extent * 5.0f, extent, true);
        rig.host.currentObjectChanged(&rig.tool);
        // getCorner(3) is read for the press position, so the corners are first brought in line
        // with the centre and size.
        photo.updateCorners();
        const juce::Point<float> centre = photo.center * zoom;
        rig.press(photo.getCorner(3) * zoom);
        // On the centre the pointer has zero distance and no defined angle, and a scale taken from
        // there would divide by zero. The path lands on it, moves a hair away, returns and then
        // goes far out, so shrinking to nothing and growing back are both tried.
        for (const juce::Point<float> at :
             { centre, centre + juce::Point<float>(1.0e-4f, 0), centre, centre + juce::Point<float>(0, 30),
               centre + juce::Point<float>(1.0e-2f, 0), centre + juce::Point<float>(300, 200) })
        {
            rig.drag(at);
            EXPECT_TRUE(std::isfinite(photo.size.x) && std::isfinite(photo.size.y) && std::isfinite(photo.orientation))
                << zoom << " " << at.toString();
            // The finite check above is needed as well: juce::jmin(x, NaN) yields x, so a broken
            // height alone could pass here.
            EXPECT_GE(juce::jmin(photo.size.x, photo.size.y), 1.0f) << zoom << " " << at.toString();
        }
        rig.release(centre);
    }
}

TEST(SxCenterResizePlacementTool, StepsReportOnlyWithLiveReportsAndRenderOnlyWhenTheOwnerWantsIt)
{
    struct Case
    {
        bool liveReports, liveRender;
        Journal drag, nudges;
    };
    // Turning live reports off removes the "changed step" entries and nothing else. Turning live
    // rendering off replaces "render live" with "repaint area", while a drag still ends with its
    // final render; a burst ends without one in each row.
    const Case cases[] = {
        { true, true,
          { "changed step", "render live", "changed step", "render live", "changed final", "render final",
            "repaint all" },
          { "changed step", "render live", "changed step", "render live", "changed final" } },
        { false, true,
          { "render live", "render live", "changed final", "render final", "repaint all" },
          { "render live", "render live", "changed final" } },
        { true, false,
          { "changed step", "repaint area", "changed step", "repaint area", "changed final", "render final",
            "repaint all" },
          { "changed step", "repaint area", "changed step", "repaint area", "changed final" } },
    };
    for (const Case& c : cases)
    {
        ImageRig rig;
        SxPlacement& photo = rig.single();
        rig.tool.liveReports = c.liveReports;
        rig.owner.liveRender = c.liveRender;
        rig.gesture({ { 110, 110 }, { 120, 110 }, { 130, 130 } });
        EXPECT_EQ(rig.journal, c.drag) << c.liveReports << c.liveRender;
        EXPECT_EQ(rig.owner.reports.back().before.center, juce::Point<float>(100, 100));

        rig.journal.clear();
        rig.key(juce::KeyPress::rightKey);
        rig.key(juce::KeyPress::rightKey);
        rig.keyUp();
        // The burst's final report comes from the timer, not from letting go of the key, so
        // without this call the last entry of each nudge list would be absent.
        rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
        EXPECT_EQ(rig.journal, c.nudges) << c.liveReports << c.liveRender;
        EXPECT_EQ(rig.owner.reports.back().before.center, juce::Point<float>(120, 120)) << "the burst's start";
        EXPECT_EQ(photo.center, juce::Point<float>(122, 120));
    }
}

TEST(SxCenterResizePlacementTool, WithEmptyClickDeselectsAClickBesideThePhotoLeavesNothingCurrent)
{
    ImageRig rig;
    SxPlacement& photo = rig.single();
    rig.tool.emptyClickDeselects = true;
    // The press at (300, 250) is far outside the photo's 60 to 140. The drag step after it has
    // nothing to move and leaves no entry in the journal.
    rig.gesture({ { 300, 250 }, { 320, 260 } });
    EXPECT_EQ(rig.tool.getCurrentPlacement(), nullptr);
    EXPECT_FALSE(photo.isSelected);
    EXPECT_EQ(rig.journal, Journal({ "selection", "repaint all" }));
    EXPECT_FALSE(rig.key(juce::KeyPress::rightKey)) << "no current photo, no nudge";

    // A press on the photo makes it current again; only the next press moves it.
    rig.journal.clear();
    rig.gesture({ { 110, 110 }, { 150, 110 } });
    EXPECT_EQ(rig.tool.getCurrentPlacement(), &photo);
    EXPECT_TRUE(photo.isSelected);
    EXPECT_EQ(photo.center, juce::Point<float>(100, 100));
    EXPECT_EQ(rig.journal, Journal({ "selection", "repaint all" }));
    rig.gesture({ { 110, 110 }, { 150, 110 } });
    EXPECT_EQ(photo.center, juce::Point<float>(140, 100));
}

TEST(SxCenterResizePlacementTool, OnlyItsGroupDragsReachTheDragObservers)
{
    // The four callbacks feed one counter, so a count of zero shows that none of them was called,
    // whichever kind of drag it was.
    struct Counter : PlacementDragObserver
    {
        bool pieceTransformed(SxPlacement&, const SxPlacement&) override { return count(); }
        bool pieceMoved(SxPlacement&, const SxPlacement&) override { return count(); }
        bool groupTransformed(const std::vector<SxPlacement*>&, const std::vector<SxPlacement>&, const SxPlacement&,
                              const SxPlacement&) override
        {
            return count();
        }
        bool groupMoved(const std::vector<SxPlacement*>&, const std::vector<SxPlacement>&, const SxPlacement&,
                        const SxPlacement&) override
        {
            return count();
        }
        bool count()
        {
            ++steps;
            return false;
        }
        int steps = 0;
    };
    ImageRig rig;
    Counter observer;
    rig.tool.addDragObserver(&observer);
    SxPlacement& photo = rig.single();
    rig.gesture({ { 110, 110 }, { 120, 110 } });
    rig.gesture({ { 140, 140 }, { 160, 160 } });
    EXPECT_EQ(observer.steps, 0) << "a single photo's moves and scales";

    SxPlacement& other = rig.owner.add({ 250, 100 }, { 80, 80 });
    rig.tool.selectPlacement(&other, true);
    ASSERT_TRUE(photo.isSelected && other.isSelected);
    // Two drag steps give two calls: the press and the release add none.
    rig.gesture({ { 250, 100 }, { 260, 100 }, { 270, 100 } });
    EXPECT_EQ(observer.steps, 2);
}

TEST(SxCenterResizePlacementTool, DrawsNoRotationHandleWhereThePlacementToolDrawsOne)
{
    // The handle of an 80 x 80 placement at (100, 100) lies 25 pixels below its bottom edge.
    const juce::Point<int> handle(100, 165);
    const auto drawn = [&handle](SxPlacementTool& tool)
    {
        FakeToolDocument document;
        tool.setDocument(&document);
        SxPlacement placement({ 100, 100 }, { 80, 80 }, 0.0);
        juce::Image canvas(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        {
            // The inner block ends the Graphics object's life before the pixel is read, so its
            // drawing is complete by then.
            juce::Graphics g(canvas);
            tool.paintRotationHandle(g, SxBounds(0, 0, 199, 199), &placement);
        }
        return canvas.getPixelAt(handle.x, handle.y);
    };
    SxPlacementTool placementTool("placementTool", {}, {}, {});
    SxCenterResizePlacementTool imageTool("moveImageTool", {}, {}, {});
    EXPECT_EQ(drawn(placementTool), juce::Colours::white);
    // The canvas starts out cleared to transparent, so an alpha of 0 means that nothing was
    // painted at this spot.
    EXPECT_EQ(drawn(imageTool).getAlpha(), 0);
}
