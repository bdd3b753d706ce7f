// The style browser's strip as a user meets it on the real program: it stays where it was
// through any number of hides and shows.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class PresetStripTest : public ProgramWindowTest
    {
    };
} // namespace

// Tab hides the Adjust column and the style browser and shows them again; after six rounds
// the strip along the bottom is where it was, its pixels as they were.
TEST_F(PresetStripTest, HidingAndShowingThePanelsLeavesTheStripWhereItWas)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const int count = defaultPresets().size();
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(count, program, shown));
    const std::string& window = program.window;
    const auto stripShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && showsThumbnails(*capture, count);
    };

    focusByClickBesideThePhoto(window);
    for (int round = 0; round < 6; ++round)
    {
        ASSERT_TRUE(pressUntil(window, "Tab", [&] { return !stripShown(); }, std::chrono::seconds(5)))
            << "Tab hides the strip, round " << round;
        ASSERT_TRUE(pressUntil(window, "Tab", stripShown, std::chrono::seconds(5)))
            << "Tab shows the strip, round " << round;
    }

    // The browser's 140 rows at the window's bottom: its bar, the thumbnails and their names.
    const juce::Rectangle<int> strip(0, shown->height - 140, shown->width, 140);
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
            return now && differingPixels(*shown, *now, strip, 8) < strip.getWidth() * strip.getHeight() / 200;
        },
        std::chrono::seconds(20)))
        << "the strip comes to rest where it was";
    stop(program.pid);
}
