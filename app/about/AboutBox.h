#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SxInputCloseComponent;

// The about box: the product icon and two labels on the kit's rounded panel,
// 400 x 266, centred over the canvas area (left of "effectControlComponent",
// above "presetControlComponent"). It owns itself: modal from the moment it is
// made, it ends its modal state through the host and deletes itself when a
// mouse button is released outside it.
namespace AboutBox
{
    // The version the box shows.
    inline const char* const versionText = "1.0.5";

    // Adds the box on top of the main component (the host's) and returns it.
    SxInputCloseComponent* show(juce::Component& mainComponent, const juce::String& productName);
} // namespace AboutBox
