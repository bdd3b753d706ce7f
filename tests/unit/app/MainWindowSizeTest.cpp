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

// A place stored on the screens of an earlier run comes back on the screens there are now: as it
// is where its framed window lies on their usable areas, else moved onto the display it overlaps
// most and shrunk only where that display is smaller.
TEST(MainWindowSize, AStoredPlaceIsBroughtOntoTheScreensMovedFirstAndShrunkOnlyWhereItMust)
{
    using Area = juce::Rectangle<int>;
    const std::vector<Area> fullHd { { 0, 0, 1920, 1080 } }, xga { { 0, 0, 1024, 768 } },
        netbook { { 0, 0, 1024, 600 } }, underAPanel { { 0, 24, 1024, 744 } },
        twoDisplays { { 0, 0, 1920, 1080 }, { 1920, 0, 1280, 1024 } };
    const juce::BorderSize<int> none, titleBar(24, 2, 2, 2);
    struct Case
    {
        const char* what;
        Area stored;
        juce::BorderSize<int> frame;
        std::vector<Area> areas;
        Area place;
    };
    const Case cases[] = {
        { "fits", { 448, 210, 1024, 660 }, none, fullHd, { 448, 210, 1024, 660 } },
        { "fits to the screen's corner", { 896, 420, 1024, 660 }, none, fullHd, { 896, 420, 1024, 660 } },
        { "off the right and the bottom", { 448, 210, 1024, 660 }, none, xga, { 0, 108, 1024, 660 } },
        { "off the left and the top", { -300, -50, 1024, 660 }, none, fullHd, { 0, 0, 1024, 660 } },
        { "over a panel", { 100, 0, 1024, 660 }, none, underAPanel, { 0, 24, 1024, 660 } },
        { "taller than the screen", { 448, 210, 1024, 660 }, none, netbook, { 0, 0, 1024, 600 } },
        { "larger than the screen", { -10, -10, 2000, 1200 }, none, fullHd, { 0, 0, 1920, 1080 } },
        { "below the smallest window", { 1800, 1000, 300, 200 }, none, fullHd, { 896, 420, 1024, 660 } },
        { "on the second display", { 2100, 100, 1024, 660 }, none, twoDisplays, { 2100, 100, 1024, 660 } },
        { "across both displays", { 1500, 100, 1024, 660 }, none, twoDisplays, { 1500, 100, 1024, 660 } },
        { "off the second display", { 2500, 500, 1024, 660 }, none, twoDisplays, { 2176, 364, 1024, 660 } },
        { "on a display that is gone", { 2500, 100, 1024, 660 }, none, fullHd, { 896, 100, 1024, 660 } },
        { "framed, fits", { 2, 24, 1024, 660 }, titleBar, fullHd, { 2, 24, 1024, 660 } },
        { "framed, title bar off the top", { 0, 0, 1024, 660 }, titleBar, fullHd, { 2, 24, 1024, 660 } },
        { "framed, frame off the corner", { 896, 420, 1024, 660 }, titleBar, fullHd, { 894, 418, 1024, 660 } },
        { "framed, on a netbook", { 448, 210, 1024, 660 }, titleBar, netbook, { 2, 24, 1020, 574 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowSize::fittedPlace(c.stored, c.frame, c.areas).toString(), c.place.toString()) << c.what;
}
