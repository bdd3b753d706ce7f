/*
 * Turns a pointer release on the canvas into an image point and passes it to the callback,
 * provided both a callback and a document are present.
 */
#include "SxClickTool.h"

#include "ToolDocument.h"

SxClickTool::SxClickTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxClickToolCallback* clickCallback)
    : SxTool(toolName, normal, over, down), callback(clickCallback)
{
}

juce::Point<float> SxClickTool::releasePoint(const ToolDocument& document, juce::Point<float> viewPoint)
{
    // With offset 20 and zoom 2, a view x of 120 becomes (120 - 20) / 2 = 50.
    const float zoom = document.getZoom();
    return { (viewPoint.x - document.getOffsetX()) / zoom, (viewPoint.y - document.getOffsetY()) / zoom };
}

void SxClickTool::documentMouseUp(const PointerEvent& event)
{
    if (callback != nullptr && getDocument() != nullptr)
        callback->clicked(this, releasePoint(*getDocument(), event.position), event.modifiers.isShiftDown());
}
