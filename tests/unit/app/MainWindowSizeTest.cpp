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
        // A damaged settings file: a frame no window manager draws is no frame, sizes beyond the
        // largest window are limited to it, a place far off every display comes onto one.
        { "a frame taller than the screen", { 448, 210, 1024, 660 }, { 5000, 0, 0, 0 }, fullHd, { 448, 210, 1024, 660 } },
        { "a frame wider than the screen", { 448, 210, 1024, 660 }, { 0, 0, 0, 3000 }, fullHd, { 448, 210, 1024, 660 } },
        { "a frame over an eighth of the smallest display", { 448, 400, 1024, 660 }, { 0, 0, 200, 0 }, twoDisplays,
          { 448, 400, 1024, 660 } },
        { "a thick frame within an eighth", { 448, 400, 1024, 660 }, { 0, 0, 100, 0 }, twoDisplays,
          { 448, 320, 1024, 660 } },
        { "a negative frame", { 448, 210, 1024, 660 }, { -40, 2, 2, 2 }, fullHd, { 448, 210, 1024, 660 } },
        { "a frame near the integer limit", { 448, 210, 1024, 660 }, { 2147483000, 2147483000, 2147483000, 2147483000 },
          fullHd, { 448, 210, 1024, 660 } },
        { "sizes near the integer limit", { 2147483000, 2147483000, 2147483000, 2147483000 }, none, fullHd,
          { 0, 0, 1920, 1080 } },
        { "far off to the top left", { -2147483000, -2147483000, 1024, 660 }, none, fullHd, { 0, 0, 1024, 660 } },
        { "far off to the right, framed", { 2147483000, 210, 1024, 660 }, titleBar, twoDisplays,
          { 2174, 210, 1024, 660 } },
        { "larger than the largest window", { 0, 0, 20000, 20000 }, none, { { 0, 0, 16000, 16000 } },
          { 0, 0, 15000, 15000 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowSize::fittedPlace(c.stored, c.frame, c.areas).toString(), c.place.toString()) << c.what;
}

// The window's limits come from the display its place brings it to: a stored place on a second
// display shorter than the smallest window gets that display's height, not the first's.
TEST(MainWindowSize, ThePlaceDecidesWhichDisplaysRoomLimitsTheWindow)
{
    using Area = juce::Rectangle<int>;
    const Area wide { 0, 0, 1920, 1080 }, low { 1920, 0, 1280, 600 };
    const std::vector<Area> areas { wide, low };
    const juce::BorderSize<int> none;
    struct Case
    {
        const char* what;
        Area place;
        Area display;
        juce::Point<int> minimum;
    };
    const Case cases[] = {
        { "on the first", { 448, 210, 1024, 660 }, wide, { 1024, 660 } },
        { "on the second", { 2100, 0, 1024, 600 }, low, { 1024, 600 } },
        { "mostly on the second", { 1800, 0, 1024, 600 }, low, { 1024, 600 } },
        { "off both, nearer the second", { 3500, 700, 1024, 600 }, low, { 1024, 600 } },
    };
    for (const Case& c : cases)
    {
        const Area display = MainWindowSize::usableAreaFor(c.place, none, areas);
        EXPECT_EQ(display, c.display) << c.what;
        EXPECT_EQ(MainWindowSize::minimumSize(display), c.minimum) << c.what;
    }
    EXPECT_EQ(MainWindowSize::fittedPlace({ 2100, 0, 1024, 660 }, none, areas), Area(2100, 0, 1024, 600));
}
