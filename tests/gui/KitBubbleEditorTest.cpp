/*
 * Opens a speech bubble's editor on a stub canvas and checks its placement, its closing and how
 * edits reach the bubble. The scene links host, canvas and bubble, then calls editItem(), so a
 * test starts with the call-out box already up. Edits made through the text editor, font list,
 * date button, colour callback and alignment buttons are read back from the bubble's fields, and
 * the regions recorded by the host show that it was drawn again. Work that goes through the
 * message loop is awaited with pumpUntil(), while direct calls are checked at once.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SegmentController.h"
#include "SxBubbleItem.h"
#include "SxCallOutBox.h"
#include "SxColorPicker.h"
#include "SxComboBox.h"
#include "SxInstalledFonts.h"
#include "SxPanelComponent.h"
#include "SxSegmentButtons.h"
#include "SxThreeImageButton.h"
#include "TestImages.h"
#include "ToolDocument.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace
{
    // The canvas as the items see it: a plain component showing the image at
    // zoom 1 shifted by (40, 30).
    class CanvasStub : public juce::Component, public ToolDocument
    {
    public:
        CanvasStub() : juce::Component("canvas") { setSize(FakeHost::mainWidth, FakeHost::mainHeight); }

        float getZoom() const override { return 1.0f; }
        float getOffsetX() const override { return 40.0f; }
        float getOffsetY() const override { return 30.0f; }
        // The fixed shift stands in for zoom and scrolling: image point (200, 125) appears at
        // (240, 155). viewToImage() must remain its exact inverse.
        juce::Point<float> imageToView(juce::Point<float> p) const override { return p + juce::Point<float>(40, 30); }
        SxBounds imageToView(const SxBounds& b) const override
        {
            return { b.left + 40.0f, b.top + 30.0f, b.right + 40.0f, b.bottom + 30.0f };
        }
        juce::Point<float> viewToImage(juce::Point<float> p) const override { return p - juce::Point<float>(40, 30); }
        void panBy(juce::Point<float>&) override {}
        void setZoom(float, bool) override {}
        void zoomAroundPoint(float, juce::Point<float>, bool) override {}
        void fitToView(bool) override {}
        juce::Point<float> getImageSize() const override { return { 800.0f, 600.0f }; }
        // The right and bottom edges name the last pixel, so an 800 x 600 image ends at 799 and
        // 599.
        SxBounds getImageBounds() const override { return { 0.0f, 0.0f, 799.0f, 599.0f }; }
        // The local bounds start at (0, 0), so their bottom right corner equals the size.
        juce::Point<float> getViewSize() const override { return getLocalBounds().getBottomRight().toFloat(); }
        float getDetailScale() const override { return 800.0f / 1024.0f; }
        std::vector<PointerEvent> getActivePointers() const override { return {}; }
        CanvasTool* getCurrentTool() const override { return nullptr; }
        void setCurrentTool(CanvasTool*) override {}
        void repaintView() override { repaint(); }
        void repaintViewArea(juce::Rectangle<int> area) override { repaint(area); }
        void resetCursor() override {}
        void setMouseCursor(const juce::MouseCursor&) override {}
        juce::Point<int> getPointerPosition() const override { return {}; }
        // The view is the canvas itself, which is why the call-out box is expected to be its
        // direct child.
        juce::Component& getViewComponent() override { return *this; }
    };

    // Counts the endings so that a test can tell one closing from two.
    class CountingBubble : public SxBubbleItem
    {
    public:
        void editingEnded() override { ++endings; }
        int endings = 0;
    };

    SxRef<SxImageRgbaBytes> whitePicture(int width, int height)
    {
        return testing_support::makeImage(width, height, packColor(255, 255, 255, 255));
    }

    // A bubble at (300, 200), 200 x 150, on the canvas stub in a window, with
    // its editor open.
    struct EditorScene
    {
        // editItem() comes last: it needs the host's canvas to open a box, and the editor shows
        // the text the bubble has at that point.
        EditorScene()
        {
            host.canvasDocument = &canvas;
            host.previewImage = preview.get();
            bubble = std::make_unique<CountingBubble>();
            bubble->setImage(picture.get(), true);
            // Inclusive edges again: 20 to 179 and 20 to 129 leave a margin of 20 pixels on each
            // side of the 200 x 150 picture.
            bubble->textArea = SxBounds(20.0f, 20.0f, 179.0f, 129.0f);
            bubble->center = { 300.0f, 200.0f };
            bubble->size = { 200.0f, 150.0f };
            bubble->text = "Hi";
            bubble->editItem();
        }

        // The top left corner is the centre less half the size, (300 - 100, 200 - 75) = (200,
        // 125), then shifted by the canvas offset.
        juce::Rectangle<int> itemInCanvas() const { return { 200 + 40, 125 + 30, 200, 150 }; }

        FakeHost host;
        CanvasStub canvas;
        TestWindow window { canvas };
        SxRef<SxImageRgbaBytes> preview = whitePicture(800, 600);
        SxRef<SxImageRgbaBytes> picture = whitePicture(200, 150);
        // Declared after host, canvas and window, so it is destroyed before them and an open
        // editor can close while its canvas still exists.
        std::unique_ptr<CountingBubble> bubble;
        MouseDriver mouse;
    };
} // namespace

TEST(KitBubbleEditor, OpensBesideTheBubbleWithoutWaitingAndClosesOnceOnAnOutsideClick)
{
    EditorScene scene;
    auto& bubble = *scene.bubble;
    auto* box = bubble.getCallOutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isShowing());
    EXPECT_EQ(box->getParentComponent(), &scene.canvas);
    // The panel sits inside the box, so its area is converted to canvas coordinates before it is
    // compared with the item.
    const auto panelInCanvas =
        scene.canvas.getLocalArea(bubble.getEditorPanel(), bubble.getEditorPanel()->getLocalBounds());
    EXPECT_FALSE(panelInCanvas.intersects(scene.itemInCanvas()));
    // Together with the check above this means beside the bubble: the panel does not cover it, yet
    // the box is within 30 pixels of it.
    EXPECT_TRUE(box->getBounds().expanded(30).intersects(scene.itemInCanvas()));
    EXPECT_FALSE(scene.host.isToolbarEnabled());

    auto* panel = bubble.getEditorPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), 340);
    EXPECT_EQ(panel->getHeight(), 330);
    auto* editor = bubble.getTextEditor();
    ASSERT_NE(editor, nullptr);
    // Measured through getLocalPoint(), so the check holds however deeply the editor is nested in
    // the panel.
    EXPECT_EQ(panel->getLocalPoint(editor, juce::Point<int>()), juce::Point<int>(18, 40));
    EXPECT_EQ(editor->getText(), "Hi");
    EXPECT_NE(bubble.getRenderedImage(), nullptr);

    // A second call while the editor is open must keep the same box and not stack another on top.
    bubble.editItem();
    EXPECT_EQ(bubble.getCallOutBox(), box);

    // The point (20, 20) is well away from the bubble, which starts at (240, 155). The box closes
    // through the message loop, hence the wait.
    scene.mouse.click(scene.canvas, { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !bubble.isEditorOpen(); }));
    pumpFor(50); // a second ending would have come by now
    EXPECT_EQ(bubble.endings, 1);
    EXPECT_TRUE(scene.host.isToolbarEnabled());
}

TEST(KitBubbleEditor, TypingKeepsTheTextOnOneLineAndTheDateGoesInAtTheCaret)
{
    EditorScene scene;
    auto& bubble = *scene.bubble;
    auto* editor = bubble.getTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->grabKeyboardFocus();
    ASSERT_TRUE(pumpUntil([&] { return editor->hasKeyboardFocus(true); }));
    pumpFor(100); // nothing takes the focus away
    ASSERT_TRUE(editor->hasKeyboardFocus(true));
    // Puts the caret behind "Hi", so the keys that follow are appended.
    editor->moveCaretToEnd();

    pressKey(*editor, juce::KeyPress('!', 0, '!'));
    // Return is pressed between two characters to show that it adds no line break: the text goes
    // straight from "Hi!" to "Hi!x".
    pressKey(*editor, juce::KeyPress(juce::KeyPress::returnKey));
    pressKey(*editor, juce::KeyPress('x', 0, 'x'));
    ASSERT_TRUE(pumpUntil([&] { return bubble.text == "Hi!x"; })) << bubble.text;
    EXPECT_FALSE(editor->getText().containsAnyOf("\r\n"));

    const auto regionsBefore = scene.host.renderedRegions.size();
    // With the caret at the start the date must land before "Hi!x". An insertion that ignored the
    // caret and appended would fail.
    editor->setCaretPosition(0);
    bubble.getDateButton()->triggerClick();
    const auto today = juce::Time::getCurrentTime();
    // getMonth() counts from 0, so January needs the + 1. Month and day are written without
    // leading zeros.
    const auto date = juce::String(today.getMonth() + 1) + "-" + juce::String(today.getDayOfMonth()) + "-" +
                      juce::String(today.getYear());
    ASSERT_TRUE(pumpUntil([&] { return bubble.text == date + "Hi!x"; })) << bubble.text;
    EXPECT_GT(scene.host.renderedRegions.size(), regionsBefore);
}

TEST(KitBubbleEditor, FontColourAndAlignmentChangesDrawTheBubbleAgain)
{
    EditorScene scene;
    auto& bubble = *scene.bubble;
    const int fonts = sx::installedFonts().size();
    ASSERT_GE(fonts, 2);

    // Picks a font other than the current one, so that the selection is a real change: 0 if 1 is
    // selected, otherwise 1.
    const int k = bubble.currentSelectedFont == 1 ? 0 : 1;
    auto regions = scene.host.renderedRegions.size();
    // Combo box ids start at 1 because JUCE keeps 0 for no selection, so font k has id k + 1.
    bubble.getFontComboBox().setSelectedId(k + 1, juce::sendNotificationSync);
    EXPECT_EQ(bubble.currentSelectedFont, k);
    EXPECT_EQ(scene.host.renderedRegions.size(), regions + 1);
    // The region is in image coordinates, without the canvas shift of (40, 30).
    EXPECT_EQ(scene.host.renderedRegions.back(), juce::Rectangle<int>(200, 125, 200, 150));
    EXPECT_EQ(bubble.getTextEditor()->getFont().getTypefaceName(), sx::installedFonts()[k].getTypefaceName());

    regions = scene.host.renderedRegions.size();
    // Passing the colour the bubble already has must not cause a drawing, while the different
    // colour below causes exactly one.
    bubble.colorChanged(nullptr, bubble.textColor);
    EXPECT_EQ(scene.host.renderedRegions.size(), regions);
    bubble.colorChanged(nullptr, packColor(255, 200, 0, 0));
    EXPECT_EQ(bubble.textColor, packColor(255, 200, 0, 0));
    EXPECT_EQ(scene.host.renderedRegions.size(), regions + 1);

    auto* segments = bubble.getAlignmentSegments();
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->getSelectedIndex(), 1);
    // The third segment has index 2, the same number that alignmentMode takes after the click.
    auto* right = segments->getButtons()[2];
    scene.mouse.click(*right, right->getLocalBounds().getCentre());
    ASSERT_TRUE(pumpUntil([&] { return bubble.alignmentMode == 2; }));
    EXPECT_EQ(segments->getSelectedIndex(), 2);
    EXPECT_TRUE(bubble.isEditorOpen());
}

TEST(KitBubbleEditor, ABubbleDeletedWhileItsEditorIsOpenClosesItQuietly)
{
    EditorScene scene;
    // A SafePointer turns null when its component is deleted, so the box can be watched without
    // touching freed memory.
    juce::Component::SafePointer<SxCallOutBox> box(scene.bubble->getCallOutBox());
    ASSERT_NE(box.getComponent(), nullptr);

    scene.bubble.reset();
    EXPECT_TRUE(pumpUntil([&] { return box.getComponent() == nullptr; }));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE(scene.host.isToolbarEnabled());
    // Clicking and running the queue once more gives a leftover callback to the deleted bubble the
    // chance to show itself here.
    scene.mouse.click(scene.canvas, { 20, 20 });
    EXPECT_TRUE(dispatchPendingMessages());
}

TEST(KitBubbleEditor, NoCanvasMeansNoEditorBox)
{
    FakeHost host;
    SxBubbleItem bubble;
    // The host has no canvas document, so hasEditor is set but no box opens. Asking for the box
    // directly gives the same result.
    bubble.editItem();
    EXPECT_TRUE(bubble.hasEditor);
    EXPECT_FALSE(bubble.isEditorOpen());
    bubble.showEditorCallOut();
    EXPECT_FALSE(bubble.isEditorOpen());
}
