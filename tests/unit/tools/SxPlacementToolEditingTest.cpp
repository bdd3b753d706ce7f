/*
 * Runs SxPlacementTool through presses, drags, keys and timer calls, and checks both the pieces it
 * edits and the calls it makes to its owner and host. The rig writes those calls into one journal,
 * so a test can compare their exact order; the owner's reports and the host's renders hold the
 * details, such as the state before a change. Pieces supplies the usual layout and then empties
 * the journal, so that it starts with the gesture under test. Arrow keys form a burst that stays
 * open after key-up until the nudge timer ends it, which tests mostly trigger by calling
 * timerCallback directly. The last tests add drag observers that write into the same journal,
 * which shows their place among the owner's calls.
 */
#include "MessagePump.h"
#include "PlacementEditingRig.h"
#include "SxPlacementTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace placement_editing;

namespace
{
    using EditRig = Rig<SxPlacementTool>;

    // JUCE maps commandModifier to Ctrl on Windows and Linux and to Command on macOS, so the tests
    // follow the platform's own shortcut key.
    const juce::ModifierKeys ctrl(juce::ModifierKeys::commandModifier);
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys ctrlShift(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    // Three 80 x 80 pieces: A at (100, 100), B at (250, 100), C at (100, 220);
    // `selected` lists which of them start selected.
    struct Pieces
    {
        // The list may hold at most three entries, as each one indexes the array of pieces; a
        // shorter list leaves the rest unselected. The members are references into the owner, so
        // they must not be used once a test has had those pieces deleted.
        explicit Pieces(EditRig& rig, std::initializer_list<bool> selected = { false, false, false })
            : a(rig.owner.add({ 100, 100 }, { 80, 80 })), b(rig.owner.add({ 250, 100 }, { 80, 80 })),
              c(rig.owner.add({ 100, 220 }, { 80, 80 }))
        {
            SxPlacement* all[] = { &a, &b, &c };
            size_t i = 0;
            for (const bool on : selected)
            {
                if (on)
                    rig.tool.selectPlacement(all[i], true);
                ++i;
            }
            for (SxPlacement* p : all)
                p->updateCorners();
            // Selecting above may already have written entries. The owner's reports and the host's
            // renders are not cleared here.
            rig.journal.clear();
            rig.owner.selectionReports = 0;
        }
        SxPlacement &a, &b, &c;
    };

    bool near(juce::Point<float> a, juce::Point<float> b, float tolerance = 1.0e-3f)
    {
        return a.getDistanceFrom(b) < tolerance;
    }
} // namespace

TEST(SxPlacementToolEditing, EveryGestureMakesItsOwnerCallsInOrder)
{
    // The expected journal is compared as a whole, so a missing, extra or misplaced call fails the
    // row.
    struct Row
    {
        const char* gesture;
        std::initializer_list<bool> selected;
        std::function<void(EditRig&, Pieces&)> act;
        Journal expected;
    };
    // Single pieces and groups report differently: a piece tells the owner of each step and then
    // of the final state, while a group just renders live at each step and reports once on
    // release.
    const Row rows[] = {
        { "press on an unselected piece, drag, release",
          { false, false, false },
          [](EditRig& r, Pieces&) {
              // A spans 60 to 140, so the press hits it. That press is spent on selecting, and the
              // drag after it leaves no "changed" entry.
              r.gesture({ { 110, 110 }, { 150, 150 } });
          },
          { "selection", "repaint all", "repaint all", "repaint all" } },
        { "three-step drag of the selected piece and release",
          { true, false, false },
          [](EditRig& r, Pieces&) {
              // Four points make a press and three drags. The press writes nothing, each drag
              // writes three entries, and the release adds the last three.
              r.gesture({ { 120, 120 }, { 125, 120 }, { 130, 120 }, { 135, 125 } });
          },
          { "changed step", "render live", "repaint area", "changed step", "render live", "repaint area",
            "changed step", "render live", "repaint area", "repaint all", "changed final", "render final" } },
        { "group drag",
          { true, true, false },
          [](EditRig& r, Pieces&) {
              // A and B share a frame from 60 to 290 across; the press lands inside A, clear of
              // the frame's corners.
              r.gesture({ { 120, 100 }, { 130, 100 }, { 140, 110 } });
          },
          { "render live", "render live", "repaint all", "changed final", "render final" } },
        { "rubber band",
          { true, false, false },
          [](EditRig& r, Pieces&)
          {
              // The press starts on empty ground, right of C and below B. Two drags repaint the
              // band's area, and the selection is reported only on release.
              r.tool.rubberBandEnabled = true;
              r.gesture({ { 300, 250 }, { 250, 200 }, { 200, 130 } });
          },
          { "repaint area", "repaint area", "selection", "repaint all" } },
        { "action-handle release",
          { true, false, false },
          [](EditRig& r, Pieces&)
          {
              r.tool.secondActionHandleEnabled = true;
              // A's top edge lies at y = 60, so this handle sits 24 px above its middle. A press
              // and release without a drag is enough to trigger it.
              r.gesture({ { 100, 36 } });
          },
          { "action 101 (second, a piece)" } },
        { "release on the first of three action handles",
          { true, false, false },
          [](EditRig& r, Pieces&)
          {
              r.tool.firstActionHandleEnabled = r.tool.secondActionHandleEnabled = r.tool.thirdActionHandleEnabled =
                  true;
              // The pointer moves by (14, 10) before the release, yet the action still belongs to
              // the handle that was pressed.
              r.gesture({ { 76, 60 }, { 90, 70 } });
          },
          { "action 100 (first, a piece)" } },
        { "release on the third of three action handles",
          { true, false, false },
          [](EditRig& r, Pieces&)
          {
              r.tool.firstActionHandleEnabled = r.tool.secondActionHandleEnabled = r.tool.thirdActionHandleEnabled =
                  true;
              r.gesture({ { 100, 84 } });
          },
          { "action 102 (third, a piece)" } },
        { "release on the group frame's action handle",
          { true, true, false },
          [](EditRig& r, Pieces&)
          {
              r.tool.secondActionHandleEnabled = true;
              // 175 is the middle of the frame from 60 to 290, and 36 is again 24 px above its top
              // edge.
              r.gesture({ { 175, 36 } });
          },
          { "repaint all", "action 101 (second, the group)" } },
        { "Delete",
          { true, false, false },
          [](EditRig& r, Pieces&) { EXPECT_FALSE(r.key(juce::KeyPress::deleteKey)); },
          { "deleted" } },
        { "Ctrl+A",
          { true, false, false },
          [](EditRig& r, Pieces&) { EXPECT_FALSE(r.key('A', ctrl)); },
          { "selection", "repaint all" } },
        { "nudges, key-up, timer",
          { true, false, false },
          [](EditRig& r, Pieces&)
          {
              // The arrows and their key-up are consumed, unlike Delete and Ctrl+A in the rows
              // above. The key-up itself writes nothing; the final report waits for the timer.
              EXPECT_TRUE(r.key(juce::KeyPress::rightKey));
              EXPECT_TRUE(r.key(juce::KeyPress::downKey));
              EXPECT_TRUE(r.keyUp());
              r.tool.timerCallback(SxPlacementTool::nudgeTimerId);
          },
          { "changed step", "render live", "changed step", "render live", "changed final", "render final" } },
    };
    for (const Row& row : rows)
    {
        EditRig rig;
        Pieces pieces(rig, row.selected);
        row.act(rig, pieces);
        EXPECT_EQ(rig.journal, row.expected) << row.gesture;
    }
}

TEST(SxPlacementToolEditing, FinalReportsCarryTheStateAtThePress)
{
    {
        EditRig rig;
        Pieces pieces(rig, { false, false, false });
        rig.gesture({ { 110, 110 }, { 150, 150 } });
        EXPECT_TRUE(pieces.a.isSelected);
        EXPECT_EQ(pieces.a.center, juce::Point<float>(100, 100)) << "a selecting press moves nothing";
        // Steps of (20, 10) and then (20, 30) take the centre from (100, 100) through (120, 110)
        // to (140, 140).
        rig.gesture({ { 110, 110 }, { 130, 120 }, { 150, 150 } });
        EXPECT_EQ(pieces.a.center, juce::Point<float>(140, 140)) << "the next press on it does";
        const JournalOwner::Report& last = rig.owner.reports.back();
        EXPECT_TRUE(last.finished);
        // The final report spans the whole gesture, so it starts from the centre at the press and
        // not from the last step.
        EXPECT_EQ(last.before.center, juce::Point<float>(100, 100));
        EXPECT_EQ(rig.owner.reports[1].before.center, juce::Point<float>(120, 110)) << "a step carries the step before";
    }
    {
        EditRig rig;
        Pieces pieces(rig, { true, true, false });
        // Taken as a copy, because getGroupFrame returns the tool's own frame, which the drag
        // below changes.
        const SxPlacement frameAtPress = rig.tool.getGroupFrame();
        rig.gesture({ { 120, 100 }, { 130, 100 }, { 140, 110 } });
        ASSERT_EQ(rig.owner.reports.size(), 1u) << "a group reports once, at the end";
        // Compared by address: the group's report names the tool's frame in place of a piece.
        EXPECT_EQ(rig.owner.reports[0].placement, &rig.tool.getGroupFrame());
        EXPECT_EQ(rig.owner.reports[0].before.center, frameAtPress.center);
        EXPECT_EQ(rig.owner.reports[0].after.center, frameAtPress.center + juce::Point<float>(20, 10));
        EXPECT_EQ(pieces.b.center, juce::Point<float>(270, 110));
    }
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        rig.gesture({ { 120, 120 } });
        EXPECT_TRUE(rig.owner.reports.empty()) << "a click reports no change";
        EXPECT_EQ(rig.host.renders.size(), 1u) << "but still renders its region";
    }
}

