// The busy box of a preview render as the user sees it: an undo after a slider change renders
// behind the "Rendering..." box, painted over the middle of the canvas, and the box goes with
// the render.
#include "ProgramWindowRig.h"
#include "XDriver.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class BusyBoxWindowTest : public ProgramWindowTest
    {
    protected:
        // Where the 236 x 169 busy box stands when it is centred on the canvas.
        static juce::Rectangle<int> boxOnTheCanvas(const Capture& capture)
        {
            const juce::Rectangle<int> canvas = canvasIn(capture);
            return { canvas.getX() + canvas.getWidth() / 2 - 118, canvas.getY() + canvas.getHeight() / 2 - 84, 236,
                     169 };
        }

        // The Bevel slider's track in the Adjust column, found from the "Auto Generate" button
        // above it, whose fill's first row is a run of (78, 197, 214): the track's two rows lie
        // 342 px below that row, from 33 px left of its middle to 74 px right of it. None when
        // the button does not show or no grey track lies there.
        static std::optional<juce::Rectangle<int>> bevelTrack(const Capture& capture)
        {
            const std::optional<juce::Point<int>> button = runOf(capture, juce::Colour(78, 197, 214), 150, 300);
            if (!button)
                return std::nullopt;
            const juce::Rectangle<int> track(button->x - 33, button->y + 342, 108, 2);
            if (track.getBottom() >= capture.height)
                return std::nullopt;
            int grey = 0;
            for (int x = track.getX(); x < track.getRight(); ++x)
            {
                const juce::Colour pixel = capture.at(x, track.getY());
                grey += pixel.getRed() > 120 && pixel.getRed() < 190 && std::abs(pixel.getRed() - pixel.getBlue()) < 12
                            ? 1
                            : 0;
            }
            return grey > 40 ? std::optional<juce::Rectangle<int>>(track) : std::nullopt;
        }

        // Whether `during` shows the busy box over the middle of the canvas where `under` shows
        // the picture: the canvas pixels that changed fill the centred box's place and lie
        // nowhere else, and its title line holds light text centred on the canvas.
        static testing::AssertionResult showsTheBoxOnTheCanvas(const Capture& under, const Capture& during)
        {
            const juce::Rectangle<int> canvas = canvasIn(during), expected = boxOnTheCanvas(during);
            juce::Rectangle<int> changed;
            // Not the canvas's last row and column, which lie under the browser and the column.
            for (int y = canvas.getY(); y < canvas.getBottom() - 1; ++y)
                for (int x = canvas.getX(); x < canvas.getRight() - 1; ++x)
                {
                    const juce::Colour p = under.at(x, y), q = during.at(x, y);
                    if (std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                            std::abs(p.getBlue() - q.getBlue()) >
                        30)
                        changed = changed.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                                    : changed.getUnion(juce::Rectangle<int>(x, y, 1, 1));
                }
            evidence.compared(under, during, expected);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
            if (!near(changed.getX(), expected.getX()) || !near(changed.getY(), expected.getY()) ||
                !near(changed.getRight(), expected.getRight()) || !near(changed.getBottom(), expected.getBottom()))
                return testing::AssertionFailure() << "the canvas changed in " << changed.toString()
                                                   << ", not in the box centred on it at " << expected.toString();
            // The title's line, 23 px high about 80 % of the box's height.
            const int titleMiddle = expected.getY() + 135;
            int light = 0, left = expected.getRight(), right = expected.getX();
            for (int y = titleMiddle - 11; y < titleMiddle + 12; ++y)
                for (int x = expected.getX(); x < expected.getRight(); ++x)
                {
                    const juce::Colour pixel = during.at(x, y);
                    if (pixel.getRed() > 200 && pixel.getGreen() > 200 && pixel.getBlue() > 200)
                    {
                        ++light;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            // The glyphs' light pixels lie a few pixels left of the text's centre: its last dot is faint.
            if (light < 30 || std::abs((left + right) / 2 - expected.getCentreX()) > 12)
                return testing::AssertionFailure() << "no title centred in the box: " << light
                                                   << " light pixels from x " << left << " to " << right;
            return testing::AssertionSuccess();
        }

        // The window as it is at this moment, read fast enough to catch the box of a short render.
        std::optional<Capture> shown() { return grabWindow(program.window); }

        // Whether the window shows a canvas nearer `near`'s than `far`'s: fewer of its pixels
        // differ. Whatever a tool draws over both pictures counts alike for each.
        bool showsNearer(const Capture& near, const Capture& far)
        {
            const std::optional<Capture> now = shown();
            return now && nearer(*now, near, far);
        }
        static bool nearer(const Capture& capture, const Capture& near, const Capture& far)
        {
            const juce::Rectangle<int> canvas = canvasIn(capture);
            return differingPixels(near, capture, canvas, 16) < differingPixels(far, capture, canvas, 16);
        }

        ShownProgram program;
    };
} // namespace

// The Bevel slider dragged to its left end with the real pointer, then Ctrl+Z: while the undo's
// render runs the window shows the box over the canvas's centre; once the render has ended the
// canvas shows the picture from before the drag, without the box. A render that ends before a
// capture could see it tells nothing: the change is then made again with Ctrl+Shift+Z and
// undone once more, until a capture comes while the box shows.
TEST_F(BusyBoxWindowTest, CtrlZAfterASliderChangeRendersBehindTheRenderingBoxOverTheCanvasCentre)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    program = startOnTheSamplePhoto(1280, 800);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;
    // The hand tool paints nothing over the picture.
    ASSERT_TRUE(chooseHandTool(window));
    std::optional<juce::Rectangle<int>> track;
    const std::optional<Capture> before =
        settledCapture(window, [&](const Capture& capture) { return (track = bevelTrack(capture)).has_value(); });
    ASSERT_TRUE(before) << "the Adjust column shows the Bevel slider";

    // The pointer leaves the slider, whose tooltip would otherwise come and go over the canvas.
    const auto drag = [&]
    {
        driver.drag(std::stoul(window), { track->getCentreX(), track->getY() }, { track->getX(), track->getY() });
        parkPointer();
    };
    const auto canvasChanged = [&]
    {
        const std::optional<Capture> now = shown();
        return now && differingPixels(*before, *now, canvasIn(*now), 16) > 500;
    };
    ASSERT_TRUE(actUntil(drag, canvasChanged)) << "the drag changes the picture";
    const std::optional<Capture> changed = settledChangeFrom(window, *before);
    ASSERT_TRUE(changed) << "the picture comes to rest after the drag";

    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt)
    {
        ASSERT_TRUE(pressUntil(
            window, "ctrl+shift+z", [&] { return showsNearer(*changed, *before); }, std::chrono::seconds(10)))
            << "the drag's picture shows";
        ASSERT_TRUE(waitUntilQuiet());
        outputOf("xdotool windowfocus --sync " + window);
        driver.type("z", true);
        // Captures one after the other, without a pause: the box may show for a tenth of a second.
        const auto limit = std::chrono::steady_clock::now() + startLimit;
        bool undone = false;
        while (!caught && !undone && std::chrono::steady_clock::now() < limit)
        {
            // Quiet before the capture, the program has ended the undo once the capture shows its picture.
            const bool quiet = programState().quiet();
            if (const std::optional<Capture> during = shown())
            {
                caught = static_cast<bool>(showsTheBoxOnTheCanvas(*changed, *during));
                undone = quiet && nearer(*during, *before, *changed);
            }
        }
        ASSERT_TRUE(caught || undone) << "Ctrl+Z brings back the picture from before the drag";
    }
    ASSERT_TRUE(caught) << "no capture showed the busy box over the canvas's centre while the undo's render ran";
    const auto undoneWithoutTheBox = [&]
    {
        const std::optional<Capture> now = shown();
        return now && freshState().quiet() && nearer(*now, *before, *changed) &&
               differingPixels(*before, *now, boxOnTheCanvas(*now), 16) < 2000;
    };
    EXPECT_TRUE(waitUntil(undoneWithoutTheBox)) << "the box goes with the render and the undone picture shows";
    stop(program.pid);
}
