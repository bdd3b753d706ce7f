/*
 * Drives SxPlacementTool against a fake document, host and owner, and checks its handle layout,
 * hit testing, selection, painting and hover repaints. A test builds a PlacementRig, adds pieces
 * through the owner, sets the tool's flags, then calls the tool and reads the outcome from the
 * tool itself, from the records kept by the fakes or from pixels of a painted image. Pieces and
 * hit test points are in image coordinates, while handle positions, pointer positions and pixels
 * are in view coordinates, which are image times zoom plus offset. SxBounds are inclusive at both
 * ends, so 60 to 139 is 80 pixels wide.
 */
#include "SxPlacementTool.h"
#include "FakePlacementOwner.h"
#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

namespace
{
    // One complete set-up per test, or per loop pass where settings must not carry over. The tool
    // is wired to its sibling members by address, so a rig has to stay where it was built: the
    // tool of a copied rig would still call back into the first rig's owner.
    struct PlacementRig
    {
        // By default view and image coordinates coincide, so tests that don't name a zoom can use
        // the same numbers for both.
        PlacementRig(float zoom = 1.0f, juce::Point<float> offset = {})
            : host(document), tool("placementTool", {}, {}, {})
        {
            document.zoom = zoom;
            document.offset = offset;
            tool.callback = &owner;
            tool.setDocument(&document);
            tool.setHost(&host);
        }

        // The flags the jigsaw layer's two piece tools are given.
        void usePlacementToolSettings()
        {
            // outlineGroupMembers is left at the tool's default, and the two-piece painting test
            // relies on that default drawing the outlines.
            tool.rubberBandEnabled = tool.groupFrameHandles = tool.hoverHighlight = tool.emptyClickDeselects = true;
        }
        void useMoveImageToolSettings()
        {
            // These are switched off explicitly rather than left alone, so the result does not
            // depend on the tool's defaults. rubberBandEnabled keeps its default here.
            tool.groupFrameHandles = tool.hoverHighlight = tool.outlineGroupMembers = false;
        }

        // The order of these members matters: host is constructed from document, so document must
        // be declared first. The tool comes last and is therefore destroyed first, while the
        // objects it was given still exist.
        FakeToolDocument document;
        FakeToolHost host;
        FakePlacementOwner owner;
        SxPlacementTool tool;
    };

    // Opaque, with blue 32 steps above red. The icon test tells a grey badge from the background
    // by that gap, so a neutral backdrop would break it.
    const juce::Colour backdrop(0xff203040);

    // Paints the tool's overlay on a plain backdrop, so a pixel that differs from the backdrop was
    // drawn by the tool or its owner. The tool is given the view rectangle of the whole 400 x 300
    // image. At zoom 2 that is larger than the 500 x 400 bitmap, and whatever falls outside is
    // clipped, so pieces under test must lie within the bitmap.
    juce::Image paintedOver(PlacementRig& rig)
    {
        juce::Image image(juce::Image::ARGB, 500, 400, true);
        juce::Graphics g(image);
        g.fillAll(backdrop);
        rig.tool.paintOverImage(g, rig.document.imageToView(SxBounds(0, 0, 399, 299)));
        return image;
    }

    // Compares alpha, red, green and blue separately; a difference equal to the tolerance still
    // passes. The tolerance absorbs antialiasing, and returning an AssertionResult puts the
    // position and both colours into the failure message.
    testing::AssertionResult near(const juce::Image& image, juce::Point<float> at, juce::Colour expected,
                                  int tolerance = 24)
    {
        // Coordinates are truncated, so 155.5 reads pixel 155. A point outside the image gives
        // transparent black, which fails on alpha against the opaque colours used here.
        const juce::Colour actual = image.getPixelAt((int)at.x, (int)at.y);
        const int channels[][2] = { { actual.getAlpha(), expected.getAlpha() },
                                    { actual.getRed(), expected.getRed() },
                                    { actual.getGreen(), expected.getGreen() },
                                    { actual.getBlue(), expected.getBlue() } };
        for (const auto& c : channels)
            if (std::abs(c[0] - c[1]) > tolerance)
                return testing::AssertionFailure()
                       << "pixel (" << at.x << ", " << at.y << ") is " << actual.toDisplayString(true) << ", expected "
                       << expected.toDisplayString(true);
        return testing::AssertionSuccess();
    }

