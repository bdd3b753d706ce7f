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
