#include "FakeHost.h"
#include "FakeToolHost.h"
#include "GenericAppDocument.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxBrushTool.h"
#include "SxBubbleItem.h"
#include "SxColorBrushTool.h"
#include "SxFunStuffPlacementTool.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour photoColour(0xffc83c28);
    const juce::Colour white(0xffffffff);
    const juce::Colour red(0xffff0000);
    constexpr int waitLimit = static_cast<int>(messageWaitLimitMs);

    // The real canvas, 500 x 400, showing an opaque 400 x 300 photo of one
    // colour, fitted at zoom 1.1875.
    struct PhotoCanvas : public ::testing::Test
    {
        PhotoCanvas()
            : photo(makeImage(400, 300, packColor(0xff, 0xc8, 0x3c, 0x28))),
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
        bool cursorIs(juce::MouseCursor::StandardCursorType type)
        {
            return pumpUntil([&] { return canvas.getMouseCursor() == juce::MouseCursor(type); }, waitLimit);
        }

        SxRef<SxImageRgbaBytes> photo;
        GenericAppDocument canvas;
        FakeToolHost host;
    };

    // Makes the tool current on the host while it lives.
    struct CurrentTool
    {
        CurrentTool(FakeToolHost& host, SxTool& tool) : host(host)
        {
            tool.setHost(&host);
            host.currentObjectChanged(&tool);
        }
        ~CurrentTool() { host.currentObjectChanged(nullptr); }
        FakeToolHost& host;
    };

    // A mask the size of the photo.
    struct MaskOwner : SxBrushToolCallback
    {
        SxImageAlphaByte* getMaskImage() override { return mask.get(); }
        SxRef<SxImageAlphaByte> mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(400, 300));
    };

    // A colour image the size of the photo.
    struct ColourOwner : SxBrushToolCallback
    {
        SxImageRgbaBytes* getColourImage() override { return image.get(); }
        SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(400, 300));
    };

    struct FunOwner : SxFunStuffPlacementToolCallback
    {
        std::vector<std::unique_ptr<SxFunItem>>& getItems(SxFunStuffPlacementTool*) override { return items; }
        std::vector<std::unique_ptr<SxFunItem>> items;
    };

    // Whether a pixel of the row from `from` to `to` (view x) is close to the colour.
    bool rowHas(const juce::Image& shown, int from, int to, int y, juce::Colour colour, int tolerance)
    {
        for (int x = from; x <= to; ++x)
            if (pixelNear(shown, x, y, colour, tolerance))
                return true;
        return false;
    }
} // namespace

TEST_F(PhotoCanvas, TheBrushDrawsItsRingInPlaceOfTheCursorAndShowsTheMaskWhilePressed)
{
    ASSERT_FLOAT_EQ(canvas.getZoom(), 1.1875f);
    MaskOwner owner;
    SxBrushTool tool("brushTool", {}, {}, {}, &owner);
    const CurrentTool current(host, tool);
    TestWindow window(canvas);
    MouseDriver mouse;

    // Size 30, softness 0.5: a ring picture of int(2 x int(0.925 x 30) x 1.1875) = 64 pixels,
    // drawn at half size: radius 14.5 around the pointer.
    const juce::Image& ring = tool.getCursorImage();
    ASSERT_EQ(ring.getWidth(), 64);
    EXPECT_TRUE(pixelNear(ring, 3, 32, white, 40));
    EXPECT_NEAR(ring.getPixelAt(1, 32).getAlpha(), 100, 20);
    EXPECT_LT(ring.getPixelAt(1, 32).getBrightness(), 0.1f);

    const juce::Point<int> at(250, 200);
    mouse.moveTo(canvas, at);
    EXPECT_TRUE(cursorIs(juce::MouseCursor::NoCursor));
    juce::Image shown = snapshotOf(canvas);
    EXPECT_TRUE(rowHas(shown, at.x + 13, at.x + 16, at.y, white, 60));
    EXPECT_TRUE(rowHas(shown, at.x - 16, at.x - 13, at.y, white, 60));
    EXPECT_TRUE(pixelNear(shown, at.x, at.y, photoColour, 8));
    EXPECT_TRUE(pixelNear(shown, at.x + 20, at.y, photoColour, 8));
    EXPECT_TRUE(pixelNear(shown, at.x + 9, at.y, photoColour, 8));

    mouse.moveTo(canvas, { 600, 200 }); // off the canvas
    EXPECT_TRUE(cursorIs(juce::MouseCursor::NormalCursor));
    EXPECT_FALSE(rowHas(snapshotOf(canvas), at.x + 13, at.x + 16, at.y, white, 60));
    mouse.moveTo(canvas, at);
    EXPECT_TRUE(cursorIs(juce::MouseCursor::NoCursor));

    mouse.press(canvas, at);
    shown = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(shown, at.x, at.y, red, 8)) << "covered by the dab's core";
    EXPECT_TRUE(pixelNear(shown, at.x + 40, at.y, photoColour, 8));
    mouse.release(canvas, at);
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), at.x, at.y, photoColour, 8)) << "the overlay goes with the button";

    tool.setOverlayHidden(true);
    const juce::Point<int> other(150, 150);
    mouse.press(canvas, other);
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), other.x, other.y, photoColour, 8));
    mouse.release(canvas, other);
    const juce::Point<float> painted = canvas.viewToImage(other.toFloat());
    EXPECT_EQ(owner.mask->getRow(static_cast<int>(painted.y))[static_cast<int>(painted.x)], 255);
}

