#include "MainWindowSize.h"

#include <gtest/gtest.h>

TEST(MainWindowSize, TheFirstSizeFollowsTheDesktopWidthWithinItsLimits)
{
    struct Case
    {
        int desktopWidth;
        juce::Point<int> size;
    };
    const Case cases[] = {
        { 1920, { 1024, 601 } }, { 2560, { 1024, 601 } }, { 6400, { 1920, 1248 } }, { 7680, { 1920, 1497 } }
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowSize::initialContentSize(c.desktopWidth), c.size) << c.desktopWidth;
}

// A netbook's screen is smaller than the smallest window: there the window
// fits the usable area; on larger screens the sizes stay as they are.
TEST(MainWindowSize, OnlyAScreenSmallerThanTheSmallestWindowShrinksIt)
{
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Point<int> minimum, fitted;
    };
    const juce::Point<int> window(1024, 625);
    const Case cases[] = {
        { { 0, 0, 1920, 1080 }, { 1024, 660 }, { 1024, 625 } }, { { 0, 0, 1024, 768 }, { 1024, 660 }, { 1024, 625 } },
        { { 0, 0, 1024, 600 }, { 1024, 600 }, { 1024, 600 } },  { { 0, 24, 1024, 576 }, { 1024, 576 }, { 1024, 576 } },
        { { 0, 0, 800, 480 }, { 800, 480 }, { 800, 480 } },     { { 0, 0, 800, 1280 }, { 800, 660 }, { 800, 625 } },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MainWindowSize::minimumSize(c.area), c.minimum) << c.area.toString();
        EXPECT_EQ(MainWindowSize::fittedSize(window, c.area), c.fitted) << c.area.toString();
    }
}
