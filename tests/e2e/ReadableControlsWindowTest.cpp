// Controls drawn so that they can be read: the style browser's save and delete buttons are dark
// glyphs on its light bar, and the colour picker's Red, Green and Blue labels are light on a dark
// ground.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class ReadableControlsTest : public ProgramWindowTest
    {
    protected:
        void startOnGreenPhoto()
        {
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, before));
        }

        // How many pixels of the box are darker than `brightness` (0..1), and how many lighter
        // than 1 - `brightness`.
        static std::pair<int, int> darkAndLight(const Capture& capture, juce::Rectangle<int> box, float brightness)
        {
            int dark = 0, light = 0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const float b = capture.at(x, y).getBrightness();
                    dark += b < brightness ? 1 : 0;
                    light += b > 1.0f - brightness ? 1 : 0;
                }
            return { dark, light };
        }

        ShownProgram program;
        std::optional<Capture> before;
    };
} // namespace

// The style browser's bar along the window's bottom, 140 pixels high, holds the save and delete
// buttons at "parent.width - 103, -8" and "parent.width - 55, -8", 44 square: each shows a dark
// glyph on the light bar.
TEST_F(ReadableControlsTest, ThePresetBarsSaveAndDeleteButtonsAreDarkOnTheLightBar)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
    const int barTop = before->height - 140;
    for (const int left : { before->width - 103, before->width - 55 })
    {
        const juce::Rectangle<int> glyph(left + 8, barTop, 28, 22);
        const auto [dark, light] = darkAndLight(*before, glyph, 0.35f);
        EXPECT_GT(dark, 30) << "the button at x " << left << " shows a dark glyph";
        EXPECT_GT(light, 100) << "on the light bar";
    }
}

// The Adjust column's "Exp. Color" chip opens the colour picker; beside its sliders the labels
// "Red:", "Green:" and "Blue:" are white on the dark ground of the picker.
TEST_F(ReadableControlsTest, TheColourPickersChannelLabelsAreLightOnDark)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
    const std::pair<int, int> chip { before->width - 34, 407 };
    std::optional<Capture> picker;
    const auto changed = [&]
    {
        const std::optional<Capture> now = captureWindow(program.window, folder / "window.xwd");
        return now && changedPixels(*before, *now) > 500;
    };
    ASSERT_TRUE(actUntil([&] { clickAt(program.window, chip); }, changed) &&
                (picker = settledChangeFrom(program.window, *before)).has_value())
        << "the chip opens the colour picker";
    // The picker: the box of what changed left of the chip, below the tool row (which greys
    // while the picker is open); it may reach over the style browser.
    juce::Rectangle<int> box;
    for (int y = 100; y < picker->height; ++y)
        for (int x = chip.first - 400; x < chip.first - 20; ++x)
            if (picker->at(x, y) != before->at(x, y))
                box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    ASSERT_GT(box.getWidth(), 200) << "the picker shows";
    // The labels stand left of the value boxes in the picker's bottom rows.
    const juce::Rectangle<int> labels(box.getX() + 10, box.getBottom() - 75, 55, 65);
    const auto [dark, light] = darkAndLight(*picker, labels, 0.2f);
    EXPECT_GT(dark, labels.getWidth() * labels.getHeight() / 2) << "the labels' ground is dark";
    EXPECT_GT(light, 40) << "the labels are light";
    if (HasFailure())
        keep(*picker, "colour-picker-labels");
    stop(program.pid);
}
