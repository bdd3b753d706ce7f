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

    // On a screen whose usable area is smaller than the smallest window (a
    // netbook's 1024 x 600), the window fits that area in that direction: its
    // smallest size, and its first size, are no larger than the area there.
    // Elsewhere both stay as they are.
    juce::Point<int> minimumSize(juce::Rectangle<int> usableArea);
    juce::Point<int> fittedSize(juce::Point<int> windowSize, juce::Rectangle<int> usableArea);
} // namespace MainWindowSize
