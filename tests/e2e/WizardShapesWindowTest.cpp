// The Auto Generate wizard's shapes as a user lays them out with the pointer and the keys: each
// change shows on the cut preview at once, before Apply.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace testing_support;

namespace
{
    // The mean brightness, 0..255, of a box of the capture.
    double brightness(const Capture& capture, juce::Rectangle<int> box)
    {
        double sum = 0.0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                sum += capture.at(x, y).getBrightness() * 255.0;
        return sum / (box.getWidth() * box.getHeight());
    }

    class WizardShapesTest : public ProgramWindowTest
    {
    protected:
        // The wizard's "Apply" is a run of (79, 195, 212); its panel's controls stand where the
        // panel places them, from the origin Apply gives: the cut-out and conform lists' buttons
        // at (102, 153) and (102, 218), 24 square, the invert button at (151, 278), 24 square.
        struct Wizard
        {
            int left = 0, top = 0;

            std::pair<int, int> styleList() const { return { left + 205, top + 59 }; }
            std::pair<int, int> firstStyle() const { return { left + 67, top + 52 }; }
            std::pair<int, int> cutoutList() const { return { left + 114, top + 165 }; }
            std::pair<int, int> conformList() const { return { left + 114, top + 230 }; }
            std::pair<int, int> invertButton() const { return { left + 163, top + 290 }; }
            std::pair<int, int> applyButton() const { return { left + 125, top + 345 }; }
        };

        // The look of a list's button: the 20 x 20 pixels around `button`.
        static std::vector<juce::Colour> buttonLook(const Capture& capture, std::pair<int, int> button)
        {
            std::vector<juce::Colour> pixels;
            const auto [x, y] = button;
            for (int dy = -10; dy < 10; ++dy)
                for (int dx = -10; dx < 10; ++dx)
                    pixels.push_back(capture.at(x + dx, y + dy));
            return pixels;
        }

        // Two looks of a button are alike when few of its pixels differ by more than a little:
        // the button may be drawn a pixel apart in a new wizard.
        static bool alike(const std::vector<juce::Colour>& a, const std::vector<juce::Colour>& b)
        {
            int far = 0;
            for (size_t i = 0; i < a.size(); ++i)
                far += std::abs(a[i].getRed() - b[i].getRed()) + std::abs(a[i].getGreen() - b[i].getGreen()) +
                                   std::abs(a[i].getBlue() - b[i].getBlue()) >
                               60
                           ? 1
                           : 0;
            return far * 10 < static_cast<int>(a.size());
        }

        static std::optional<juce::Point<int>> applyRun(const Capture& capture)
        {
            return runOf(capture, juce::Colour(79, 195, 212), 120, 300);
        }

        std::optional<Capture> shown() { return captureWindow(program.window, folder / "window.xwd"); }

        bool wizardShown()
        {
            const std::optional<Capture> capture = shown();
            return capture && applyRun(*capture).has_value();
        }

