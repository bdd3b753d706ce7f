/*
 * Tests the crop panel by comparing the rectangle it hands out, in fractions of the photo, with
 * the one its crop area keeps in pixels. The rectangle is set through the panel, through the
 * aspect buttons or by dragging with the mouse, and is then read back or looked up in a snapshot
 * of the painted panel. Button clicks are delivered through the message loop, so the tests pump
 * until the effect shows. One case uses a photo a single pixel wide to bring out divisions by
 * zero.
 */
#include "CropController.h"
#include "CropInsideComponent.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxScrollingSegmentController.h"
#include "SxSegmentButtons.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    // A crop panel over a flat grey (200) 300 x 200 photo, 500 x 500 as the
    // crop button makes it on a 750-pixel window, shown on a window.
    struct CropPanelRig
    {
        CropPanelRig()
        {
            panel.setImage(photo.get());
            panel.setBounds(0, 0, 500, 500);
            panel.buildUI();
            host.mainComponent.addAndMakeVisible(panel);
        }
        // The main component does not own the panel, which is a member of the rig, so it is taken
        // out before the members are destroyed.
        ~CropPanelRig() { host.mainComponent.removeChildComponent(&panel); }

        CropInsideComponent& area() const { return *panel.getCropArea(); }
        // A point of the crop area in the panel's coordinates.
        juce::Point<int> inPanel(float x, float y) const
        {
            // getPosition() counts from the area's parent, so the sum holds as long as the crop
            // area is a direct child of the panel. The casts cut off fractions: 12.7 becomes 12.
            return area().getPosition() + juce::Point<int>(static_cast<int>(x), static_cast<int>(y));
        }

        FakeHost host;
        // Declared before the panel, so the photo outlives the panel that was given its bare
        // pointer.
        SxRef<SxImageRgbaBytes> photo = makeImage(300, 200, packColor(255, 200, 200, 200));
        CropController panel { false };
    };
} // namespace

