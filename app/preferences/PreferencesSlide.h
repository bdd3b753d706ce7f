#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EaseComponentAnimator;
class SxAppHost;

// How the preferences panel comes in: 450 x 235, centred, its top 236 pixels
// above the main component's top edge; then it slides down over 300 ms until
// its top rests 26 pixels above the edge, and it is modal from the start,
// answering clicks elsewhere with the alert sound.
namespace PreferencesSlide
{
    constexpr int width = 450;
    constexpr int height = 235;
    constexpr int startY = -236;
    constexpr int restingY = startY + height - 25;
    constexpr int milliseconds = 300;

    // Adds the panel (owned by the caller) on top of the main component and
    // starts its slide.
    void slideIn(juce::Component& panel, juce::Component& mainComponent, EaseComponentAnimator& animator,
                 SxAppHost& host);
} // namespace PreferencesSlide