    // A handle dot is white in the middle with a grey ring, which the painting tests sample 5.5
    // pixels from the centre.
    const juce::Colour white(0xffffffff);
    const juce::Colour grey(0xff808080);
} // namespace

// The 24 pixels are view pixels and don't grow with the zoom. The index passed to getHandleLayout
// is not the handle's ordinal: 0 is the second action handle, 1 the first and 2 the third.
TEST(SxPlacementTool, ActionHandlesSit24ViewPixelsFromTheTopEdgesMiddle)
{
    // At zoom 2 and offset (30, 20) the piece's top edge runs from (150, 180) to (310, 180).
    PlacementRig rig(2.0f, { 30, 20 });
    SxPlacement& piece = rig.owner.add({ 100, 100 }, { 80, 40 });

    // With no other action handle on, the second one sits above the edge: the middle is (230,
    // 180), and 180 - 24 gives 156.
    rig.tool.secondActionHandleEnabled = true;
    EXPECT_EQ(rig.tool.getHandleLayout(piece, 0), juce::Point<float>(230, 156)) << "alone: above the edge";

    // Once the others are on, the second handle moves onto the edge itself, to 230 + 24 = 254, and
    // the first mirrors it at 230 - 24 = 206.
    rig.tool.firstActionHandleEnabled = rig.tool.thirdActionHandleEnabled = true;
    EXPECT_EQ(rig.tool.getHandleLayout(piece, 0), juce::Point<float>(254, 180)) << "towards corner 2";
    EXPECT_EQ(rig.tool.getHandleLayout(piece, 1), juce::Point<float>(206, 180)) << "towards corner 0";
    EXPECT_EQ(rig.tool.getHandleLayout(piece, 2), juce::Point<float>(230, 204)) << "inside the piece";
    // An index that belongs to no action handle falls back to the middle of the top edge, without
    // any offset.
    EXPECT_EQ(rig.tool.getHandleLayout(piece, 7), juce::Point<float>(230, 180));
}

