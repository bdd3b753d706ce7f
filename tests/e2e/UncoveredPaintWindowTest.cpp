// What a tooltip or a menu covered shows again as soon as it moves away or closes, without
// waiting for the next input: no pixel of it stays painted.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class UncoveredPaintTest : public ProgramWindowTest
    {
    protected:
        void startOnGreenPhoto()
        {
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, before));
        }

        std::optional<Capture> shown() { return captureWindow(program.window, folder / "window.xwd"); }

        // Whether `holds` comes true with no further input. The program is at rest first (its
        // report, written from a timer, asks for no input), and is given a few seconds more:
        // what waits for the next input never comes, while a busy machine only paints late.
        template <typename Condition> bool withoutInput(Condition&& holds)
        {
            waitUntilQuiet();
            return waitUntil(std::forward<Condition>(holds), std::chrono::seconds(5));
        }

        // The box of the pixels of `area` that differ from `before`; empty when none do.
        juce::Rectangle<int> changedBox(const Capture& capture, juce::Rectangle<int> area) const
        {
            juce::Rectangle<int> box;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (capture.at(x, y) != before->at(x, y))
                        box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                            : box.getUnion(juce::Rectangle<int>(x, y, 1, 1));
            return box;
        }

        ShownProgram program;
        std::optional<Capture> before;
    };
} // namespace

// The pointer rests on the piece tool's button until its tip shows below it, then moves straight
// to the image tool's button, 39 pixels right: the new tip shows there, and the strip of the old
// tip that the new one does not cover shows the window as it was.
TEST_F(UncoveredPaintTest, ATooltipLeavesNothingBesideTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
    // Below the tool row, where the tips show and nothing else changes.
    const juce::Rectangle<int> belowTheTools(0, 24 + 33 + 31, 600, 150);
    moveOver(program.window, toolButtonCentre(1));
    juce::Rectangle<int> first;
    const std::optional<Capture> firstTip = settledCapture(
        program.window,
        [&](const Capture& capture)
        {
            first = changedBox(capture, belowTheTools);
            return first.getWidth() > 60 && first.getHeight() > 20;
        });
    ASSERT_TRUE(firstTip) << "the piece tool's tip shows";

    moveOver(program.window, toolButtonCentre(2));
    // The new tip reaches further right than the old one.
    const juce::Rectangle<int> beyond(first.getRight(), first.getY(), 40, first.getHeight());
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = shown();
            return now && differingPixels(*firstTip, *now, beyond) > 20;
        },
        std::chrono::seconds(10)))
        << "the image tool's tip shows";
    const juce::Rectangle<int> uncovered = first.withWidth(30);
    std::optional<Capture> after;
    EXPECT_TRUE(withoutInput(
        [&]
        {
            after = shown();
            return after && differingPixels(*before, *after, uncovered, 2) == 0;
        }))
        << "the old tip stays painted beside the new one";
    if (HasFailure() && after)
        keep(*after, "tooltip-left-behind");
    parkPointer();
    stop(program.pid);
}

// Help > About: once the menu has gone, none of its picture stays over the top bar and canvas.
TEST_F(UncoveredPaintTest, AMenuLeavesNothingBehindOnceItHasGone)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
    std::string menu;
    ASSERT_TRUE(actUntil([&] { clickAt(program.window, { 210, 10 }); },
                         [&] { return !(menu = windowNamed("menu")).empty(); }))
        << "Help opens its menu";
    const WindowPlace main = placeOf(program.window), place = placeOf(menu);
    const juce::Rectangle<int> covered(place.x - main.x, place.y - main.y, place.width, place.height);
    const std::optional<Capture> open = settledCapture(program.window);
    ASSERT_TRUE(open);
    // Of the pixels where the menu changed the window, the share that still shows the menu.
    const auto menuShare = [&](const Capture& capture)
    {
        int menuPixels = 0, stale = 0;
        for (int y = covered.getY(); y < covered.getBottom(); ++y)
            for (int x = covered.getX(); x < covered.getRight(); ++x)
                if (open->at(x, y) != before->at(x, y))
                {
                    ++menuPixels;
                    stale += capture.at(x, y) == open->at(x, y) ? 1 : 0;
                }
        return double(stale) / juce::jmax(1, menuPixels);
    };
    ASSERT_GT(differingPixels(*before, *open, covered), covered.getWidth() * covered.getHeight() / 2)
        << "the capture shows the menu";

    // A menu takes an item's click once the item under the pointer is highlighted, and only once
    // it has shown a moment: a click it did not take is made again. The pointer stays where it
    // clicked, as a user's hand rests: no further input arrives.
    const std::pair<int, int> about { covered.getX() + 60, covered.getY() + 14 };
    const std::optional<Capture> unhovered = captureWindow(menu, folder / "menu.xwd");
    ASSERT_TRUE(unhovered);
    moveOver(program.window, about);
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = captureWindow(menu, folder / "menu.xwd");
            return now && now->pixels != unhovered->pixels;
        }))
        << "the item under the pointer is highlighted";
    ASSERT_TRUE(actUntil([] { outputOf("xdotool click 1"); }, [] { return windowNamed("menu").empty(); },
                         std::chrono::seconds(2)))
        << "About closes the menu";
    std::optional<Capture> after;
    EXPECT_TRUE(withoutInput(
        [&]
        {
            after = shown();
            return after && menuShare(*after) < 0.05;
        }))
        << "the menu's picture stays: " << (after ? menuShare(*after) : -1.0);
    if (HasFailure() && after)
        keep(*after, "menu-left-behind");
    parkPointer();
    stop(program.pid);
}