TEST(SxPlacementToolEditing, RegionsGrowByTheirMarginOverZoom)
{
    // The region to render must cover the old and the new bounds, so that the place a piece has
    // left is redrawn too. `before` is passed by value because it is grown into the expected
    // result.
    const auto expectRegion = [](const SxBounds& actual, SxBounds before, const SxBounds& after, float margin)
    {
        before.addBounds(after);
        before.expand(margin);
        EXPECT_EQ(actual, before);
    };
    EditRig rig(2.0f);
    Pieces pieces(rig, { true, false, false });
    // At zoom 2, A spans the view from 120 to 280; a move by 5 image pixels.
    const SxBounds start = pieces.a.getBounds();
    // View (240, 240) is image (120, 120) at zoom 2, inside A. The 10 view pixels of the drag are
    // 5 image pixels.
    rig.press({ 240, 240 });
    rig.drag({ 250, 240 });
    ASSERT_EQ(rig.host.renders.size(), 1u);
    // 25 image pixels at zoom 2 are 50 view pixels; the nudge below uses 47.5, which is 95 view
    // pixels.
    expectRegion(rig.host.renders[0].region, start, pieces.a.getBounds(), 25.0f);
    rig.release({ 250, 240 });

    // Read again after the release, as the nudge starts from where the drag left the piece.
    const SxBounds moved = pieces.a.getBounds();
    rig.key(juce::KeyPress::leftKey);
    expectRegion(rig.host.renders.back().region, moved, pieces.a.getBounds(), 47.5f);

    rig.owner.liveRender = false;
    rig.gesture({ { 250, 240 }, { 260, 240 } });
    // The release writes the last three entries, so the fourth from the end is the last one of the
    // drag step.
    EXPECT_EQ(rig.journal.end()[-4], "repaint area") << "without live render a step only repaints";
}