TEST(CropPanel, PaintsThePhotoDarkenedOutsideTheRectangleWithWhiteEdgesOnTheFrame)
{
    CropPanelRig rig;
    rig.panel.setCropRect(SxBounds(0.25f, 0.25f, 0.75f, 0.75f), 0);
    const SxBounds image = rig.area().getArea().getImageArea();
    const SxBounds crop = rig.area().getArea().getCropRect();
    // Makes sure there is a shaded strip wide enough for the probe 12 pixels inside the photo's
    // left edge. Otherwise that probe could land on the white edge or inside the rectangle.
    ASSERT_LT(image.left + 30.0f, crop.left);
    const juce::Image shot = snapshotOf(rig.panel);

    // The photo's grey of 200 is expected at 130 under the shade, which is 65 % of its brightness.
    const juce::Colour shaded = juce::Colour::greyLevel(130.0f / 255.0f);
    const juce::Colour grey = juce::Colour::greyLevel(200.0f / 255.0f);
    const float middleY = (crop.top + crop.bottom) / 2.0f;
    const float middleX = (crop.left + crop.right) / 2.0f;
    // Probes sit on the middle lines, away from the corners. The one for the bottom edge counts
    // whole pixels from the top: a height of 150.4 gives int(151.4), so 151 pixels below crop.top.
    const struct
    {
        const char* where;
        juce::Point<int> at;
        juce::Colour expected;
    } probes[] = {
        { "left of the rectangle", rig.inPanel(image.left + 12.0f, middleY), shaded },
        { "below the rectangle", rig.inPanel(middleX, crop.bottom + 30.0f), shaded },
        { "inside", rig.inPanel(middleX, middleY), grey },
        { "inside, near the top edge", rig.inPanel(middleX, crop.top + 4.0f), grey },
        { "on the top edge", rig.inPanel(middleX, crop.top), juce::Colours::white },
        { "on the left edge", rig.inPanel(crop.left, middleY), juce::Colours::white },
        { "on the bottom edge", rig.inPanel(middleX, crop.top + float(int(crop.bottom - crop.top + 1))),
          juce::Colours::white },
        { "the panel's ground left of the crop area", { 2, 250 }, juce::Colour(uint8_t(32), uint8_t(32), uint8_t(32)) },
        { "the crop area's ground beside the photo", rig.inPanel(image.left - 3.0f, middleY),
          juce::Colour(uint8_t(32), uint8_t(32), uint8_t(32)) },
        { "the title bar", { 10, 10 }, juce::Colour(uint8_t(72), uint8_t(72), uint8_t(72)) },
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(pixelNear(shot, probe.at.x, probe.at.y, probe.expected, 3)) << probe.where;
}

TEST(CropPanel, UntouchedItHandsBackTheWholePhotoAndSquareGivesACentredSquare)
{
    CropPanelRig rig;
    // Starts at a value the panel is not expected to give, so the 0 checked below must have been
    // written by the call.
    int aspect = -1;
    EXPECT_EQ(rig.panel.getCropRect(aspect), SxBounds(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(aspect, 0);

    const std::vector<SxSegmentButton*>& buttons = rig.panel.getSegments()->getButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // triggerClick() only posts the click, so the new mode shows after messages have been
    // dispatched.
    buttons[1]->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return rig.area().getAspectMode() == 1; }));
    const SxBounds square = rig.area().getArea().getCropRect();
    const SxBounds image = rig.area().getArea().getImageArea();
    // Sides within a pixel of each other: the unit square maps to the image
    // area's pixel sizes less one.
    EXPECT_NEAR(square.right - square.left, square.bottom - square.top, 1.0f);
    // The photo is wider than high, so its height is the shorter side. An image area 300 pixels
    // high gives a square of about 240.
    EXPECT_NEAR(square.bottom - square.top, 0.8f * (image.bottom - image.top), 1.0f) << "80 % of the shorter side";
    EXPECT_NEAR((square.left + square.right) / 2.0f, (image.left + image.right) / 2.0f, 0.5f);

    buttons[0]->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return rig.area().getAspectMode() == 0; }));
    EXPECT_EQ(rig.area().getArea().getCropRect(), square) << "Custom keeps the rectangle";
    SxBounds chosen = rig.panel.getCropRect(aspect);
    EXPECT_EQ(aspect, 0);
    // Converts the square's pixel width into a fraction of the photo's width, the unit in which
    // the panel hands out its rectangle.
    EXPECT_NEAR(chosen.right - chosen.left, (square.right - square.left) / (image.right - image.left), 1e-4f);
}

TEST(CropPanel, AOnePixelWidePhotoLaysOutWithoutUndefinedValues)
{
    FakeHost host;
    // With sizes taken less one, a photo laid out one pixel wide has a width of 0. Dividing by it
    // would give infinity or not-a-number, which isfinite() rejects.
    const SxRef<SxImageRgbaBytes> photo = makeImage(1, 400, packColor(255, 200, 200, 200));
    CropController panel(false);
    panel.setImage(photo.get());
    panel.setBounds(0, 0, 500, 500);
    panel.buildUI();
    int aspect = -1;
    const SxBounds whole = panel.getCropRect(aspect);
    for (const float value : { whole.left, whole.top, whole.right, whole.bottom })
        EXPECT_TRUE(std::isfinite(value));
    // Asks for a square as well, so the aspect calculation also runs on the narrow photo.
    panel.setCropRect(SxBounds(0.0f, 0.0f, 1.0f, 1.0f), 1);
    const SxBounds square = panel.getCropRect(aspect);
    for (const float value : { square.left, square.top, square.right, square.bottom })
        EXPECT_TRUE(std::isfinite(value));
    // Painting has to cope with the same layout, not just the calculation.
    EXPECT_FALSE(snapshotOf(panel).isNull());
}