// The reach around a handle is measured in view pixels although the point is passed in image
// pixels. At zoom 2, 7.45 image pixels are 14.9 view pixels and hit, while 7.5 are exactly 15 and
// miss, so the limit itself is excluded.
TEST(SxPlacementTool, HitTestCoversPiecesAndHandlesWithinFifteenViewPixels)
{
    // Zoom 2: a piece from (60, 80) to (140, 120) in the image; corner 0 in view (150, 180).
    PlacementRig rig(2.0f, { 30, 20 });
    SxPlacement& lone = rig.owner.add({ 100, 100 }, { 80, 40 }, true);
    rig.owner.add({ 300, 200 }, { 40, 40 });
    // Without edge handles, only the corners can extend the hit area past the left edge of the
    // selected piece.
    rig.tool.edgeHandlesEnabled = false;

    struct Case
    {
        const char* name;
        juce::Point<float> image;
        bool hit;
    };
    const Case cases[] = {
        { "on the unselected piece", { 300, 200 }, true },
        { "inside the selected piece", { 100, 100 }, true },
        { "20 view px above the top edge's middle", { 100, 70 }, false },
        { "14.9 view px left of corner 0", { 60 - 7.45f, 80 }, true },
        { "15 view px left of corner 0", { 60 - 7.5f, 80 }, false },
        { "nowhere", { 10, 10 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.tool.hitTestPlacements(c.image), c.hit) << c.name;

    rig.tool.edgeHandlesEnabled = true;
    // The point is 6 image pixels above the edge at y 80, outside the piece, so only the edge
    // handle can account for the hit.
    EXPECT_TRUE(rig.tool.hitTestPlacements({ 100, 74 })) << "12 view px from the top edge's handle";
    // The flag is written directly, without telling the tool, so the hit test has to read the
    // selection from the pieces on each call.
    lone.isSelected = false;
    EXPECT_FALSE(rig.tool.hitTestPlacements({ 60 - 7.45f, 80 })) << "no selection, no handles";
}

// With two pieces selected, the frame around both takes the place of the single pieces: its whole
// inside is a hit, including the gap between x 140 and x 180 where no piece lies.
TEST(SxPlacementTool, HitTestOnAGroupTakesTheFrame)
{
    PlacementRig rig;
    SxPlacement& a = rig.owner.add({ 100, 100 }, { 80, 40 });
    SxPlacement& b = rig.owner.add({ 200, 150 }, { 40, 40 });
    rig.tool.selectPlacement(&a, false);
    rig.tool.selectPlacement(&b, true);
    EXPECT_TRUE(rig.tool.hitTestPlacements({ 170, 100 })) << "between the pieces, inside the frame";
    // The frame's corner is at (219.5, 169.5), about 11.9 pixels from this point, which lies
    // outside the frame and so hits only through the corner's 15 pixel reach.
    EXPECT_TRUE(rig.tool.hitTestPlacements({ 230, 175 })) << "near the frame's corner 3";
    EXPECT_FALSE(rig.tool.hitTestPlacements({ 139, 60 })) << "above the frame's top edge, no edge handles";
    rig.tool.groupFrameHandles = true;
    // The middle of the frame's top edge is (139.5, 79.5), so this point is about 9.5 pixels away
    // and within reach as soon as the frame has edge handles.
    EXPECT_TRUE(rig.tool.hitTestPlacements({ 139, 70 })) << "near the frame's top edge handle";
}

TEST(SxPlacementTool, HitTestTakesTheEnabledActionHandlesOfAPieceAndOnlyTheSecondOfTheFrame)
{
    // With all three handles on, the first and second lie 24 pixels along the
    // top edge from its middle; the test points lie 10 pixels above them,
    // beyond every corner, edge handle and piece.
    PlacementRig rig;
    SxPlacement& a = rig.owner.add({ 100, 100 }, { 80, 40 });
    SxPlacement& b = rig.owner.add({ 200, 150 }, { 40, 40 });
    rig.tool.selectPlacement(&a, false);
    // Piece a's top edge has its middle at (100, 80), which puts the handles at (76, 80) and (124,
    // 80). The nearest corner, (60, 80), is about 18.9 pixels from the first test point and so out
    // of reach.
    const juce::Point<float> firstOfPiece(76, 70), secondOfPiece(124, 70);
    EXPECT_FALSE(rig.tool.hitTestPlacements(firstOfPiece));
    EXPECT_FALSE(rig.tool.hitTestPlacements(secondOfPiece));
    rig.tool.firstActionHandleEnabled = rig.tool.secondActionHandleEnabled = rig.tool.thirdActionHandleEnabled = true;
    EXPECT_TRUE(rig.tool.hitTestPlacements(firstOfPiece));
    EXPECT_TRUE(rig.tool.hitTestPlacements(secondOfPiece));

    // The frame around both starts at the top edge of a: the middle of its top edge lies at about (140, 80).
    rig.tool.selectPlacement(&b, true);
    // All three flags are still on at this point. Beside the frame's middle at x 139.5 a first
    // handle would be at 115.5 and the second is at 163.5, so these two points differ only in
    // which handle they would reach.
    EXPECT_FALSE(rig.tool.hitTestPlacements({ 116, 69.5f })) << "the frame has no first action handle";
    EXPECT_TRUE(rig.tool.hitTestPlacements({ 164, 69.5f }));
    rig.tool.secondActionHandleEnabled = false;
    EXPECT_FALSE(rig.tool.hitTestPlacements({ 164, 69.5f }));
}

// The second argument of selectPlacement chooses between replacing the selection (false) and
// toggling one piece within it (true). Each change here also refits the group frame or notifies
// the owner.
TEST(SxPlacementTool, SelectingFitsTheGroupFrameAndReports)
{
    PlacementRig rig;
    SxPlacement& a = rig.owner.add({ 100, 100 }, { 80, 40 });
    SxPlacement& b = rig.owner.add({ 200, 150 }, { 40, 40 });
    SxPlacement& c = rig.owner.add({ 50, 250 }, { 20, 20 }, true);

    rig.tool.selectPlacement(&a, false);
    EXPECT_TRUE(a.isSelected);
    EXPECT_FALSE(c.isSelected) << "a plain select clears the others";
    EXPECT_EQ(rig.tool.getCurrentIndex(), 0);
    rig.tool.selectPlacement(&b, true);
    EXPECT_EQ(rig.tool.getSelectedPlacements(), (std::vector<SxPlacement*> { &a, &b }));
    EXPECT_EQ(rig.tool.getCurrentIndex(), 1);

    // Bounds (60, 80, 139, 119) and (180, 130, 219, 169).
    EXPECT_EQ(SxPlacementTool::getSelectionBounds({ &a, &b }), SxBounds(60, 80, 219, 169));
    // An empty list yields all zeros, so the result alone does not tell an empty selection from a
    // real one at the image's origin.
    EXPECT_EQ(SxPlacementTool::getSelectionBounds({}), SxBounds(0, 0, 0, 0));
    const SxPlacement& frame = rig.tool.getGroupFrame();
    // The frame is built from inclusive bounds: x runs from 60 to 219, which gives the width 219 -
    // 60 + 1 = 160 and the centre (60 + 219) / 2 = 139.5. Hence the half pixels in the frame's
    // position.
    EXPECT_EQ(frame.center, juce::Point<float>(139.5f, 124.5f));
    EXPECT_EQ(frame.size, juce::Point<float>(160, 90));
    EXPECT_EQ(frame.orientation, 0.0);

    // Reports are counted from here, so the number sent by the earlier selections does not matter.
    const int reports = rig.owner.selectionReports;
    rig.tool.selectPlacement(&b, true);
    EXPECT_FALSE(b.isSelected);
    EXPECT_EQ(rig.owner.selectionReports, reports + 1) << "deselecting by toggle is reported";
    // The current index names the piece last acted on, not necessarily a selected one: it stays at
    // 1 although piece 1 has just been deselected.
    EXPECT_EQ(rig.tool.getCurrentIndex(), 1);

    // A null piece with a plain select clears the whole selection and is reported once.
    rig.tool.selectPlacement(nullptr, false);
    EXPECT_TRUE(rig.tool.getSelectedPlacements().empty());
    EXPECT_EQ(rig.owner.selectionReports, reports + 2);
}

// The pieces arrive already selected, without a call to selectPlacement, so refreshSelectionFrame
// has to find the selection itself and fit the frame to it. It then asks the host for one
// non-interactive render of the entire image.
TEST(SxPlacementTool, RefreshingTheFrameRendersTheWholePreview)
{
    PlacementRig rig;
    rig.owner.add({ 100, 100 }, { 80, 40 }, true);
    rig.owner.add({ 200, 150 }, { 40, 40 }, true);
    rig.tool.refreshSelectionFrame();
    EXPECT_EQ(rig.tool.getGroupFrame().size, juce::Point<float>(160, 90));
    // This has to be an ASSERT, since the next lines index into the list.
    ASSERT_EQ(rig.host.renders.size(), 1u);
    EXPECT_EQ(rig.host.renders[0].region, SxBounds(0, 0, 399, 299));
    EXPECT_FALSE(rig.host.renders[0].interactive);
}

// Edge handles are checked both on and off, with a fresh rig for each pass so that the owner's
// count of overlay paints starts at zero.
TEST(SxPlacementTool, PaintsALoneSelectedPieceWithItsHandles)
{
    // Zoom 2, offset (30, 20): corners in view (150, 180), (310, 180), (150, 260),
    // (310, 260); centre (230, 220).
    for (const bool edgeHandles : { true, false })
    {
        PlacementRig rig(2.0f, { 30, 20 });
        rig.tool.edgeHandlesEnabled = edgeHandles;
        rig.owner.add({ 100, 100 }, { 80, 40 }, true);
        const juce::Image image = paintedOver(rig);

        for (const juce::Point<float> handle :
             { juce::Point<float>(150, 180), juce::Point<float>(310, 180), juce::Point<float>(150, 260),
               juce::Point<float>(310, 260), juce::Point<float>(230, 220) })
        {
            EXPECT_TRUE(near(image, handle, white));
            EXPECT_TRUE(near(image, handle + juce::Point<float>(5.5f, 0), grey));
        }
        // x 190 is halfway between the corner at 150 and the edge's middle at 230, 40 pixels from
        // either, so no handle dot can be mistaken for the outline. The two points after it show
        // that the outline is thin and the piece is not filled.
        EXPECT_TRUE(near(image, { 190, 180 }, white)) << "light outline along the top edge";
        EXPECT_TRUE(near(image, { 190, 170 }, backdrop));
        EXPECT_TRUE(near(image, { 190, 200 }, backdrop));
        // 5.5 px inside the left edge's middle: the edge handle's grey ring, or nothing.
        EXPECT_TRUE(near(image, { 155.5f, 220 }, edgeHandles ? grey : backdrop)) << edgeHandles;
        EXPECT_EQ(rig.owner.overlayPaints, 1);
    }
}

// Runs the same selection under both groups of settings. The frame with its corner and centre dots
// appears in either case; edge dots and member outlines depend on the flags.
TEST(SxPlacementTool, PaintsTwoSelectedPiecesByTheToolsSettings)
{
    for (const bool placementTool : { true, false })
    {
        PlacementRig rig;
        if (placementTool)
            rig.usePlacementToolSettings();
        else
            rig.useMoveImageToolSettings();
        SxPlacement& a = rig.owner.add({ 100, 100 }, { 80, 40 });
        SxPlacement& b = rig.owner.add({ 200, 150 }, { 40, 40 });
        rig.tool.selectPlacement(&a, false);
        rig.tool.selectPlacement(&b, true);
        const juce::Image image = paintedOver(rig);
        const char* which = placementTool ? "placementTool" : "moveImageTool";

        // The frame spans (59.5, 79.5) to (219.5, 169.5): its corners and centre carry dots.
        for (const juce::Point<float> handle : { juce::Point<float>(59.5f, 79.5f), juce::Point<float>(219.5f, 169.5f),
                                                 juce::Point<float>(139.5f, 124.5f) })
            EXPECT_TRUE(near(image, handle, white)) << which;
        // 5 px inside the frame's right edge middle: an edge dot only with frame handles.
        if (placementTool)
            EXPECT_GT(image.getPixelAt(214, 124).getBrightness(), 0.6f) << which;
        else
            EXPECT_TRUE(near(image, { 214, 124 }, backdrop, 2)) << which;
        // Piece a's corner 0 inside the frame: a member outline (no dot) or nothing.
        const juce::Colour member = image.getPixelAt(100, 120);
        if (placementTool)
            EXPECT_GT(member.getBrightness(), backdrop.getBrightness() + 0.3f) << which;
        else
            EXPECT_TRUE(near(image, { 100, 120 }, backdrop, 2)) << which;
        EXPECT_TRUE(near(image, { 65.5f, 85.5f }, backdrop)) << which << ": no dot on a member's corner";
    }
}

// With no pieces the tool returns without even calling the owner's overlay. Every seventh pixel in
// both directions is compared exactly, and ASSERT stops at the first difference instead of
// reporting thousands.
TEST(SxPlacementTool, EmptyListDrawsNothingNotEvenTheOwnersOverlay)
{
    PlacementRig rig(2.0f, { 30, 20 });
    const juce::Image image = paintedOver(rig);
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ(image.getPixelAt(x, y), backdrop) << x << ", " << y;
    EXPECT_EQ(rig.owner.overlayPaints, 0);
}

TEST(SxPlacementTool, HoverTakesTheLaterPieceAndRepaintsOnlyWhatChanged)
{
    PlacementRig rig(2.0f, { 30, 20 });
    rig.tool.hoverHighlight = true;
    rig.owner.add({ 100, 100 }, { 80, 40 });
    SxPlacement& later = rig.owner.add({ 120, 100 }, { 40, 40 });
    // Image (120, 100) lies on both pieces; in view (270, 220).
    rig.tool.documentMouseMove(toolPointer(0, {}, { 270, 220 }));
    EXPECT_EQ(rig.tool.getHoveredPlacement(), &later);
    // Later's bounds (100, 80, 139, 119) grown by 5 x 2 image px: (90, 70, 149, 129) -> view.
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    // The corner (90, 70) maps to (210, 160) and (149, 129) maps to (328, 278). Both ends are
    // included, so the width is 328 - 210 + 1 = 119, and likewise the height.
    EXPECT_EQ(rig.document.repaintedAreas[0], juce::Rectangle<int>(210, 160, 119, 119));

    rig.tool.documentMouseMove(toolPointer(0, {}, { 272, 222 }));
    EXPECT_EQ(rig.document.repaintedAreas.size(), 1u) << "the same piece: no repaint";

    const juce::Image image = paintedOver(rig);
    // Both pieces have their top edge at view y 180, so this pixel only shows that some outline is
    // drawn. The next check, on the left edge of the lower piece, tells which piece it belongs to.
    EXPECT_GT(image.getPixelAt(250, 180).getBrightness(), backdrop.getBrightness() + 0.1f) << "hover outline";
    EXPECT_TRUE(near(image, { 150, 200 }, backdrop, 2)) << "the piece below is not outlined";

    // The pointer has not moved, so the piece is now both hovered and selected. Painting with the
    // highlight on and off must give identical pixels around it.
    later.isSelected = true;
    const juce::Image selectedWithHover = paintedOver(rig);
    rig.tool.hoverHighlight = false;
    const juce::Image selectedWithoutHover = paintedOver(rig);
    for (int y = 150; y < 290; ++y)
        for (int x = 200; x < 340; ++x)
            ASSERT_EQ(selectedWithHover.getPixelAt(x, y), selectedWithoutHover.getPixelAt(x, y))
                << "a selected piece gets no hover outline (" << x << ", " << y << ")";
}

// Compares the pixels that hovering really changes with the areas passed to repaint. A margin of
// 10 image pixels is 20 view pixels at zoom 2 but only 1.7 at zoom 0.17, so rounding and line
// width matter most at small zooms; hence the fractional offsets and sizes.
TEST(SxPlacementTool, TheRepaintWhenTheHoverMovesOffCoversTheWholeOutlineAtAnyZoom)
{
    // A photo fitted to the window is drawn at well under zoom 1; the outline's
    // corners lie up to 2 image pixels past the piece's whole-pixel bounds.
    struct Case
    {
        float zoom;
        juce::Point<float> offset, centre, size;
        float orientation;
    };
    const Case cases[] = {
        { 2.0f, { 30, 20 }, { 100, 100 }, { 80.5f, 40.5f }, 0.0f },
        { 1.0f, { 10.5f, 7.25f }, { 200.6f, 150.3f }, { 120.9f, 80.9f }, 0.0f },
        { 0.3f, { 30.7f, 20.2f }, { 700.5f, 600.3f }, { 219.7f, 203.3f }, 0.0f },
        { 0.17f, { 12.3f, 8.9f }, { 1200.6f, 1000.8f }, { 401.3f, 377.9f }, 0.0f },
        { 0.5f, { 0.5f, 0.5f }, { 420.4f, 380.6f }, { 150.9f, 110.1f }, 0.4f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", orientation " << c.orientation);
        PlacementRig rig(c.zoom, c.offset);
        rig.tool.hoverHighlight = true;
        SxPlacement& piece = rig.owner.add(c.centre, c.size);
        // Orientation is written straight to the field, so updateCorners must follow to bring the
        // corners into line with it before the piece is painted or hit.
        piece.orientation = c.orientation;
        piece.updateCorners();
        const juce::Image before = paintedOver(rig);
        rig.tool.documentMouseMove(toolPointer(0, {}, rig.document.imageToView(c.centre)));
        ASSERT_EQ(rig.tool.getHoveredPlacement(), &piece);
        const juce::Image hovered = paintedOver(rig);
        rig.tool.documentMouseMove(toolPointer(0, {}, { 1, 1 }));
        ASSERT_EQ(rig.tool.getHoveredPlacement(), nullptr);
        // One area for entering the piece and one for leaving it. Each must cover the outline on
        // its own, or part of it would not appear or would stay behind.
        ASSERT_EQ(rig.document.repaintedAreas.size(), 2u);

        int outlined = 0;
        for (int y = 0; y < hovered.getHeight(); ++y)
            for (int x = 0; x < hovered.getWidth(); ++x)
                if (hovered.getPixelAt(x, y) != before.getPixelAt(x, y))
                {
                    ++outlined;
                    ASSERT_TRUE(rig.document.repaintedAreas[0].contains(x, y)) << "shown at " << x << ", " << y;
                    ASSERT_TRUE(rig.document.repaintedAreas[1].contains(x, y)) << "left at " << x << ", " << y;
                }
        // Guards against an empty pass: if nothing were outlined, the loop above would find no
        // pixel to check.
        EXPECT_GT(outlined, 100) << "the outline is drawn";
    }
}

// The owner can delete a piece while the tool has it as the hovered one. The tool must then report
// no hover, and the next move must not compute a repaint area from the deleted piece.
TEST(SxPlacementTool, APieceTheOwnerDeletedIsNeverTouched)
{
    PlacementRig rig(2.0f, { 30, 20 });
    rig.tool.hoverHighlight = true;
    SxPlacement& first = rig.owner.add({ 100, 100 }, { 80, 40 });
    SxPlacement& hovered = rig.owner.add({ 300, 100 }, { 40, 40 });
    rig.tool.documentMouseMove(toolPointer(0, {}, rig.document.imageToView({ 300, 100 })));
    ASSERT_EQ(rig.tool.getHoveredPlacement(), &hovered);

    rig.owner.remove(hovered);
    EXPECT_EQ(rig.tool.getHoveredPlacement(), nullptr);
    // Drops the area recorded when the hover began, so that what follows counts only the move
    // after the deletion.
    rig.document.repaintedAreas.clear();
    rig.tool.documentMouseMove(toolPointer(0, {}, rig.document.imageToView({ 100, 100 })));
    EXPECT_EQ(rig.tool.getHoveredPlacement(), &first);
    // Only the new piece's bounds (60, 80, 139, 119) grown by 10 image px.
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    // The grown bounds (50, 70, 149, 129) map to x 130 to 328 and y 160 to 278, which gives 199 by
    // 119 with both ends included.
    EXPECT_EQ(rig.document.repaintedAreas[0], juce::Rectangle<int>(130, 160, 199, 119));
    paintedOver(rig);
}

// Leaving the canvas does not end the hover: the piece stays highlighted and no repaint is
// requested. Only a later move or a change to the pieces resets it.
TEST(SxPlacementTool, LeavingTheCanvasFromAPieceKeepsItsOutline)
{
    PlacementRig rig;
    rig.usePlacementToolSettings();
    SxPlacement& piece = rig.owner.add({ 200, 150 }, { 80, 40 }); // left edge at x 160
    rig.tool.documentMouseMove(toolPointer(0, {}, { 200, 150 }));
    rig.document.repaintedAreas.clear();

    rig.tool.documentMouseExit(toolPointer(0, {}, { 200, 150 }));
    EXPECT_EQ(rig.tool.getHoveredPlacement(), &piece);
    EXPECT_TRUE(rig.document.repaintedAreas.empty());
    EXPECT_GT(paintedOver(rig).getPixelAt(160, 150).getBrightness(), backdrop.getBrightness() + 0.1f)
        << "hover outline";
}

// An address alone does not identify a piece, because a new one can be created where a deleted one
// was. The tool must drop its hover in itemsReplaced, or it would outline a new piece the pointer
// was never over.
TEST(SxPlacementTool, NoNewPieceTakesTheHoverOfAPieceTheOwnerReplaced)
{
    PlacementRig rig;
    rig.usePlacementToolSettings();
    rig.owner.add({ 100, 100 }, { 80, 40 });
    rig.owner.add({ 300, 100 }, { 40, 40 });
    rig.tool.documentMouseMove(toolPointer(0, {}, { 300, 100 }));
    const SxPlacement* const hovered = rig.tool.getHoveredPlacement();
    ASSERT_EQ(hovered, rig.owner.items[1].get());
    rig.tool.documentMouseExit(toolPointer(0, {}, { 300, 100 }));

    // A new cut whose first piece, far from the pointer, is made where the hovered one was.
    rig.owner.replaceAll(1, { SxPlacement({ 200, 250 }, { 60, 40 }, 0.0), SxPlacement({ 100, 100 }, { 80, 40 }, 0.0) });
    // Makes sure the situation under test really exists: the first new piece has the address of
    // the old second one. The old pointer is only compared here, not followed.
    ASSERT_EQ(rig.owner.items[0].get(), hovered);
    rig.tool.itemsReplaced();

    EXPECT_EQ(rig.tool.getHoveredPlacement(), nullptr);
    // Comparing against a painting with the highlight off finds a stray outline on any piece, not
    // just on the one that reuses the address.
    const juce::Image withHover = paintedOver(rig);
    rig.tool.hoverHighlight = false;
    const juce::Image withoutHover = paintedOver(rig);
    for (int y = 0; y < withHover.getHeight(); ++y)
        for (int x = 0; x < withHover.getWidth(); ++x)
            ASSERT_EQ(withHover.getPixelAt(x, y), withoutHover.getPixelAt(x, y))
                << "a hover outline at (" << x << ", " << y << ")";

    // The next move over a new piece outlines it (left edge at x 170).
    rig.tool.hoverHighlight = true;
    rig.tool.documentMouseMove(toolPointer(0, {}, { 200, 250 }));
    EXPECT_EQ(rig.tool.getHoveredPlacement(), rig.owner.items[0].get());
    EXPECT_GT(paintedOver(rig).getPixelAt(170, 250).getBrightness(), backdrop.getBrightness() + 0.1f)
        << "hover outline";
}

TEST(SxPlacementTool, ActionIconsShowForALonePieceAndOnlyTheCrossForAGroup)
{
    PlacementRig rig;
    rig.tool.firstActionHandleEnabled = rig.tool.secondActionHandleEnabled = rig.tool.thirdActionHandleEnabled = true;
    rig.tool.edgeHandlesEnabled = false;
    SxPlacement& a = rig.owner.add({ 150, 150 }, { 160, 100 });
    SxPlacement& b = rig.owner.add({ 350, 300 }, { 60, 60 });
    rig.tool.selectPlacement(&a, false);

    // The badge's disc is grey, away from the backdrop's blue.
    const auto badgeAt = [](const juce::Image& image, juce::Point<float> handle)
    {
        const juce::Colour pixel = image.getPixelAt((int)handle.x, (int)handle.y - 8);
        return std::abs(pixel.getRed() - pixel.getBlue()) < 12 && pixel.getRed() > 80;
    };
    // Top edge from (70, 100) to (230, 100): cross 24 px right of its middle, pencil 24 px left, squares below.
    const juce::Image lone = paintedOver(rig);
    EXPECT_TRUE(badgeAt(lone, { 174, 100 })) << "cross";
    EXPECT_TRUE(badgeAt(lone, { 126, 100 })) << "pencil";
    EXPECT_TRUE(badgeAt(lone, { 150, 124 })) << "squares";

    rig.tool.selectPlacement(&b, true);
    const juce::Image group = paintedOver(rig);
    // The frame spans x 70 to 379, so the middle of its top edge is at 224.5 and the cross lies 24
    // pixels further right, at about (248.5, 99.5). The cast is needed because getHandleLayout
    // takes a non-const reference while getGroupFrame returns a const one.
    const juce::Point<float> frameCross =
        rig.tool.getHandleLayout(const_cast<SxPlacement&>(rig.tool.getGroupFrame()), 0);
    EXPECT_TRUE(badgeAt(group, frameCross)) << "the group frame's cross";
    EXPECT_FALSE(badgeAt(group, { 126, 100 })) << "no pencil for a group";
    EXPECT_FALSE(badgeAt(group, { 150, 124 })) << "no squares for a group";
}