TEST(SxPlacementToolEditing, CornerDragsScaleAndTurnAboutTheCentre)
{
    const float pi = juce::MathConstants<float>::pi;
    {
        // Corner 3 of A sits at (140, 140); twice as far on the same line doubles the size.
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        // The pointer's distance from the centre (100, 100) grows from 40 * sqrt(2) to 80 *
        // sqrt(2), a factor of 2, and its direction does not change.
        rig.gesture({ { 140, 140 }, { 180, 180 } });
        EXPECT_NEAR(pieces.a.size.x, 160.0f, 1e-3f);
        EXPECT_NEAR(pieces.a.orientation, 0.0, 1e-6);
    }
    {
        // A quarter turn around the centre turns the piece by the angle change.
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        // With y pointing down, the pointer goes from 45 degrees below the centre's right to 45
        // degrees above it. That counter-clockwise quarter turn is positive here, and the distance
        // is unchanged, so the size is too.
        rig.gesture({ { 140, 140 }, { 140, 60 } });
        EXPECT_NEAR(pieces.a.size.x, 80.0f, 1e-3f);
        EXPECT_NEAR(pieces.a.orientation, pi / 2.0f, 1e-5);
        EXPECT_EQ(pieces.a.center, juce::Point<float>(100, 100));
    }
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        // The middle point lies twice as far out and would double the size without Shift; the last
        // one gives the quarter turn.
        rig.gesture({ { 140, 140 }, { 180, 180 }, { 140, 60 } }, shift);
        EXPECT_EQ(pieces.a.size, juce::Point<float>(80, 80)) << "Shift turns without scaling";
        EXPECT_NEAR(pieces.a.orientation, pi / 2.0f, 1e-5);
    }
    {
        // Shrinking stops once the longer side would fall below 3 * int(15 / zoom) = 45 at zoom 1.
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        // The distances shrink to 25/40, 15/40 and 10/40 of the start. The first gives 50 and is
        // taken; the others would give 30 and 20, below 45, and are refused outright, so the size
        // stays at 50 and is not clamped to 45.
        rig.gesture({ { 140, 140 }, { 125, 125 }, { 115, 115 }, { 110, 110 } });
        EXPECT_NEAR(pieces.a.size.x, 50.0f, 1e-3f) << "5/8 of 80";
    }
}

