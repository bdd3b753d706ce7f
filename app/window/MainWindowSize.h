#pragma once

#include <juce_graphics/juce_graphics.h>

// The main window's size rules.
namespace MainWindowSize
{
    // The window never becomes smaller or larger than these.
    constexpr int minimumWidth = 1024;
    constexpr int minimumHeight = 660;
    constexpr int maximumWidth = 15000;
    constexpr int maximumHeight = 15000;

    // The main component's first size, from the width of the union of the
    // displays' user areas: w0 = int(0.3 * width), then w0 limited to 1024 ..
    // 1920 wide and int(0.65 * w0), at least 601, high.
    juce::Point<int> initialContentSize(int desktopWidth);
} // namespace MainWindowSize
