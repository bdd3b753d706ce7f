/*
 * Checks, pixel by pixel, how the crease and ellipse tools draw over a photo on the real canvas,
 * and which cursor the eyedropper gives it. The fixture pins the photo at zoom 1 with a known
 * corner, so shapes can be laid exactly on pixel rows and the blended colours worked out by hand.
 * Each test builds its own tool over lists it owns, makes it current through the host, and
 * deselects it before those locals go away.
 */
#include "FakeToolHost.h"
#include "GenericAppDocument.h"
#include "GuiHarness.h"
#include "SxCreaseTool.h"
#include "SxEllipseTool.h"
#include "SxEyeDropperTool.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour photoColour(40, 90, 160);

    // `paint` at its alpha times `coverage` over an opaque `base`.
    juce::Colour over(juce::Colour base, juce::Colour paint, float coverage = 1.0f)
    {
        // Ordinary source-over blending. The crease's shadow, 0x64282828, has alpha 100 / 255 =
        // 0.392 and turns the photo's (40, 90, 160) into (40, 70, 113); its core, 0x9bffffff, then
        // gives (171, 182, 199).
        const float a = paint.getFloatAlpha() * coverage;
        const auto mix = [a](juce::uint8 b, juce::uint8 p)
        { return static_cast<juce::uint8>(juce::roundToInt(b * (1.0f - a) + p * a)); };
        return juce::Colour(mix(base.getRed(), paint.getRed()), mix(base.getGreen(), paint.getGreen()),
                            mix(base.getBlue(), paint.getBlue()));
    }

    // The real canvas, 500 x 400, showing an opaque 400 x 300 photo at zoom 1
    // with its corner at (50, 50).
    struct ShapeCanvas : public ::testing::Test
    {
        ShapeCanvas()
            : photo(testing_support::makeImage(
                  400, 300, packColor(255, photoColour.getRed(), photoColour.getGreen(), photoColour.getBlue()))),
              canvas(GenericAppDocument::Setup { nullptr, nullptr, true, false }), host(canvas)
        {
            canvas.setSize(500, 400);
            canvas.showImage(photo.get());
            canvas.setZoom(1.0f, false);
            // The pan is the difference from wherever the zoom left the corner, so the result does
            // not depend on how the canvas places a photo when it zooms.
            juce::Point<float> toCentre(50.0f - canvas.getOffsetX(), 50.0f - canvas.getOffsetY());
            canvas.panBy(toCentre);
        }

        void SetUp() override
        {
            // The view coordinates in the tests rest on these values, so a mismatch stops the test
            // before it compares pixels. The checks are here because a fatal assertion cannot be
            // used in a constructor.
            ASSERT_EQ(canvas.getZoom(), 1.0f);
            ASSERT_EQ(canvas.getOffsetX(), 50.0f);
            ASSERT_EQ(canvas.getOffsetY(), 50.0f);
        }

        juce::Point<float> toImage(juce::Point<float> view) const { return canvas.viewToImage(view); }

        SxRef<SxImageRgbaBytes> photo;
        GenericAppDocument canvas;
        FakeToolHost host;
    };

    class CreaseLists : public SxCreaseToolCallback
    {
    public:
        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> creaseData;
    };

    class EllipseList : public SxEllipseToolCallback
    {
    public:
        // Hands out the list itself, not a copy, so the tool works on the ellipses the test owns.
        std::vector<SxEllipse>& getEllipses(LayerTool*) override { return ellipses; }
        std::vector<SxEllipse> ellipses;
    };
} // namespace

TEST_F(ShapeCanvas, CreaseLinesAreTheirTwoStrokesOverThePhotoAndAnEmptyClickHidesThem)
{
    CreaseLists lists;
    // A level crease whose line runs along view y = 150.5.
    SxSegment segment(toImage({ 100.0f, 150.5f }), toImage({ 400.0f, 150.5f }));
    // Comes before push_back, which stores a copy: a later update of this local would not reach
    // the list.
    segment.update();
    lists.segments.push_back(segment);
    lists.creaseData.emplace_back();
    // The tool is given the addresses of both vectors, which hold one entry each for the same
    // crease. They are declared before the tool and so outlive it.
    SxCreaseTool tool("creaseTool", {}, {}, {}, &lists, &lists.segments, &lists.creaseData);
    tool.setHost(&host);
    host.currentObjectChanged(&tool);
    ASSERT_EQ(tool.getSelectedIndex(), 0);

    // y = 150.5 is the middle of pixel row 150. The core is one pixel wide and fills that row
    // alone; the shadow is three wide and also fills rows 149 and 151. The columns below keep
    // clear of the line's ends at 100 and 400 and of the dot at 250.
    const juce::Colour shadow(0x64282828), core(0x9bffffff);
    const juce::Image shown = snapshotOf(canvas);
    for (const int x : { 130, 180, 330 })
    {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pixelNear(shown, x, 150, over(over(photoColour, shadow), core), 3));
        EXPECT_TRUE(pixelNear(shown, x, 149, over(photoColour, shadow), 3));
        EXPECT_TRUE(pixelNear(shown, x, 151, over(photoColour, shadow), 3));
    }
    // The selected crease's middle dot, over its line.
    EXPECT_TRUE(pixelNear(shown, 250, 150, over(over(over(photoColour, shadow), core), juce::Colour(0xe6ffffff)), 3));

    TestWindow window(canvas);
    MouseDriver mouse;
    // Empty photo, about 150 pixels below the crease.
    mouse.click(canvas, { 150, 300 });
    ASSERT_TRUE(pumpUntil([&] { return tool.areHandlesHidden(); }));
    const juce::Image hidden = snapshotOf(canvas);
    for (const juce::Point<int> at : { juce::Point<int>(130, 150), juce::Point<int>(250, 150) })
        EXPECT_TRUE(pixelNear(hidden, at.x, at.y, photoColour, 1)) << at.toString();
    // The tool is a local and the canvas belongs to the fixture, which outlives it, so the canvas
    // has to let go of it here.
    host.currentObjectChanged(nullptr);
}