TEST(CropPanel, TheWindowsPointerDragsACornerAndMovesTheRectangle)
{
    CropPanelRig rig;
    const TestWindow window(rig.host.mainComponent);
    CropInsideComponent& area = rig.area();
    // The rectangle starts out covering the whole photo, so its bottom-right corner is also the
    // photo's.
    const SxBounds whole = area.getArea().getCropRect();
    const auto at = [](float x, float y) { return juce::Point<int>(static_cast<int>(x), static_cast<int>(y)); };
    MouseDriver mouse;

    // The bottom-right corner, pulled up and left.
    mouse.press(area, at(whole.right, whole.bottom));
    mouse.dragTo(area, at(whole.right - 100.0f, whole.bottom - 50.0f));
    mouse.release(area, at(whole.right - 100.0f, whole.bottom - 50.0f));
    const SxBounds smaller = area.getArea().getCropRect();
    EXPECT_NEAR(smaller.right, whole.right - 100.0f, 1.0f);
    EXPECT_NEAR(smaller.bottom, whole.bottom - 50.0f, 1.0f);
    // Exact comparison: the corner opposite the dragged one must not move at all.
    EXPECT_EQ(smaller.left, whole.left);
    EXPECT_EQ(smaller.top, whole.top);

    // The rectangle, dragged right by 40 into the room the first drag left.
    const juce::Point<int> middle = at((smaller.left + smaller.right) / 2.0f, (smaller.top + smaller.bottom) / 2.0f);
    mouse.press(area, middle);
    // The first drag freed 100 pixels on the right, so a move by 40 fits without being stopped at
    // the photo's edge.
    mouse.dragTo(area, middle + juce::Point<int>(40, 0));
    mouse.release(area, middle + juce::Point<int>(40, 0));
    const SxBounds moved = area.getArea().getCropRect();
    EXPECT_NEAR(moved.left, smaller.left + 40.0f, 1.0f);
    // A move shifts both sides alike, so the width is held to a far tighter tolerance than the
    // position.
    EXPECT_NEAR(moved.right - moved.left, smaller.right - smaller.left, 0.01f);

    // A press beside the photo grabs nothing: a drag from there changes nothing.
    mouse.press(area, { 1, 1 });
    // Ends inside the rectangle on purpose: what is grabbed is settled by the press, not by what
    // the pointer later passes over.
    mouse.dragTo(area, middle);
    mouse.release(area, middle);
    EXPECT_EQ(area.getArea().getCropRect(), moved);
}

TEST(CropPanel, WithoutTheQuestionApplyReportsAtOnceAndAnAspectBeyondTheSegmentsIsKept)
{
    // Keeps the senders in order, so that a missing, repeated or wrong report shows in one
    // comparison.
    struct ApplyLog : SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };
    CropPanelRig rig;
    const TestWindow window(rig.host.mainComponent);
    ApplyLog owner;
    rig.panel.setControlCallback(&owner);

    // 16 : 9, which no segment offers, with a rectangle of the owner's.
    const SxBounds kept(0.1f, 0.2f, 0.7f, 0.6f);
    // The panel has two segments, for modes 0 and 1. Mode 6 matches neither and must still come
    // back unchanged below, together with the rectangle.
    rig.panel.setCropRect(kept, 6);
    int aspect = -1;
    const SxBounds read = rig.panel.getCropRect(aspect);
    EXPECT_EQ(aspect, 6);
    // Within a pixel of the image area, whose far edges may lie at a fraction of one.
    const float pixel = 1.0f / (rig.area().getArea().getImageArea().bottom - rig.area().getArea().getImageArea().top);
    EXPECT_NEAR(read.left, kept.left, pixel);
    EXPECT_NEAR(read.top, kept.top, pixel);
    EXPECT_NEAR(read.right, kept.right, pixel);
    EXPECT_NEAR(read.bottom, kept.bottom, pixel);

    rig.panel.getApplyButton()->triggerClick();
    // Fatal on failure, because senders[0] is read below.
    ASSERT_TRUE(pumpUntil([&] { return !owner.senders.empty(); }));
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { rig.panel.getApplyButton() });
    EXPECT_EQ(owner.senders[0]->getName(), "applyButton");
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "no question was asked";
}
