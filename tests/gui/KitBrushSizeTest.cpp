/*
 * Drags and types in a brush size row and checks the preview ring that a drag shows. The scene
 * binds the row's inner slider to a float and places the row on a fake host's main component,
 * which also becomes the ring's parent. Pointer positions are computed from slider values, so a
 * test can ask for a drag from 20 to 40 directly. The last test builds the ring without the row
 * and compares its drawn pixels at several zooms.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxBrushSizeSlider.h"
#include "SxSliderBase.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // A brush row (1 .. 100 in whole steps) on the host's main component.
    struct BrushScene
    {
        // The float is bound before update() so that the slider can take its starting value, 20,
        // from it.
        BrushScene()
        {
            row = new SxBrushSizeSlider("brushSizeSlider", "Size");
            host.mainComponent.addAndMakeVisible(row);
            row->setBounds(100, 300, 400, 34);
            row->setRange(1.0, 100.0, 1.0);
            row->innerSlider->setRange(1.0, 100.0, 1.0);
            row->innerSlider->boundFloat = &size;
            row->update();
        }
        // The destructor body runs before the members are destroyed, so the row leaves the main
        // component while host and size still exist.
        ~BrushScene() { delete row; }

        // Gives the point in the slider's own coordinates where the given value lies, halfway down
        // its height.
        juce::Point<int> placeOf(double value) const
        {
            auto& slider = *row->innerSlider;
            return { juce::roundToInt(slider.getPositionOfValue(value)), slider.getHeight() / 2 };
        }
        juce::Point<int> pointerInMain() const { return host.mainComponent.getMouseXYRelative(); }

        FakeHost host;
        float size = 20.0f;
        SxBrushSizeSlider* row;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };

    // Searches three pixels in a column, so a ring edge that lands one row off through rounding
    // still counts. Faint or dark pixels do not.
    bool whiteNear(const juce::Image& image, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            if (const auto pixel = image.getPixelAt(x, y + dy); pixel.getAlpha() > 100 && pixel.getBrightness() > 0.6f)
                return true;
        return false;
    }
} // namespace

TEST(KitBrushSize, ADragShowsARingCentredOnThePointerUntilTheRelease)
{
    BrushScene scene;
    auto& slider = *scene.row->innerSlider;
    scene.mouse.press(slider, scene.placeOf(20));
    scene.mouse.dragTo(slider, scene.placeOf(30));
    scene.mouse.dragTo(slider, scene.placeOf(40));
    ASSERT_FLOAT_EQ(scene.size, 40.0f);
    auto* ring = scene.row->getPreview();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParentComponent(), &scene.host.mainComponent);
    EXPECT_EQ(ring->getBrushSize(), 40);
    // The component is larger than the brush: 40 at zoom 1 plus 15 gives 55.
    EXPECT_EQ(ring->getWidth(), 55);
    EXPECT_EQ(ring->getHeight(), 55);
    const auto pointer = scene.pointerInMain();
    // One pixel of slack, since centring a component with an odd side has to round.
    EXPECT_LE(std::abs(ring->getBounds().getCentreX() - pointer.x), 1);
    EXPECT_LE(std::abs(ring->getBounds().getCentreY() - pointer.y), 1);
    const auto picture = snapshotOf(*ring);
    // Both positions are relative to the main component, so the difference is the pointer's place
    // inside the ring's picture.
    const auto centre = pointer - ring->getPosition();
    // The ring for size 40 has a diameter of 30, so its edge is 15 above the centre, while 8 above
    // falls in its empty inside.
    EXPECT_TRUE(whiteNear(picture, centre.x, centre.y - 15));
    EXPECT_FALSE(whiteNear(picture, centre.x, centre.y - 8)) << "only the ring is drawn";

    scene.mouse.release(slider, scene.placeOf(40));
    EXPECT_EQ(scene.row->getPreview(), nullptr);
    EXPECT_EQ(scene.host.mainComponent.getNumChildComponents(), 2) << "the column and the row";
}

TEST(KitBrushSize, ATypedSizeShowsNoRingButTheNextDragDoes)
{
    BrushScene scene;
    auto* box = scene.row->getNumberBox();
    auto* editor = box->getEditor();
    // Clicking the number box gives its editor the keyboard focus, without which the typed keys
    // would not count as an edit.
    scene.mouse.click(*box, { 18, 9 });
    ASSERT_TRUE(pumpUntil([&] { return editor->hasKeyboardFocus(false); }));
    for (const auto c : juce::String("30"))
        pressKey(*editor, juce::KeyPress(static_cast<int>(c), 0, c));
    // Return commits the typed text, and only then is the bound float expected to become 30.
    pressKey(*editor, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(pumpUntil([&] { return scene.size == 30.0f; }));
    pumpFor(100); // a ring the typed size showed would be there by now
    EXPECT_EQ(scene.row->getPreview(), nullptr);

    // A change from the owner or a key shows none either.
    scene.row->innerSlider->setValue(50.0, juce::sendNotificationSync);
    EXPECT_EQ(scene.row->getPreview(), nullptr);

    auto& slider = *scene.row->innerSlider;
    // The press starts at 50 because the setValue() above moved the slider there.
    scene.mouse.press(slider, scene.placeOf(50));
    scene.mouse.dragTo(slider, scene.placeOf(60));
    EXPECT_NE(scene.row->getPreview(), nullptr);
    scene.mouse.release(slider, scene.placeOf(60));
    EXPECT_EQ(scene.row->getPreview(), nullptr);
}

TEST(KitBrushSize, TheRingFollowsTheZoom)
{
    const struct
    {
        float zoom;
        // The cases fit side = size x zoom + 15 and diameter = 0.8 x size x zoom - 2. Size 100 at
        // zoom 0.5 covers 50 pixels, giving 65 and 38.
        int size, side, diameter;
    } cases[] = { { 1.0f, 20, 35, 14 }, { 1.0f, 40, 55, 30 }, { 0.5f, 100, 65, 38 }, { 2.0f, 10, 35, 14 } };
    for (const auto& c : cases)
    {
        FakeHost host;
        host.zoom = c.zoom;
        SxBrushSizeComponent ring(c.size);
        ring.setBrushSize(c.size);
        ASSERT_EQ(ring.getWidth(), c.side) << c.size;
        ASSERT_EQ(ring.getHeight(), c.side) << c.size;
        const auto picture = snapshotOf(ring);
        const int middle = c.side / 2;
        // Column of the ring's left edge on the middle row. For side 35 and diameter 14 it is 10,
        // which puts the right edge near 24. Halves are cut off, as in (55 - 30) / 2 = 12, so the
        // checks accept either of two neighbouring columns.
        const int left = (c.side - c.diameter) / 2;
        const auto ringAt = [&](int x)
        {
            const auto pixel = picture.getPixelAt(x, middle);
            return pixel.getAlpha() > 100 && pixel.getBrightness() > 0.6f;
        };
        EXPECT_TRUE(ringAt(left) || ringAt(left + 1)) << c.size << " at zoom " << c.zoom;
        EXPECT_TRUE(ringAt(left + c.diameter) || ringAt(left + c.diameter - 1)) << c.size << " at zoom " << c.zoom;
        // Three columns further out clears the line and its smoothed edge, so nearly transparent
        // is expected here.
        EXPECT_LT(picture.getPixelAt(left - 3, middle).getAlpha(), 10) << "outside the ring";
        EXPECT_LT(picture.getPixelAt(middle, middle).getAlpha(), 10) << "inside the ring";
        host.mainComponent.removeChildComponent(&ring);
    }
}