TEST_F(ShapeCanvas, EllipseRimsAreTheirTwoStrokesOverThePhotoAndHandlesWhiteDotsRingedInGrey)
{
    EllipseList owner;
    // Unselected, its top at view y = 119.5; selected, its centre on a whole view pixel.
    SxEllipse rim;
    rim.center = toImage({ 250.0f, 200.0f });
    rim.rx = 100.0f;
    rim.ry = 80.5f;
    rim.updateTrig();
    SxEllipse handles;
    handles.center = toImage({ 120.0f, 300.0f });
    handles.rx = 40.0f;
    handles.ry = 30.0f;
    handles.selected = true;
    handles.updateTrig();
    // The list takes copies, so both ellipses must have their final values and updated
    // trigonometry by now.
    owner.ellipses = { rim, handles };
    SxEllipseTool tool("ellipseTool", {}, {}, {}, &owner);
    tool.setHost(&host);
    host.currentObjectChanged(&tool);

    // The rim's top, 200 - 80.5 = 119.5, is the middle of row 119. Grey fills rows 118 to 120,
    // giving (92, 112, 141). White, two pixels wide, fills row 119, giving (188, 196, 208), but
    // covers half of rows 118 and 120, giving (140, 154, 175).
    const juce::Colour grey(0x96808080), white(0x96ffffff);
    const juce::Image shown = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(shown, 250, 119, over(over(photoColour, grey), white), 4));
    EXPECT_TRUE(pixelNear(shown, 250, 120, over(over(photoColour, grey), white, 0.5f), 6));
    EXPECT_TRUE(pixelNear(shown, 250, 118, over(over(photoColour, grey), white, 0.5f), 6));
    // The handles: white inside 7 px of the point, opaque grey from 7 to 8
    // (the pixel 7.5 px out, its far corner a little past the disc's edge).
    for (const juce::Point<int> at : { juce::Point<int>(120, 300), juce::Point<int>(160, 300) })
    {
        SCOPED_TRACE(at.toString());
        EXPECT_TRUE(pixelNear(shown, at.x, at.y, juce::Colours::white, 1));
        // A pixel is named by its left edge, so at.x + 7 and at.x - 8 are the mirror images whose
        // middles both lie 7.5 pixels from the handle's point.
        EXPECT_TRUE(pixelNear(shown, at.x + 7, at.y, juce::Colour(0xff808080), 6));
        EXPECT_TRUE(pixelNear(shown, at.x - 8, at.y, juce::Colour(0xff808080), 6));
    }

    TestWindow window(canvas);
    MouseDriver mouse;
    // On the photo, which spans 50 to 450 by 50 to 350, but outside both ellipses: the larger one
    // reaches up to 119.5 and right to 350.
    mouse.click(canvas, { 420, 60 });
    ASSERT_TRUE(pumpUntil([&] { return tool.isOverlayHidden(); }));
    const juce::Image hidden = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(hidden, 250, 119, photoColour, 1));
    EXPECT_TRUE(pixelNear(hidden, 120, 300, photoColour, 1));
    host.currentObjectChanged(nullptr);
}

TEST_F(ShapeCanvas, TheEyedropperGivesTheCanvasItsCursorWhileSelected)
{
    class Sampler : public SxEyeDropperToolCallback
    {
    } sampler;
    SxEyeDropperTool tool("eyedropperTool", {}, {}, {}, &sampler);
    tool.setHost(&host);
    const juce::MouseCursor& eyedropper = SxEyeDropperTool::getCursor();
    // Compares addresses: each call returns the one shared cursor object.
    EXPECT_EQ(&eyedropper, &SxEyeDropperTool::getCursor());

    host.currentObjectChanged(&tool);
    EXPECT_TRUE(canvas.getMouseCursor() == eyedropper);
    EXPECT_FALSE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // The same cursor again leaves it in place; another one replaces it.
    canvas.setMouseCursor(eyedropper);
    EXPECT_TRUE(canvas.getMouseCursor() == eyedropper);
    canvas.setMouseCursor(juce::MouseCursor::CrosshairCursor);
    EXPECT_TRUE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
    // Selecting the tool again brings its cursor back, although the host had already made it
    // current before the crosshair replaced it.
    tool.setSelected(true);
    EXPECT_TRUE(canvas.getMouseCursor() == eyedropper);

    host.currentObjectChanged(nullptr);
    EXPECT_TRUE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
}