TEST(SxPlacementToolEditing, EdgeDragsKeepTheOppositeEdgeOrWithShiftTheCentre)
{
    // Without Shift the opposite edge is fixed, so the centre shifts by half the change. With
    // Shift the opposite edge mirrors the drag: 20 px out on the right also moves the left edge
    // from 60 to 40. Pulling the right edge in to 70 would leave a width of 10, but it stops at
    // 50.
    struct Case
    {
        const char* name;
        juce::Point<float> from, to;
        bool shiftHeld;
        float left, right, top, bottom;
    };
    // A spans 60..140 both ways; the right edge's middle is (140, 100), the top's (100, 60).
    const Case cases[] = {
        { "right edge out", { 140, 100 }, { 170, 100 }, false, 60, 170, 60, 140 },
        { "right edge in past the minimum", { 140, 100 }, { 70, 100 }, false, 60, 110, 60, 140 },
        { "top edge up", { 100, 60 }, { 100, 40 }, false, 60, 140, 40, 140 },
        { "right edge out with Shift", { 140, 100 }, { 160, 100 }, true, 40, 160, 60, 140 },
    };
    for (const Case& c : cases)
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        rig.gesture({ c.from, c.to }, c.shiftHeld ? shift : juce::ModifierKeys());
        const SxPlacement& a = pieces.a;
        // Centre minus half the size is the left edge only while the piece is not turned, which
        // holds for these edge drags.
        EXPECT_NEAR(a.center.x - a.size.x / 2, c.left, 1e-3f) << c.name;
        EXPECT_NEAR(a.center.x + a.size.x / 2, c.right, 1e-3f) << c.name;
        EXPECT_NEAR(a.center.y - a.size.y / 2, c.top, 1e-3f) << c.name;
        EXPECT_NEAR(a.center.y + a.size.y / 2, c.bottom, 1e-3f) << c.name;
    }
}

