#include "ChildProgram.h"
#include "PhotoOpening.h"
#include "ProgramWindowRig.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testing_support;

// The window keeps the raw copy of its photo under one name in the settings folder, which every
// program of the user shares, and reads it back for the crop. A batch run on another photo, or a
// second window (another runtime folder, the same settings folder), must never make the crop show
// another photo.
namespace
{
    class RawCopyWindowTest : public ProgramWindowTest
    {
    protected:
        // The window on green.png (600 x 400), sized so that the crop panel has room, at rest,
        // once it has written its photo's raw copy; no window when it never does.
        ShownProgram startOnGreen()
        {
            writePhoto("green.png", 600, 400, juce::Colour(0, 255, 0));
            ShownProgram program = startOnPhoto("green.png");
            if (program.window.empty())
                return program;
            outputOf("xdotool windowsize --sync " + program.window + " 1100 1000");
            EXPECT_TRUE(waitUntilQuiet()) << "the program never came to rest at its new size";
            if (!waitUntil([&] { return rawCopyHolds(juce::Colour(0, 255, 0)); }))
                program.window.clear();
            return program;
        }

        std::filesystem::path rawCopy() const { return folder / "home" / ".config" / "Zarnello Pro" / rawCopyFileName; }

        // Whether the raw copy holds a 600 x 400 photo of that one colour.
        bool rawCopyHolds(juce::Colour colour) const
        {
            const std::string bytes = textOf(rawCopy());
            if (bytes.size() != 4 + 600 * 400 * 4 || bytes.substr(0, 4) != std::string("\x58\x02\x90\x01", 4))
                return false;
            const std::string pixel { '\xff', static_cast<char>(colour.getRed()), static_cast<char>(colour.getGreen()),
                                      static_cast<char>(colour.getBlue()) };
            return bytes.substr(4, 4) == pixel && bytes.substr(bytes.size() - 4) == pixel;
        }

        static std::pair<int, int> cropButton(const Capture& capture)
        {
            return { capture.width / 2 - 275 + 25, 24 + 1 + 15 };
        }

        // The crop panel's square in the capture.
        static std::optional<juce::Rectangle<int>> cropPanelIn(const Capture& capture)
        {
            const std::optional<CropPanelView> panel = findCropPanel(capture);
            return panel ? std::optional<juce::Rectangle<int>>({ panel->left, panel->top, panel->side, panel->side })
                         : std::nullopt;
        }

        // Pixels of the box that are plainly of that pure colour's hue.
        static int pixelsLike(const Capture& capture, juce::Rectangle<int> box, juce::Colour colour)
        {
            int count = 0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    const auto near = [](int a, int b) { return std::abs(a - b) < 60; };
                    count += near(pixel.getRed(), colour.getRed()) && near(pixel.getGreen(), colour.getGreen()) &&
                                     near(pixel.getBlue(), colour.getBlue())
                                 ? 1
                                 : 0;
                }
            return count;
        }

        // The 600 x 200 alert that slides down over the top of the window, 25 px above the main
        // component's top, under the 24-pixel menu bar.
        static juce::Rectangle<int> alertArea(const Capture& capture)
        {
            return { capture.width / 2 - 300, 0, 600, 199 };
        }
        // Its OK button, 97 x 31, 20 px above its bottom.
        static std::pair<int, int> alertOk(const Capture& capture)
        {
            return { capture.width / 2, 24 - 25 + 200 - 20 - 31 / 2 };
        }
    };

    const juce::Colour green(uint8_t(0), uint8_t(255), uint8_t(0)), blue(uint8_t(0), uint8_t(0), uint8_t(255));
} // namespace

