/*
 * Builds a pointer event from its press point and current point; fields not set here keep
 * PointerEvent's own defaults.
 */
#pragma once

#include "PointerEvent.h"

// Pointer events for tool tests.
inline PointerEvent toolPointer(int index, juce::Point<float> press, juce::Point<float> now, int clickCount = 1)
{
    PointerEvent pointer;
    pointer.pointerIndex = index;
    pointer.pressPosition = press;
    pointer.position = now;
    pointer.clickCount = clickCount;
    return pointer;
}