TEST(SxPlacementToolEditing, GroupMovesAndTurnsKeepEveryPieceInItsPlaceInTheFrame)
{
    EditRig rig;
    Pieces pieces(rig, { true, true, true });
    // Gives a piece's centre in the frame's own coordinates. These must stay the same however the
    // frame is moved, turned or scaled, which makes them the measure of this test.
    const auto unitOf = [&rig](const SxPlacement& p)
    {
        // A copy, so refreshing its corners leaves the tool's frame alone. pointToUnit overwrites
        // the two values passed to it.
        SxPlacement frame = rig.tool.getGroupFrame();
        frame.updateCorners();
        float u = p.center.x, v = p.center.y;
        frame.pointToUnit(u, v);
        return juce::Point<float>(u, v);
    };
    SxPlacement* all[] = { &pieces.a, &pieces.b, &pieces.c };
    std::vector<juce::Point<float>> before;
    for (SxPlacement* p : all)
        before.push_back(unitOf(*p));

    const SxPlacement frame = rig.tool.getGroupFrame();
    // Read before the first gesture. That gesture moves the frame by (20, -10), which is why the
    // second one adds the same offset to find the corner again.
    const juce::Point<float> corner3 = frame.getCorner(3);
    rig.gesture({ { 120, 100 }, { 140, 90 } });                                         // move
    rig.gesture({ corner3 + juce::Point<float>(20, -10), { 330, 150 }, { 250, 330 } }); // turn and scale
    EXPECT_GT(std::abs(rig.tool.getGroupFrame().orientation), 0.1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(near(unitOf(*all[i]), before[i])) << i << ": " << unitOf(*all[i]).toString();
    // The pieces start unturned, so after the gesture their angle must equal the frame's.
    EXPECT_NEAR(pieces.a.orientation, rig.tool.getGroupFrame().orientation, 1e-6);
}

TEST(SxPlacementToolEditing, AGroupOfPiecesBelowTheFloorShrinksUntilItsFrameReachesIt)
{
    // Three 30 x 30 pieces, each under the 45-pixel floor at zoom 1, in a frame 180 pixels wide.
    struct Case
    {
        const char* name;
        float pieceSide, towards; // towards: the corner's new distance as a share of the old
        float expectedScale;
    };
    // Halving the 180-pixel frame gives 90, above the floor of 45, so the pieces shrink from 30 to
    // 15. A fifth would be 36, below the floor, and the step is refused. Pieces of 1.5 would
    // become 0.75, less than one pixel; that refuses the step although their frame, 151.5 wide,
    // would still be about 76.
    const Case cases[] = {
        { "pieces below the floor follow the frame", 30.0f, 0.5f, 0.5f },
        { "the frame stops at the floor", 30.0f, 0.2f, 1.0f },
        { "a piece losing its last pixel keeps the group's size", 1.5f, 0.5f, 1.0f },
    };
    for (const Case& c : cases)
    {
        EditRig rig;
        SxPlacement& a = rig.owner.add({ 100, 100 }, { c.pieceSide, c.pieceSide });
        SxPlacement& b = rig.owner.add({ 250, 100 }, { c.pieceSide, c.pieceSide });
        SxPlacement& d = rig.owner.add({ 100, 220 }, { c.pieceSide, c.pieceSide });
        for (SxPlacement* p : { &a, &b, &d })
        {
            p->updateCorners();
            rig.tool.selectPlacement(p, true);
        }
        // A copy keeps centre, corner and width as they were before the gesture changes the tool's
        // frame.
        SxPlacement frame = rig.tool.getGroupFrame();
        frame.updateCorners();
        const juce::Point<float> centre = frame.center, corner = frame.getCorner(3);
        const float frameWidth = frame.size.x;
        // The target lies on the line from the centre to the corner, so the drag scales without
        // turning.
        rig.gesture({ corner, centre + (corner - centre) * c.towards });
        EXPECT_NEAR(rig.tool.getGroupFrame().size.x, frameWidth * c.expectedScale, 1e-2f) << c.name;
        for (const SxPlacement* p : { &a, &b, &d })
            EXPECT_NEAR(p->size.x, c.pieceSide * c.expectedScale, 1e-3f) << c.name;
    }
}

TEST(SxPlacementToolEditing, APointerOnTheCentreNeverMakesSizesUnusable)
{
    // Pieces whose corners lie 28 view pixels from their centres, so a press there takes the corner.
    const std::pair<float, juce::Point<float>> cases[] = { { 1.0f, { 40, 40 } }, { 20.0f, { 2, 2 } } };
    // The floor of 3 * int(15 / zoom) becomes 0 at zoom 20, so there it cannot keep a size usable
    // and the one-pixel limit checked below has to. Both centres land on view point (200, 200).
    for (const auto& [zoom, extent] : cases)
    {
        EditRig rig(zoom);
        SxPlacement& piece = rig.owner.add(extent * 5.0f, extent, true);
        piece.updateCorners();
        const juce::Point<float> centre = piece.center * zoom;
        const juce::Point<float> corner = piece.getCorner(3) * zoom;
        rig.press(corner);
        // On the centre itself the distance is 0 and the angle has no meaning, and a step away
        // from it would scale by a division by zero. The points go there twice, leave by tiny and
        // by large steps, and end far out, so a bad value taken up at one step would still show at
        // the next.
        for (const juce::Point<float> at :
             { centre, centre + juce::Point<float>(1.0e-4f, 0), centre, centre + juce::Point<float>(0, 30),
               centre + juce::Point<float>(1.0e-2f, 0), centre + juce::Point<float>(300, 200) })
        {
            rig.drag(at);
            EXPECT_TRUE(std::isfinite(piece.size.x) && std::isfinite(piece.size.y) && std::isfinite(piece.orientation))
                << zoom << " " << at.toString();
            EXPECT_GE(juce::jmin(piece.size.x, piece.size.y), 1.0f) << zoom << " " << at.toString();
        }
        rig.release(centre);
    }
}

TEST(SxPlacementToolEditing, HeldArrowStepsOnePixelTwentyTimesThenFive)
{
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    // The first 20 presses move 1 px each and the other 5 move 5 px each: 100 + 20 + 25 = 145.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(rig.key(juce::KeyPress::rightKey));
    EXPECT_EQ(pieces.a.center.x, 100.0f + 20.0f + 25.0f);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(rig.owner.reports[i].before.center.x, 100.0f) << "every step reports from the burst start";

    rig.keyUp();
    rig.key(juce::KeyPress::rightKey);
    EXPECT_EQ(pieces.a.center.x, 146.0f) << "the count restarts at key-up";
    rig.keyUp();
    // Until the timer runs the burst is still open, so the final report reaches back to 100, past
    // the key-up at 145.
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(rig.owner.reports.back().before.center.x, 100.0f) << "one burst across the key-up";
    EXPECT_TRUE(rig.owner.reports.back().finished);

    EditRig empty;
    // Places three pieces with none selected, so there is something on the page but nothing to
    // nudge.
    Pieces none(empty);
    EXPECT_TRUE(empty.key(juce::KeyPress::leftKey)) << "consumed with nothing selected";
    EXPECT_FALSE(empty.key(juce::KeyPress::leftKey, shift));
    EXPECT_TRUE(empty.journal.empty());
}

TEST(SxPlacementToolEditing, DeleteInABurstEndsItSoTheTimerReportsNothing)
{
    EditRig rig;
    Pieces pieces(rig, { true, true, false });
    // Makes the owner really remove the pieces when the tool asks, so the burst's two pieces are
    // gone before the timer runs.
    rig.owner.deleteOnRequest = true;
    rig.key(juce::KeyPress::upKey);
    // The key-up leaves the burst waiting for its timer, which is the state Delete has to deal
    // with.
    rig.keyUp();
    rig.key(juce::KeyPress::deleteKey);
    ASSERT_EQ(rig.owner.items.size(), 1u);
    rig.journal.clear();
    // A final report here would concern pieces that no longer exist.
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_TRUE(rig.journal.empty());
    EXPECT_FALSE(rig.key(juce::KeyPress::deleteKey, shift)) << "Delete with a modifier does nothing";
    EXPECT_TRUE(rig.journal.empty());
}

TEST(SxPlacementToolEditing, ADragWhosePieceWasDeletedEndsSilently)
{
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    rig.owner.deleteOnRequest = true;
    rig.press({ 120, 120 });
    // Deletes the piece between press and drag, so the tool must drop its hold on it: the later
    // steps may neither move nor report it. The test does not touch pieces.a after this either.
    rig.key(juce::KeyPress::deleteKey);
    rig.journal.clear();
    rig.drag({ 150, 120 });
    rig.release({ 150, 120 });
    EXPECT_EQ(rig.journal, Journal({ "repaint all" }));
}

TEST(SxPlacementToolEditing, ABurstTimerDuringARenderWaitsAndReportsOnceAfterwards)
{
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    rig.key(juce::KeyPress::rightKey);
    rig.keyUp();
    rig.journal.clear();
    // The timer comes while the host is still rendering. The report must be put off, not lost: the
    // next call delivers it, and a third call finds the burst closed and adds nothing.
    rig.host.renderInProgress = true;
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_TRUE(rig.journal.empty());
    rig.host.renderInProgress = false;
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(rig.journal, Journal({ "changed final", "render final" }));
}

TEST(SxPlacementToolEditing, TheBurstTimerFiresByItself)
{
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    rig.key(juce::KeyPress::rightKey);
    rig.keyUp();
    // Runs the message loop so that the tool's own timer has to fire. The arrow key has already
    // written entries, so back() has an element to read from the start.
    EXPECT_TRUE(testing_support::dispatchMessagesUntil([&] { return rig.journal.back() == "render final"; }));
}

TEST(SxPlacementToolEditing, SelectingByCtrlAndSelectAllFollowTheMultiSelectFlag)
{
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        // The centre of B; A was selected before and must stay so.
        rig.gesture({ { 250, 100 } }, ctrl);
        EXPECT_TRUE(pieces.a.isSelected && pieces.b.isSelected) << "Ctrl-click adds";
        rig.gesture({ { 110, 110 } }, ctrl);
        EXPECT_FALSE(pieces.a.isSelected) << "Ctrl-click on a selected piece removes it";
    }
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        rig.tool.multiSelectEnabled = false;
        EXPECT_FALSE(rig.key('A', ctrl));
        EXPECT_FALSE(pieces.b.isSelected);
        // Tried with the flag off and again with it on, so the refusal is shown to come from the
        // extra Shift and not from the flag.
        EXPECT_FALSE(rig.key('A', ctrlShift));
        rig.tool.multiSelectEnabled = true;
        EXPECT_FALSE(rig.key('A', ctrlShift)) << "select-all takes Ctrl alone";
        EXPECT_FALSE(pieces.b.isSelected);
    }
    {
        EditRig rig;
        Pieces pieces(rig, { true, false, false });
        rig.tool.rubberBandEnabled = true;
        // The band covers 200 to 300 across and 130 to 250 down. B reaches just 10 px into it,
        // from 130 to 140, and that overlap is enough; C ends at x = 140 and stays out.
        rig.gesture({ { 300, 250 }, { 200, 130 } }, ctrl);
        EXPECT_TRUE(pieces.a.isSelected && pieces.b.isSelected && !pieces.c.isSelected) << "a Ctrl band adds";
    }
}

