/*
 * Runs tools through a host on the real canvas and checks what reaches the screen and the view:
 * where placement handles are drawn, which image a tool's button shows, and how the hand tool pans
 * and zooms. The fixture supplies a fitted photo, and each test makes its own tool, gives it the
 * host and then selects it, through the host or by a click on its button. Clicks and zooms may
 * take effect later, so the tests pump messages until the expected state arrives or the limit
 * passes.
 */
#include "FakePlacementOwner.h"
#include "FakeToolHost.h"
#include "GenericAppDocument.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxPanTool.h"
#include "SxPlacementTool.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    juce::Image solid(juce::Colour colour)
    {
        // Cleared to one flat colour, so a single pixel tells which of a tool's images is showing.
        juce::Image image(juce::Image::ARGB, 20, 12, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

    constexpr int waitLimit = static_cast<int>(messageWaitLimitMs);

    // The real canvas, 500 x 400, showing a transparent 1000 x 750 photo fitted
    // (zoom 0.475, the canvas's fit at 95 % of the view).
    struct ToolCanvas : public ::testing::Test
    {
        ToolCanvas()
            : photo(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(1000, 750))),
              canvas(GenericAppDocument::Setup { nullptr, nullptr, true, false }), host(canvas)
        {
            canvas.setSize(500, 400);
            canvas.showImage(photo.get());
            canvas.fitToView(false);
        }

        juce::Point<int> toView(juce::Point<float> imagePoint) const
        {
            return canvas.imageToView(imagePoint).roundToInt();
        }

        SxRef<SxImageRgbaBytes> photo;
        GenericAppDocument canvas;
        FakeToolHost host;
    };

    const juce::Colour white(0xffffffff);
} // namespace

TEST_F(ToolCanvas, PlacementHandlesAreDrawnWherePlacementZoomAndOffsetsPutThem)
{
    ASSERT_FLOAT_EQ(canvas.getZoom(), 0.475f);
    FakePlacementOwner owner;
    SxPlacement& piece = owner.add({ 500, 350 }, { 300, 200 }, true);
    SxPlacementTool tool("placementTool", solid(juce::Colours::red), solid(juce::Colours::green),
                         solid(juce::Colours::blue));
    tool.callback = &owner;
    tool.setHost(&host);
    host.currentObjectChanged(&tool);
    // The test made the tool current on the host alone; this shows that the host passed it on to
    // the canvas.
    ASSERT_EQ(canvas.getCurrentTool(), &tool);

    // Corners, centre and the top edge's middle, in image pixels.
    const juce::Point<float> handles[] = { { 350, 250 }, { 650, 250 }, { 350, 450 },
                                           { 650, 450 }, { 500, 350 }, { 500, 250 } };
    const juce::Image selected = snapshotOf(canvas);
    for (const juce::Point<float> handle : handles)
    {
        const juce::Point<int> at = toView(handle);
        EXPECT_TRUE(pixelNear(selected, at.x, at.y, white, 8)) << handle.toString();
    }
    // The light outline, 2 px thick, lies on whole pixels somewhere in the rows around the edge.
    const juce::Point<int> alongTop = toView({ 425, 250 });
    EXPECT_TRUE(pixelNear(selected, alongTop.x, alongTop.y - 1, white, 8) ||
                pixelNear(selected, alongTop.x, alongTop.y, white, 8) ||
                pixelNear(selected, alongTop.x, alongTop.y + 1, white, 8));

    tool.selectPlacement(nullptr, false);
    EXPECT_FALSE(piece.isSelected);
    const juce::Image deselected = snapshotOf(canvas);
    for (const juce::Point<float> handle : handles)
    {
        const juce::Point<int> at = toView(handle);
        // The wide tolerance makes this check stricter: even a greyish remnant of a handle would
        // count as white and fail.
        EXPECT_FALSE(pixelNear(deselected, at.x, at.y, white, 40)) << handle.toString();
    }
}

TEST_F(ToolCanvas, ToolButtonShowsItsDownImageWhileSelected)
{
    SxTool tool("someTool", solid(juce::Colours::red), solid(juce::Colours::green), solid(juce::Colours::blue));
    tool.setHost(&host);
    juce::Component holder;
    holder.setSize(120, 60);
    juce::Button& button = tool.getToolButton();
    holder.addAndMakeVisible(button);
    button.setBounds(10, 10, 100, 40);
    TestWindow window(holder);
    MouseDriver mouse;

    mouse.click(button, { 50, 20 });
    ASSERT_TRUE(pumpUntil([&] { return tool.isSelected(); }, waitLimit));
    // The button ends at (110, 50) in the holder, so this point is off it. The pointer has to
    // leave before the snapshot, or the hover state could decide which image is drawn.
    mouse.moveTo(holder, { 115, 55 });
    pumpUntil([&] { return !button.isOver(); }, waitLimit);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 50, 20, juce::Colours::blue));

    // A click on the selected tool's button deselects it, which leaves the host without a current
    // tool.
    mouse.click(button, { 50, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !tool.isSelected(); }, waitLimit));
    EXPECT_EQ(host.current, nullptr);
    mouse.moveTo(holder, { 115, 55 });
    pumpUntil([&] { return !button.isOver(); }, waitLimit);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 50, 20, juce::Colours::red));
    // The holder was only lent the button, as a JUCE component does not delete its children, and
    // gives it back before it is destroyed.
    holder.removeChildComponent(&button);
}

TEST_F(ToolCanvas, HandToolDragPansAndDoubleClickTogglesFitAndCloseUp)
{
    SxPanTool pan("panTool", solid(juce::Colours::red), solid(juce::Colours::green), solid(juce::Colours::blue));
    pan.setHost(&host);
    host.currentObjectChanged(&pan);
    TestWindow window(canvas);
    MouseDriver mouse;

    const float startX = canvas.getOffsetX();
    const float startY = canvas.getOffsetY();
    mouse.press(canvas, { 200, 200 });
    // Ten moves of 10 pixels. The release repeats the last position, so the whole pan is 100 view
    // pixels, and the offsets are in view pixels whatever the zoom.
    for (int x = 210; x <= 300; x += 10)
        mouse.dragTo(canvas, { x, 200 });
    mouse.release(canvas, { 300, 200 });
    EXPECT_FLOAT_EQ(canvas.getOffsetX(), startX + 100.0f);
    EXPECT_FLOAT_EQ(canvas.getOffsetY(), startY);

    // The canvas fits at 95 % of the view (0.475), the tool at 85 % (0.425): close enough to zoom in.
    const float fit = juce::jmin(500.0f * 0.85f / 1000.0f, 400.0f * 0.85f / 750.0f);
    // Two clicks at one point make the double click. The zoom goes to twice the tool's own fit, 2
    // * min(0.425, 0.453) = 0.85.
    mouse.click(canvas, { 250, 200 });
    mouse.click(canvas, { 250, 200 });
    EXPECT_TRUE(pumpUntil([&] { return std::abs(canvas.getZoom() - 2.0f * fit) < 0.001f; }, waitLimit))
        << canvas.getZoom();

    mouse.click(canvas, { 250, 200 });
    mouse.click(canvas, { 250, 200 });
    // From the close-up, the second double click returns to the canvas's fit, min(0.475, 0.507) =
    // 0.475, and not to the tool's 0.425. The tolerance of 0.001 tells the two apart.
    const float canvasFit = juce::jmin(500.0f * 0.95f / 1000.0f, 400.0f * 0.95f / 750.0f);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(canvas.getZoom() - canvasFit) < 0.001f; }, waitLimit))
        << canvas.getZoom();
    host.currentObjectChanged(nullptr);
}