TEST_F(PhotoCanvas, TheColourBrushMakesItsDabTheMouseCursor)
{
    ColourOwner owner;
    SxBrush brush(20.0f, 0.5f, 1.0f);
    SxColorBrushTool tool("colourBrushTool", {}, {}, {}, &owner);
    tool.setBrush(&brush);
    const CurrentTool current(host, tool);
    TestWindow window(canvas);
    MouseDriver mouse;
    mouse.moveTo(canvas, { 250, 200 });
    const juce::MouseCursor shown = canvas.getMouseCursor();
    EXPECT_NE(shown, juce::MouseCursor(juce::MouseCursor::NormalCursor));
    EXPECT_NE(shown, juce::MouseCursor(juce::MouseCursor::NoCursor));
    EXPECT_EQ(brush.getScaledDab(canvas.getZoom())->width, static_cast<int>(20 * canvas.getZoom()));
}

TEST_F(PhotoCanvas, TheFunToolMovesClonesAndEditsItems)
{
    FakeHost kitHost;
    FunOwner owner;
    auto picture = std::make_unique<SxFunItem>();
    auto bubble = std::make_unique<SxBubbleItem>();
    SxFunItem& a = *picture;
    SxBubbleItem& b = *bubble;
    a.center = { 100, 150 };
    a.size = { 120, 100 };
    b.center = { 290, 130 };
    b.size = { 160, 120 };
    b.showsEditHandle = b.showsCloneHandle = true;
    b.document = &canvas;
    b.createEditorPanel();
    for (SxFunItem* item : { &a, static_cast<SxFunItem*>(&b) })
        item->updateCorners();
    owner.items.push_back(std::move(picture));
    owner.items.push_back(std::move(bubble));

    SxFunStuffPlacementTool tool("funTool", {}, {}, {});
    tool.funCallback = &owner;
    const CurrentTool current(host, tool);
    TestWindow window(canvas);
    MouseDriver mouse;
    ASSERT_TRUE(a.isSelected) << "selecting the tool selects the first item";

    // A drag 38 view pixels (32 image pixels) to the right.
    const juce::Point<int> grab = toView(a.center);
    mouse.press(canvas, grab);
    for (int step = 1; step <= 4; ++step)
        mouse.dragTo(canvas, grab + juce::Point<int>(step * 19 / 2, 0));
    mouse.release(canvas, grab + juce::Point<int>(38, 0));
    EXPECT_NEAR(a.center.x, 132.0f, 0.5f);
    juce::Image shown = snapshotOf(canvas);
    const juce::Point<int> newLeft = toView({ a.center.x - 60, 175 });
    const juce::Point<int> oldLeft = toView({ 40, 175 });
    EXPECT_TRUE(rowHas(shown, newLeft.x - 1, newLeft.x + 1, newLeft.y, white, 8));
    EXPECT_TRUE(pixelNear(shown, oldLeft.x, oldLeft.y, photoColour, 8));

    // Select the bubble, then its clone handle: 34 view pixels right of its top edge's middle.
    mouse.click(canvas, toView(b.center));
    ASSERT_TRUE(b.isSelected);
    const juce::Point<int> top = toView({ b.center.x, b.center.y - 60 });
    mouse.click(canvas, top + juce::Point<int>(34, 0));
    ASSERT_EQ(owner.items.size(), 3u);
    SxFunItem& clone = *owner.items.back();
    EXPECT_EQ(clone.center, b.center + juce::Point<float>(30, 30));
    shown = snapshotOf(canvas);
    const float zoom = canvas.getZoom();
    const juce::Point<int> cloneLeft =
        toView({ b.center.x - 80, b.center.y + 40 }) + juce::Point<int>(juce::roundToInt(30 * zoom), 0);
    EXPECT_TRUE(rowHas(shown, cloneLeft.x - 1, cloneLeft.x + 1, cloneLeft.y, white, 8));
    EXPECT_EQ(host.undoStates, 1);

    // The clone's edit handle, 34 view pixels left of its top edge's middle, opens its box at once.
    const juce::Point<int> cloneTop = toView({ clone.center.x, clone.center.y - 60 });
    mouse.click(canvas, cloneTop - juce::Point<int>(34, 0));
    EXPECT_TRUE(clone.isEditorOpen());
    static_cast<SxBubbleItem&>(clone).closeEditor();
}
