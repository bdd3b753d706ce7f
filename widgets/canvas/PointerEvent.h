#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One pointer event on the canvas as a tool sees it: positions in the canvas
// view's coordinates, the modifiers and click count of the event, the input
// source it came from and whether the pointer moved far enough since its press
// to count as a drag.
struct PointerEvent
{
    juce::Point<float> position;
    juce::Point<float> pressPosition;
    juce::ModifierKeys modifiers;
    int clickCount = 0;
    int pointerIndex = 0;
    bool dragged = false;

    static PointerEvent fromMouseEvent(const juce::MouseEvent& event);
};
