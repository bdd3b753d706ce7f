#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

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
    // Elsewhere both stay as they are. The area is the room the window itself
    // has: a frame the window manager draws around it is taken off first.
    juce::Point<int> minimumSize(juce::Rectangle<int> usableArea);
    juce::Point<int> fittedSize(juce::Point<int> windowSize, juce::Rectangle<int> usableArea);

    // A window manager's frame as far as it is plausible on displays with these
    // usable areas: one with a side that is negative, or more than an eighth of
    // the smallest area in its direction (a damaged settings file), is taken as
    // no frame. Without areas the frame is left as it is.
    juce::BorderSize<int> plausibleFrame(juce::BorderSize<int> frame,
                                         const std::vector<juce::Rectangle<int>>& usableAreas);

    // The usable area of the display a window at `bounds` with `frame` around
    // it belongs to: the one it overlaps most, the nearest one when it overlaps
    // none. There must be at least one area.
    juce::Rectangle<int> usableAreaFor(juce::Rectangle<int> bounds, juce::BorderSize<int> frame,
                                       const std::vector<juce::Rectangle<int>>& usableAreas);

    // Where a window stored at `bounds` (its own area, without the `frame` the
    // window manager draws around it) comes back on displays with these usable
    // areas. The stored numbers are the user's file, so they are made sane
    // first: the frame as plausibleFrame leaves it, a width or height no larger
    // than the largest window, a corner no more than farOff from the origin, so
    // that nothing after overflows. A size below the smallest window's
    // (minimumSize) is then raised to it, as the window's limits would. A place
    // whose framed window then lies wholly on the usable areas stays as it is.
    // Any other goes to the display usableAreaFor gives: moved onto that
    // display's usable area, and shrunk only where it is larger.
    constexpr int farOff = 1 << 24;
    juce::Rectangle<int> fittedPlace(juce::Rectangle<int> bounds, juce::BorderSize<int> frame,
                                     const std::vector<juce::Rectangle<int>>& usableAreas);
} // namespace MainWindowSize
