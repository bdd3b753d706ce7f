// "Reset Layers?" and "Crop Image?" answer the keys of a platform's OK/Cancel box: Return is OK,
// Escape is Cancel. Each key is pressed once, once the question has come to rest.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class QuestionKeysTest : public ProgramWindowTest
    {
    protected:
        // The sample photo in a 1100 x 1000 window, at rest once its late fit is past.
        void startOnTheSample()
        {
            program = startOnTheSamplePhoto(1100, 1000);
            ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
            // The window has drawn its new size once its bottom-right corner is no longer black.
            // A resize the program missed while it started is made again, through another size:
            // the same size again would change nothing on the display.
            before = settledCapture(program.window,
                                    [&](const Capture& capture)
                                    {
                                        if (capture.at(capture.width - 2, capture.height - 2) != juce::Colours::black)
                                            return true;
                                        outputOf("xdotool windowsize --sync " + program.window + " 1100 990");
                                        outputOf("xdotool windowsize --sync " + program.window + " 1100 1000");
                                        return false;
                                    });
            if (!before)
                if (const std::optional<Capture> last = captureWindow(program.window, folder / "window.xwd"))
                    keep(*last, "question-keys-start");
            ASSERT_TRUE(before);
        }

        void pressOnce(const std::string& key)
        {
            outputOf("xdotool windowfocus --sync " + program.window + " key " + key);
        }

        // Whether the question's OK button shows where settledQuestionOk finds it.
        static bool questionShown(const Capture& capture, std::pair<int, int> ok)
        {
            const juce::Colour pixel = capture.at(ok.first - 38, ok.second);
            return pixel.getRed() < 110 && pixel.getGreen() > 150 && pixel.getBlue() > 160;
        }

        // The canvas left of the Adjust column, below the tool row.
        juce::Rectangle<int> canvas() const { return { 0, 24 + 33 + 30, before->width - 256, before->height - 300 }; }

        // Once the question has gone and the window is at rest: whether its canvas shows as it
        // did at the start (a redrawn canvas may differ by a level or two).
        std::optional<bool> canvasAsBeforeOnceAnswered(std::pair<int, int> ok)
        {
            const std::optional<Capture> answered =
                settledCapture(program.window, [&](const Capture& capture) { return !questionShown(capture, ok); });
            if (!answered)
                return std::nullopt;
            return differingPixels(*before, *answered, canvas(), 2) == 0;
        }

        ShownProgram program;
        std::optional<Capture> before;
    };
} // namespace

// "Reset Layers", the middle item of the layers panel's duplicate list: Escape keeps the layers
// as they are, Return resets them and the canvas shows a new jigsaw.
TEST_F(QuestionKeysTest, ResetLayersTakesEscapeAsCancelAndReturnAsOk)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSample());
    // The duplicate button in the layers panel's title bar, under the menu and top bars; its
    // list opens left of it, "Reset Layers" in the middle.
    const std::pair<int, int> duplicateButton { before->width - 28, 24 + 33 + 16 };
    const std::pair<int, int> resetItem { duplicateButton.first - 109, duplicateButton.second - 2 };
    const auto ask = [&]() -> std::optional<std::pair<int, int>>
    {
        const juce::Colour closed = before->at(resetItem.first + 30, resetItem.second);
        const bool listShown = actUntil([&] { clickAt(program.window, duplicateButton); },
                                        [&]
                                        {
                                            const std::optional<Capture> now =
                                                captureWindow(program.window, folder / "window.xwd");
                                            return now && now->at(resetItem.first + 30, resetItem.second) != closed;
                                        });
        if (!listShown || !settledCapture(program.window))
            return std::nullopt;
        clickAt(program.window, resetItem);
        return settledQuestionOk(program.window);
    };

    std::optional<std::pair<int, int>> ok = ask();
    ASSERT_TRUE(ok) << "\"Reset Layers?\" is asked and has come to rest";
    pressOnce("Escape");
    EXPECT_EQ(canvasAsBeforeOnceAnswered(*ok), std::optional<bool>(true)) << "Escape answers Cancel";

    ok = ask();
    ASSERT_TRUE(ok) << "\"Reset Layers?\" is asked again";
    pressOnce("Return");
    EXPECT_EQ(canvasAsBeforeOnceAnswered(*ok), std::optional<bool>(false)) << "Return answers OK: a new jigsaw";
    stop(program.pid);
}

// The crop panel of the 1100 x 1000 window: Escape in "Crop Image?" closes the panel and leaves
// the photo; Return crops it square.
TEST_F(QuestionKeysTest, CropImageTakesEscapeAsCancelAndReturnAsOk)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheSample());
    // The crop button in the top bar; the panel below it has its title bar's grey at (200, 85),
    // the "Square" segment at (430, 729) and "Apply" at (380, 766).
    const std::pair<int, int> cropButton { before->width / 2 - 250, 24 + 16 }, title { 200, 85 }, square { 430, 729 },
        apply { 380, 766 };
    const auto panelShown = [&](const Capture& capture)
    { return capture.at(title.first, title.second) == juce::Colour(72, 72, 72); };
    const auto ask = [&]() -> std::optional<std::pair<int, int>>
    {
        const bool opened = waitUntil(
            [&]
            {
                clickAt(program.window, cropButton);
                return settledCapture(program.window, panelShown).has_value();
            });
        if (!opened)
            return std::nullopt;
        clickAt(program.window, square);
        clickAt(program.window, apply);
        return settledQuestionOk(program.window);
    };

    std::optional<std::pair<int, int>> ok = ask();
    ASSERT_TRUE(ok) << "\"Crop Image?\" is asked and has come to rest";
    pressOnce("Escape");
    EXPECT_EQ(canvasAsBeforeOnceAnswered(*ok), std::optional<bool>(true))
        << "Escape answers Cancel: the panel goes and the photo stays";

    ok = ask();
    ASSERT_TRUE(ok) << "\"Crop Image?\" is asked again";
    pressOnce("Return");
    std::optional<Capture> cropped;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            cropped = settledCapture(program.window);
            return cropped && !questionShown(*cropped, *ok) && !panelShown(*cropped) &&
                   differingPixels(*before, *cropped, canvas(), 2) > 10000;
        }))
        << "Return answers OK: the panel goes and the photo is cropped";
    if (cropped && HasFailure())
        keep(*cropped, "crop-return");
    stop(program.pid);
}