        // The green photo's program with the wizard slid in and at rest.
        void startWithTheWizard()
        {
            std::optional<Capture> started;
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, started));
            ASSERT_NO_FATAL_FAILURE(openWizard());
        }

        // Auto Generate, until the wizard has slid in and come to rest.
        void openWizard()
        {
            const std::optional<Capture> started = shown();
            ASSERT_TRUE(started);
            const std::pair<int, int> autoGenerate { started->width - 131, 249 };
            ASSERT_TRUE(actUntil([&] { clickAt(program.window, autoGenerate); }, [&] { return wizardShown(); }))
                << "Auto Generate opens the wizard";
            std::optional<juce::Point<int>> apply;
            const std::optional<Capture> settled =
                settledCapture(program.window, [&](const Capture& capture) { return (apply = applyRun(capture)).has_value(); });
            ASSERT_TRUE(settled) << "the wizard comes to rest";
            wizard = { apply->x - 125, apply->y - 335 };
            before = settled;
        }

        // Where a shape list that has opened over the column shows its `cell`-th entry (0 based):
        // three a row, 80 pixels apart, the first at (48, 73) below the tool row's top.
        std::pair<int, int> shapeEntry(int cell) const
        {
            return { wizard.left + 48 + 80 * (cell % 3), 24 + 33 + 73 + 80 * (cell / 3) };
        }

        // Opens the list under `listButton` and chooses the entry at `entry` once the list is at
        // rest: the list closes after a choice.
        bool chooseFromList(std::pair<int, int> listButton, std::pair<int, int> entry)
        {
            const bool listOpen =
                actUntil([&] { clickAt(program.window, listButton); }, [&] { return !wizardShown(); });
            if (!listOpen || !settledCapture(program.window))
                return false;
            return actUntil([&] { clickAt(program.window, entry); }, [&] { return wizardShown(); });
        }

        // The canvas left of the wizard, below the tool row and above the presets.
        static juce::Rectangle<int> canvas(const Capture& capture)
        {
            return { 0, 24 + 33 + 30, capture.width - 256, capture.height - 140 - (24 + 33 + 30) };
        }

        // The cut preview draws cut-out shapes in red at 70 % over the washed-out photo or the
        // black between its pieces.
        static bool isRed(juce::Colour pixel)
        {
            return pixel.getRed() > 150 && pixel.getGreen() * 2 < pixel.getRed() && pixel.getBlue() * 2 < pixel.getRed();
        }

        // The red pixels of the canvas: how many, and the box they fill.
        struct RedArea
        {
            int count = 0;
            juce::Rectangle<int> box;
            juce::Point<int> middle;
        };
        static RedArea redOf(const Capture& capture)
        {
            RedArea red;
            int64_t sumX = 0, sumY = 0;
            const juce::Rectangle<int> area = canvas(capture);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (isRed(capture.at(x, y)))
                    {
                        ++red.count;
                        sumX += x;
                        sumY += y;
                        red.box = red.box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                                    : red.box.getUnion(juce::Rectangle<int>(x, y, 1, 1));
                    }
            if (red.count > 0)
                red.middle = { static_cast<int>(sumX / red.count), static_cast<int>(sumY / red.count) };
            return red;
        }

        // The red pixel nearest the red area's middle with only red in the 7 x 7 pixels around
        // it: away from the layout tool's handles and the lines between pieces; none if none is.
        static std::optional<juce::Point<int>> deepInRed(const Capture& capture, const RedArea& red)
        {
            const auto redAround = [&](int x, int y)
            {
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (!isRed(capture.at(x + dx, y + dy)))
                            return false;
                return true;
            };
            std::optional<juce::Point<int>> deep;
            for (int y = red.box.getY() + 3; y < red.box.getBottom() - 3; ++y)
                for (int x = red.box.getX() + 3; x < red.box.getRight() - 3; ++x)
                {
                    const juce::Point<int> point(x, y);
                    if ((!deep || red.middle.getDistanceSquaredFrom(point) < red.middle.getDistanceSquaredFrom(*deep)) &&
                        redAround(x, y))
                        deep = point;
                }
            return deep;
        }

        // Waits until the window shows what `wanted` asks for and has come to rest, the program
        // reporting itself quiet between two like captures: on a busy machine the preview's render
        // can stall between two looks with the shape drawn in part; that capture.
        std::optional<Capture> shownWhen(const std::function<bool(const Capture&)>& wanted)
        {
            return captureAtRest([&] { return shown(); }, wanted);
        }

        ShownProgram program;
        Wizard wizard;
        std::optional<Capture> before;
    };

} // namespace

// A cut-out disc chosen from its list shows in red on the preview; Invert turns it inside out;
// a conform disc from its list darkens the picture's corners; Delete with the layout tool takes
// the conform shape away, and a click on the cut-out and Delete take it away too. Each step
// shows before Apply, as soon as the window has drawn it.
TEST_F(WizardShapesTest, EveryShapeChangeShowsOnTheCutPreviewBeforeApply)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheWizard());
    // A new photo's jigsaw takes a sheet at random; the first one cuts the whole picture.
    ASSERT_TRUE(chooseFromList(wizard.styleList(), wizard.firstStyle())) << "the style list takes a choice";
    before = shownWhen([&](const Capture& capture) { return brightness(capture, { 90, 110, 30, 30 }) > 150.0; });
    ASSERT_TRUE(before) << "the first sheet's preview shows the washed-out photo in the corner";
    ASSERT_EQ(redOf(*before).count, 0) << "the cut preview holds no red before a shape is chosen";

    constexpr int disc = 2;
    ASSERT_TRUE(chooseFromList(wizard.cutoutList(), shapeEntry(disc))) << "the cut-out list takes a choice";
    RedArea cutout;
    const std::optional<Capture> withCutout =
        shownWhen([&](const Capture& capture) { return (cutout = redOf(capture)).count > 2000; });
    ASSERT_TRUE(withCutout) << "the chosen cut-out disc shows in red; red pixels: " << cutout.count;
    // The point judged lies well inside the disc: the disc may be placed where the picture's edge
    // cuts it, and the middle of its red pixels then falls on or beside the layout tool's centre
    // handle.
    const std::optional<juce::Point<int>> deep = deepInRed(*withCutout, cutout);
    ASSERT_TRUE(deep) << "the disc is red all through, not only at its edge";
    const juce::Point<int> middle = *deep;

    clickAt(program.window, wizard.invertButton());
    RedArea inverted;
    const std::optional<Capture> invertedShown = shownWhen(
        [&](const Capture& capture)
        {
            inverted = redOf(capture);
            return inverted.count > 200 && !isRed(capture.at(middle.x, middle.y));
        });
    EXPECT_TRUE(invertedShown) << "Invert leaves the disc's middle clear and its surround red; red pixels: "
                               << inverted.count;

    // The conform disc is fitted to the picture's middle: outside it, the corner farthest from
    // the cut-out goes dark.
    const juce::Rectangle<int> area = canvas(*withCutout);
    const std::array<juce::Rectangle<int>, 4> corners {
        juce::Rectangle<int>(90, 110, 30, 30), juce::Rectangle<int>(area.getRight() - 120 - 30, 110, 30, 30),
        juce::Rectangle<int>(90, area.getBottom() - 60, 30, 30),
        juce::Rectangle<int>(area.getRight() - 120 - 30, area.getBottom() - 60, 30, 30)
    };
    const juce::Rectangle<int> corner = *std::max_element(
        corners.begin(), corners.end(),
        [&](const auto& a, const auto& b)
        { return a.getCentre().getDistanceFrom(middle) < b.getCentre().getDistanceFrom(middle); });
    ASSERT_GT(brightness(*withCutout, corner), 150.0) << "the washed-out photo shows in the corner at first";

    ASSERT_TRUE(chooseFromList(wizard.conformList(), shapeEntry(disc))) << "the conform list takes a choice";
    EXPECT_TRUE(shownWhen([&](const Capture& capture) { return brightness(capture, corner) < 80.0; }))
        << "the conform disc darkens the corner";

    // The conform shape is the layout tool's selection now: Delete takes it away.
    EXPECT_TRUE(pressUntil(
        program.window, "Delete",
        [&]
        {
            const std::optional<Capture> capture = shown();
            return capture && brightness(*capture, corner) > 150.0;
        },
        std::chrono::seconds(5)))
        << "Delete takes the conform shape away and the corner shows the photo again";

    // A click on the cut-out selects it, Delete takes it away: no red is left.
    ASSERT_TRUE(shownWhen([&](const Capture& capture) { return redOf(capture).count > 200; }));
    const juce::Point<int> onTheCutout = cutout.box.getTopLeft() + juce::Point<int>(12, 12);
    clickAt(program.window, { onTheCutout.x, onTheCutout.y });
    EXPECT_TRUE(pressUntil(
        program.window, "Delete",
        [&]
        {
            const std::optional<Capture> capture = shown();
            return capture && redOf(*capture).count == 0;
        },
        std::chrono::seconds(5)))
        << "Delete takes the selected cut-out away";
    stop(program.pid);
}