// A batch run by the same user on another photo writes no raw copy: the window's crop still shows
// the window's own photo.
TEST_F(RawCopyWindowTest, ABatchRunOnAnotherPhotoLeavesTheWindowsCropShowingItsOwnPhoto)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const ShownProgram program = startOnGreen();
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png with its raw copy written";
    const std::string& window = program.window;

    writePhoto("blue.png", 600, 400, blue);
    std::filesystem::create_directories(folder / "out");
    const ProgramRun batch = finishProgram(
        startChild(ZP_PROGRAM, { "-r", (folder / "blue.png").string() + "," + (folder / "out" / "blue.png").string() },
                   ownUserEnvironment(folder / "home", folder.path().string() + "-batch-run", { "DISPLAY" }), true));
    ASSERT_EQ(batch.exitCode, 0) << batch.standardError;
    EXPECT_TRUE(rawCopyHolds(green)) << "the batch run left the window's raw copy alone";

    std::optional<Capture> capture;
    std::optional<juce::Rectangle<int>> panel;
    const auto look = [&] { return (capture = captureWindow(window, folder / "window.xwd")).has_value(); };
    ASSERT_TRUE(look());
    const std::pair<int, int> crop = cropButton(*capture);
    ASSERT_TRUE(actUntil([&] { clickAt(window, crop); }, [&] { return look() && (panel = cropPanelIn(*capture)); }))
        << "the crop button opens the crop panel";
    const std::optional<Capture> shown =
        settledCapture(window, [&](const Capture& at) { return (panel = cropPanelIn(at)).has_value(); });
    ASSERT_TRUE(shown && panel);
    const int greens = pixelsLike(*shown, *panel, green), blues = pixelsLike(*shown, *panel, blue);
    EXPECT_GT(greens, panel->getWidth() * panel->getHeight() / 6) << "the crop shows the window's green photo";
    EXPECT_LT(blues, 100) << "the crop shows the batch's blue photo";
    EXPECT_TRUE(pressUntil(
        window, "Escape", [&] { return look() && !cropPanelIn(*capture); }, std::chrono::seconds(5)));
    stop(program.pid);
}

// A second window of the user, with a runtime folder of its own, shares the settings folder and
// writes its photo's raw copy over the first window's. The first window's crop then refuses that
// copy with a message, and its canvas keeps its own photo.
TEST_F(RawCopyWindowTest, ACopyASecondWindowWroteOverIsRefusedWithAMessageAndTheCanvasKeepsItsPhoto)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const ShownProgram program = startOnGreen();
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png with its raw copy written";
    const std::string& window = program.window;
    const std::optional<Capture> before = settledCapture(window, [](const Capture&) { return true; });
    ASSERT_TRUE(before);

    writePhoto("blue.png", 600, 400, blue);
    const std::filesystem::path otherRuntime = folder / "other-run";
    std::filesystem::create_directories(otherRuntime);
    ::chmod(otherRuntime.c_str(), 0700);
    const StartedProgram second =
        startChild(ZP_PROGRAM, { "blue.png" },
                   environmentWithout({ "HOME", "XDG_*" }, { "HOME=" + (folder / "home").string(),
                                                             "XDG_RUNTIME_DIR=" + otherRuntime.string() }),
                   false, folder.path());
    ASSERT_GT(second.pid, 0);
    started.push_back(second.pid);
    ASSERT_FALSE(shownWithin("blue.png").empty()) << "a second window shows blue.png";
    ASSERT_TRUE(waitUntil([&] { return rawCopyHolds(blue); })) << "the second window wrote its photo's raw copy";
    stop(second.pid);
    ASSERT_TRUE(goneWithin("blue.png"));

    std::optional<Capture> capture;
    const auto look = [&] { return (capture = captureWindow(window, folder / "window.xwd")).has_value(); };
    // The crop answers either way: a message over the top of the window, or the crop panel.
    const auto answered = [&]
    {
        return look() &&
               (differingPixels(*before, *capture, alertArea(*capture), 16) > 600 * 199 / 3 || cropPanelIn(*capture));
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, cropButton(*before)); }, answered));
    const std::optional<Capture> told =
        settledCapture(window, [&](const Capture& at) { return differingPixels(*before, at, alertArea(at), 16) > 0; });
    ASSERT_TRUE(told);
    ASSERT_FALSE(cropPanelIn(*told)) << "the crop panel shows the other window's photo";
    EXPECT_GT(differingPixels(*before, *told, alertArea(*told), 16), 600 * 199 / 3) << "a message says why";

    ASSERT_TRUE(actUntil([&] { clickAt(window, alertOk(*told)); },
                         [&] { return look() && differingPixels(*before, *capture, alertArea(*capture), 16) == 0; }))
        << "OK closes the message";
    const std::optional<Capture> after = settledCapture(window, [](const Capture&) { return true; });
    ASSERT_TRUE(after);
    EXPECT_LT(differingPixels(*before, *after, canvasIn(*after), 16),
              canvasIn(*after).getWidth() * canvasIn(*after).getHeight() / 100)
        << "the canvas shows the window's own photo as before";
    EXPECT_TRUE(rawCopyHolds(blue)) << "the window wrote nothing over the other's copy";
    stop(program.pid);
}
