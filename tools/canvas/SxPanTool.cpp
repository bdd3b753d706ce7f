/*
 * Turns pointer gestures into pans and zooms of the document's view. A press records the starting
 * point and pinch distance, each drag applies the change since the last step, and the release may
 * fit or zoom the view before it clears that state.
 */
#include "SxPanTool.h"

#include "ToolDocument.h"

SxPanTool::SxPanTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down)
    : SxTool(toolName, normal, over, down)
{
    getToolButton().setTooltip("Use this to move the image within the app.");
}

// The tighter side decides: a 1000 x 800 view and a 2000 x 1000 image give min(0.425, 0.68) =
// 0.425. The image size must not be zero.
float SxPanTool::fittedZoom() const
{
    const juce::Point<float> view = getDocument()->getViewSize();
    const juce::Point<float> image = getDocument()->getImageSize();
    return juce::jmin(view.x * fitMargin / image.x, view.y * fitMargin / image.y);
}

void SxPanTool::documentMouseDown(const PointerEvent& event)
{
    // With three or more pointers this stays zero, so drags do nothing.
    lastPoint = {};
    const std::vector<PointerEvent> pointers = getDocument()->getActivePointers();
    if (pointers.size() == 2)
    {
        lastPoint = midpointOf(pointers[0], pointers[1]);
        pinchDistance = distanceBetween(pixelOf(pointers[0].pressPosition), pixelOf(pointers[1].pressPosition));
    }
    else if (pointers.size() == 1)
    {
        lastPoint = pixelOf(event.position);
    }
}

void SxPanTool::documentMouseDrag(const PointerEvent& event)
{
    if (lastPoint.x == 0 || lastPoint.y == 0)
        return;
    ToolDocument& document = *getDocument();
    const std::vector<PointerEvent> pointers = document.getActivePointers();
    const juce::Point<int> position = pixelOf(event.position);
    if (pointers.size() == 1)
    {
        const float moved = distanceBetween(pixelOf(event.pressPosition), position);
        // The distance is truncated, so 8.9 pixels still wait. lastPoint stays at the press
        // meanwhile, and the first pan catches up.
        if (!panning && static_cast<int>(moved) <= startThreshold)
            return;
        panning = true;
        juce::Point<float> delta = (position - lastPoint).toFloat();
        document.panBy(delta);
        lastPoint = position;
        return;
    }
    // Pointer 0 alone drives the pinch, as both positions come from the document.
    if (pointers.size() != 2 || event.pointerIndex != 0)
        return;
    const float distance = distanceBetween(pixelOf(pointers[0].position), pixelOf(pointers[1].position));
    if (const std::optional<float> zoom = pinchZoom(distance, pinchDistance, document.getZoom(), minPinchZoom))
        document.setZoom(*zoom, false);
    pinchDistance = distance;
    const juce::Point<int> midpoint = midpointOf(pointers[0], pointers[1]);
    juce::Point<float> delta = (midpoint - lastPoint).toFloat();
    document.panBy(delta);
    lastPoint = midpoint;
}

void SxPanTool::documentMouseUp(const PointerEvent& event)
{
    ToolDocument& document = *getDocument();
    const float fit = fittedZoom();
    const float zoom = document.getZoom();
    if (event.clickCount >= 2)
    {
        // With a fit of 0.5, zoom 0.55 goes to 1.0, while 0.7 returns to the fit.
        if (zoom >= fit + fitTolerance || zoom <= fit - fitTolerance)
            document.fitToView(true);
        else
            document.zoomAroundPoint(2.0f * fit, event.position, true);
    }
    else if (lastPoint.x != 0 && lastPoint.y != 0 && document.getActivePointers().size() == 1 && zoom <= fit)
    {
        document.fitToView(true);
    }
    // Cleared last because the test above reads lastPoint. A pointer still down then does nothing
    // until a new press.
    pinchDistance = 0.0f;
    panning = false;
    lastPoint = {};
}