TEST(SxPlacementToolEditing, EmptyClicksClearAndBringBackTheLastPiece)
{
    EditRig rig;
    Pieces pieces(rig, { false, true, false });
    rig.tool.emptyClickDeselects = true;
    // (380, 290) is clear of the pieces: B ends at x = 290 and C at y = 260. The first click there
    // clears the selection, the second restores B, so the tool has to remember it in between.
    rig.gesture({ { 380, 290 } });
    EXPECT_FALSE(pieces.b.isSelected);
    rig.gesture({ { 380, 290 } });
    EXPECT_TRUE(pieces.b.isSelected);
}

TEST(SxPlacementToolEditing, ASecondPointerSuspendsEditingUntilAllAreUp)
{
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    rig.press({ 120, 120 });
    // The list is set by hand to match each event: both pointers for the second press, then
    // pointer 0 alone for the release of pointer 1.
    rig.document.pointers = { toolPointer(0, { 120, 120 }, { 120, 120 }), toolPointer(1, { 200, 200 }, { 200, 200 }) };
    rig.tool.documentMouseDown(toolPointer(1, { 200, 200 }, { 200, 200 }));
    rig.document.pointers = { toolPointer(0, { 120, 120 }, { 130, 120 }) };
    rig.tool.documentMouseUp(toolPointer(1, { 200, 200 }, { 200, 200 }));
    // Pointer 0 has been down since before the second press, so its drag still changes nothing.
    // Editing resumes with the next press after it is lifted.
    rig.drag({ 140, 120 });
    rig.release({ 140, 120 });
    EXPECT_EQ(pieces.a.center, juce::Point<float>(100, 100));

    rig.gesture({ { 120, 120 }, { 140, 120 } });
    EXPECT_EQ(pieces.a.center, juce::Point<float>(120, 100)) << "a new gesture edits again";
}

