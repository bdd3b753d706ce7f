/*
 * Copies what a tool needs from a JUCE mouse event into a plain value that can be kept after the
 * event has ended.
 */
#include "PointerEvent.h"

PointerEvent PointerEvent::fromMouseEvent(const juce::MouseEvent& event)
{
    PointerEvent pointer;
    pointer.position = event.position;
    pointer.pressPosition = event.mouseDownPosition;
    pointer.modifiers = event.mods;
    pointer.clickCount = event.getNumberOfClicks();
    pointer.pointerIndex = event.source.getIndex();
    pointer.dragged = event.mouseWasDraggedSinceMouseDown();
    return pointer;
}
