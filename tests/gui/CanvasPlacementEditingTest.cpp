/*
 * Drives a placement tool with the mouse on the real canvas, then checks both the positions and
 * selection the owner's pieces hold and the pixels a snapshot shows. One test drags a piece and
 * looks for its handles at the new place, the other draws a rubber band over empty photo. The
 * fixture connects photo, canvas, host, owner and tool before each test. Its pieces are placed in
 * image pixels, while mouse and snapshots work in view pixels, so the tests convert points between
 * the two.
 */
#include "FakePlacementOwner.h"
#include "FakeToolHost.h"
#include "GenericAppDocument.h"
#include "GuiHarness.h"
#include "SxPlacementTool.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace
{
    const juce::Colour photoColour(0xffc83c28);
    const juce::Colour white(0xffffffff);

    // The real canvas, 500 x 400, showing an opaque 1000 x 750 photo of one colour
    // (fitted at zoom 0.475), and a placement tool with the piece tool's settings
    // over three pieces of a fake owner, the first selected.
    struct EditingCanvas : public ::testing::Test
    {
        EditingCanvas()
            : photo(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(1000, 750))),
              canvas(GenericAppDocument::Setup { nullptr, nullptr, true, false }), host(canvas),
              tool("placementTool", {}, {}, {}), a(owner.add({ 300, 300 }, { 200, 150 }, true)),
              b(owner.add({ 700, 300 }, { 200, 150 })), c(owner.add({ 300, 560 }, { 200, 150 }))
        {
            // Four separate bytes per pixel, in the order alpha, red, green, blue, so that the
            // copy does not depend on the machine's byte order.
            const juce::uint8 argb[] = { photoColour.getAlpha(), photoColour.getRed(), photoColour.getGreen(),
                                         photoColour.getBlue() };
            for (int y = 0; y < photo->height; ++y)
                for (int x = 0; x < photo->width; ++x)
                    std::memcpy(photo->getRow(y) + x * 4, argb, 4);
            // The size is set first because the fit depends on it: min(500 * 0.95 / 1000, 400 *
            // 0.95 / 750) = min(0.475, 0.507) = 0.475.
            canvas.setSize(500, 400);
            canvas.showImage(photo.get());
            canvas.fitToView(false);

            tool.callback = &owner;
            tool.rubberBandEnabled = tool.groupFrameHandles = tool.hoverHighlight = tool.emptyClickDeselects = true;
            tool.setHost(&host);
            host.currentObjectChanged(&tool);
        }
        // As the last of these objects to be built, the tool is destroyed before the canvas and
        // the host, so it is deselected here while it still exists.
        ~EditingCanvas() override { host.currentObjectChanged(nullptr); }

        juce::Point<int> toView(juce::Point<float> imagePoint) const
        {
            return canvas.imageToView(imagePoint).roundToInt();
        }

        SxRef<SxImageRgbaBytes> photo;
        GenericAppDocument canvas;
        FakeToolHost host;
        FakePlacementOwner owner;
        SxPlacementTool tool;
        // References to the owner's pieces, the first taken before the others are added, so the
        // owner must not move its pieces as it grows.
        SxPlacement &a, &b, &c;
    };
} // namespace

TEST_F(EditingCanvas, DraggingAPieceDrawsItsOutlineAtTheNewPlace)
{
    TestWindow window(canvas);
    MouseDriver mouse;
    // Inside the piece, which spans 200 to 400 by 225 to 375, but away from the handle at its
    // centre.
    const juce::Point<int> start = toView({ 340, 320 });
    mouse.press(canvas, start);
    for (int step = 1; step <= 5; ++step)
        mouse.dragTo(canvas, start + juce::Point<int>(step * 19, 0));
    mouse.release(canvas, start + juce::Point<int>(95, 0));

    // 95 view pixels are 200 image pixels at zoom 0.475.
    EXPECT_NEAR(a.center.x, 500.0f, 0.5f);
    EXPECT_NEAR(a.center.y, 300.0f, 0.5f);
    ASSERT_FALSE(host.renders.empty());
    EXPECT_FALSE(host.renders.back().interactive) << "the release asks for the final render";

    const juce::Image shown = snapshotOf(canvas);
    const juce::Point<float> handles[] = { { 400, 225 }, { 600, 225 }, { 400, 375 }, { 600, 375 }, { 500, 300 } };
    for (const juce::Point<float> handle : handles)
    {
        const juce::Point<int> at = toView(handle);
        EXPECT_TRUE(pixelNear(shown, at.x, at.y, white, 8)) << handle.toString();
    }
    // The moved piece begins at x = 400, which is 47.5 view pixels to the right of this point, and
    // no other piece covers it.
    const juce::Point<int> oldCentre = toView({ 300, 300 });
    EXPECT_TRUE(pixelNear(shown, oldCentre.x, oldCentre.y, photoColour, 8)) << "nothing left at the old place";
}

TEST_F(EditingCanvas, ARubberBandVeilsThePhotoInWhite)
{
    TestWindow window(canvas);
    MouseDriver mouse;
    // From empty photo between the pieces towards the lower right.
    const juce::Point<int> from = toView({ 550, 450 });
    const juce::Point<int> to = toView({ 900, 700 });
    mouse.press(canvas, from);
    mouse.dragTo(canvas, (from + to) / 2);
    mouse.dragTo(canvas, to);

    const juce::Image banded = snapshotOf(canvas);
    const juce::Point<int> inside = toView({ 800, 650 });
    // The veil is white at alpha 0x55, one third, which turns the photo's (200, 60, 40) into about
    // (218, 125, 112).
    EXPECT_TRUE(pixelNear(banded, inside.x, inside.y, photoColour.overlaidWith(juce::Colour(0x55ffffff)), 3));
    const juce::Point<int> outside = toView({ 950, 100 });
    EXPECT_TRUE(pixelNear(banded, outside.x, outside.y, photoColour, 3));

    mouse.release(canvas, to);
    EXPECT_FALSE(a.isSelected || b.isSelected || c.isSelected) << "the band met no piece";
    const juce::Image after = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(after, inside.x, inside.y, photoColour, 3));
}