namespace
{
    // Writes each drag step it hears into the rig's journal as "observer <what>"
    // and answers `stops`.
    struct StepObserver : PlacementDragObserver
    {
        // Holds the rig's journal by reference, so its entries fall between the owner's in the
        // order of the calls; the rig must outlive it.
        StepObserver(Journal& journal, bool stops = false) : journal(journal), stops(stops) {}

        bool pieceTransformed(SxPlacement& piece, const SxPlacement& before) override
        {
            return note("piece transformed, width " + widthChange(before, piece));
        }
        bool pieceMoved(SxPlacement& piece, const SxPlacement& before) override
        {
            // `before` is the state one step earlier, not at the press, so two steps of one drag
            // give two separate distances.
            return note("piece moved by " + (piece.center - before.center).toString().toStdString());
        }
        // The two lists run in parallel: before[i] is the earlier state of pieces[i]. at() throws
        // on an empty group instead of reading past the end.
        bool groupTransformed(const std::vector<SxPlacement*>& pieces, const std::vector<SxPlacement>& before,
                              const SxPlacement& frame, const SxPlacement& frameBefore) override
        {
            return note("group of " + std::to_string(pieces.size()) + " transformed, first width " +
                        widthChange(before.at(0), *pieces.at(0)) + ", frame width " + widthChange(frameBefore, frame));
        }
        bool groupMoved(const std::vector<SxPlacement*>& pieces, const std::vector<SxPlacement>& before,
                        const SxPlacement& frame, const SxPlacement& frameBefore) override
        {
            return note("group of " + std::to_string(pieces.size()) + " moved by " +
                        (pieces.at(0)->center - before.at(0).center).toString().toStdString() + ", frame by " +
                        (frame.center - frameBefore.center).toString().toStdString());
        }

        static std::string widthChange(const SxPlacement& before, const SxPlacement& after)
        {
            // Rounded to whole pixels, so small float errors from scaling do not change the text
            // compared.
            return std::to_string(juce::roundToInt(before.size.x)) + " to " +
                   std::to_string(juce::roundToInt(after.size.x));
        }
        // The answer decides whether observers added later hear of this step.
        bool note(const std::string& what)
        {
            journal.push_back("observer " + what);
            return stops;
        }

        Journal& journal;
        bool stops;
    };

    // Drops the owner's and host's entries, so a row can state just what the observers hear.
    Journal observerEntries(const Journal& journal)
    {
        Journal entries;
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test.
        for (const std::string& entry : journal)
            if (entry.rfind("observer ", 0) == 0)
                entries.push_back(entry);
        return entries;
    }
} // namespace

