#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeping the mouse-down that starts a drag away from listeners. A component
// (the slider) calls hideMouseDownFromListeners from its own mouseDown; a mouse
// listener that hears nested children checks isHiddenMouseDown in its
// mouseDown and ignores such a press. The drags and the release of the same
// gesture reach listeners as usual; isInHiddenGesture tells them apart when a
// listener needs to. Message thread only.
namespace sx
{
    // Marks the press being dispatched (event.originalComponent, its mouse
    // source and time) as hidden; it replaces any earlier mark.
    void hideMouseDownFromListeners(const juce::MouseEvent& mouseDown);

    // True for the hidden press itself (called from a listener's mouseDown).
    bool isHiddenMouseDown(const juce::MouseEvent& event);

    // True for any event of the gesture that began with the hidden press.
    bool isInHiddenGesture(const juce::MouseEvent& event);
} // namespace sx