// The conform disc chosen from its list is what the wizard's Conform button shows when the wizard
// opens again, not the empty entry it showed at first.
TEST_F(WizardShapesTest, TheReopenedWizardShowsTheConformShapeInUse)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheWizard());
    const auto conformButton = [&](const Capture& capture) { return buttonLook(capture, wizard.conformList()); };
    const std::vector<juce::Colour> none = conformButton(*before);

    constexpr int disc = 2;
    ASSERT_TRUE(chooseFromList(wizard.conformList(), shapeEntry(disc))) << "the conform list takes a choice";
    const std::optional<Capture> chosen =
        shownWhen([&](const Capture& capture) { return !alike(conformButton(capture), none); });
    ASSERT_TRUE(chosen) << "the Conform button shows the chosen disc";
    const std::vector<juce::Colour> discShown = conformButton(*chosen);

    ASSERT_TRUE(pressUntil(program.window, "Escape", [&] { return !wizardShown(); }, std::chrono::seconds(5)))
        << "Escape closes the wizard";
    ASSERT_NO_FATAL_FAILURE(openWizard());
    EXPECT_TRUE(shownWhen(
        [&](const Capture& capture)
        { return alike(conformButton(capture), discShown) && !alike(conformButton(capture), none); }))
        << "the reopened wizard's Conform button shows the disc";
    stop(program.pid);
}

// The cut-out star chosen from its list and applied is what the wizard's Cutout button shows when
// the wizard opens again, not the look it had before any cut-out.
TEST_F(WizardShapesTest, TheReopenedWizardShowsTheCutoutShapeApplied)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheWizard());
    const auto cutoutButton = [&](const Capture& capture) { return buttonLook(capture, wizard.cutoutList()); };
    const std::vector<juce::Colour> none = cutoutButton(*before);

    constexpr int star = 1;
    ASSERT_TRUE(chooseFromList(wizard.cutoutList(), shapeEntry(star))) << "the cut-out list takes a choice";
    const std::optional<Capture> chosen =
        shownWhen([&](const Capture& capture) { return !alike(cutoutButton(capture), none); });
    ASSERT_TRUE(chosen) << "the Cutout button shows the chosen star";
    const std::vector<juce::Colour> starShown = cutoutButton(*chosen);

    ASSERT_TRUE(actUntil([&] { clickAt(program.window, wizard.applyButton()); }, [&] { return !wizardShown(); }))
        << "Apply closes the wizard";
    ASSERT_NO_FATAL_FAILURE(openWizard());
    EXPECT_TRUE(shownWhen(
        [&](const Capture& capture)
        { return alike(cutoutButton(capture), starShown) && !alike(cutoutButton(capture), none); }))
        << "the reopened wizard's Cutout button shows the star";
    stop(program.pid);
}