TEST(SxPlacementToolEditing, DragObserversHearEveryStepOfAPieceOrGroupEdit)
{
    struct Row
    {
        const char* gesture;
        std::initializer_list<bool> selected;
        std::function<void(EditRig&)> act;
        Journal expected;
    };
    // The frame's corner 0 and the middle of its top edge, in view pixels (zoom 1, no offset).
    const auto frameCorner = [](EditRig& r) { return r.tool.getGroupFrame().getCorner(0); };
    // Corners 0 and 2 are the two ends of the top edge, so half their sum is its middle.
    const auto frameTop = [](EditRig& r)
    {
        const SxPlacement& frame = r.tool.getGroupFrame();
        return (frame.getCorner(0) + frame.getCorner(2)) * 0.5f;
    };
    // A's corner goes from 40 to 50 px off the centre on both axes, a factor of 1.25: 80 becomes
    // 100. The edge drag adds its 10 px to the width once, giving 90. A and B together span 60 to
    // 290, a frame 230 wide. Rows with an empty list are gestures that edit no piece.
    const Row rows[] = {
        { "move of the selected piece",
          { true, false, false },
          [](EditRig& r) { r.gesture({ { 120, 120 }, { 125, 120 }, { 125, 130 } }); },
          { "observer piece moved by 5, 0", "observer piece moved by 0, 10" } },
        { "corner drag",
          { true, false, false },
          [](EditRig& r) { r.gesture({ { 140, 140 }, { 150, 150 } }); },
          { "observer piece transformed, width 80 to 100" } },
        { "edge drag",
          { true, false, false },
          [](EditRig& r) { r.gesture({ { 140, 100 }, { 150, 100 } }); },
          { "observer piece transformed, width 80 to 90" } },
        { "press on an unselected piece and drag", { false, false, false },
          [](EditRig& r) { r.gesture({ { 110, 110 }, { 150, 150 } }); }, {} },
        { "group move",
          { true, true, false },
          [](EditRig& r) { r.gesture({ { 120, 100 }, { 130, 100 } }); },
          { "observer group of 2 moved by 10, 0, frame by 10, 0" } },
        { "group corner drag",
          { true, true, false },
          [&](EditRig& r)
          {
              const juce::Point<float> corner = frameCorner(r);
              const juce::Point<float> centre = r.tool.getGroupFrame().center;
              // Twice as far along the same line from the centre doubles the frame and the pieces
              // in it, without a turn.
              r.gesture({ corner, centre + (corner - centre) * 2.0f });
          },
          { "observer group of 2 transformed, first width 80 to 160, frame width 230 to 460" } },
        { "group edge drag",
          { true, true, false },
          [&](EditRig& r)
          {
              // Turned on for this row because it takes hold of the middle of the frame's top
              // edge. Pulling that edge up changes heights, so both widths are expected to stay.
              r.tool.groupFrameHandles = true;
              const juce::Point<float> top = frameTop(r);
              r.gesture({ top, top - juce::Point<float>(0, 10) });
          },
          { "observer group of 2 transformed, first width 80 to 80, frame width 230 to 230" } },
        { "rubber band", { true, false, false },
          [](EditRig& r)
          {
              r.tool.rubberBandEnabled = true;
              r.gesture({ { 300, 250 }, { 200, 130 } });
          },
          {} },
    };
    for (const Row& row : rows)
    {
        EditRig rig;
        Pieces pieces(rig, row.selected);
        StepObserver observer(rig.journal);
        rig.tool.addDragObserver(&observer);
        // Adding an observer also tells it which tool it now belongs to.
        EXPECT_EQ(observer.tool, &rig.tool) << row.gesture;
        row.act(rig);
        EXPECT_EQ(observerEntries(rig.journal), row.expected) << row.gesture;
    }

    // A step is told to the observers before the owner hears of it.
    EditRig rig;
    Pieces pieces(rig, { true, false, false });
    StepObserver observer(rig.journal);
    rig.tool.addDragObserver(&observer);
    rig.press({ 120, 120 });
    rig.drag({ 125, 120 });
    // Compares the full journal, unfiltered, since the order between observer and owner is the
    // point here.
    EXPECT_EQ(rig.journal, Journal({ "observer piece moved by 5, 0", "changed step", "render live", "repaint area" }));
}

TEST(SxPlacementToolEditing, AnObserverAnsweringTrueKeepsTheStepFromTheObserversAfterIt)
{
    for (const bool firstStops : { false, true })
    {
        EditRig rig;
        Pieces pieces(rig, { true, true, false });
        StepObserver first(rig.journal, firstStops), second(rig.journal);
        rig.tool.addDragObserver(&first);
        rig.tool.addDragObserver(&second);
        // One drag step, so two listening observers make two entries. When the first answers true,
        // only its own is left.
        rig.gesture({ { 120, 100 }, { 130, 100 } });
        EXPECT_EQ(observerEntries(rig.journal).size(), firstStops ? 1u : 2u) << firstStops;
        // Being passed over for a step does not detach the second observer from the tool.
        EXPECT_EQ(second.tool, &rig.tool);
    }
}
