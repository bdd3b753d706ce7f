#pragma once

#include "PointerEvent.h"
#include "SxBounds.h"

#include <vector>

class CanvasTool;

// The canvas as a tool reaches it: its view transform (view point = image
// point * zoom + offset), its zoom and pan operations, the shown image's size,
// the view's size, the pointers held down on it and its repaints and cursor.
// Message thread only.
class ToolDocument
{
public:
    virtual ~ToolDocument() = default;

    virtual float getZoom() const = 0;
    virtual float getOffsetX() const = 0;
    virtual float getOffsetY() const = 0;

    virtual juce::Point<float> imageToView(juce::Point<float> imagePoint) const = 0;
    virtual SxBounds imageToView(const SxBounds& imageBox) const = 0;
    virtual juce::Point<float> viewToImage(juce::Point<float> viewPoint) const = 0;

    // Moves the image by `delta` view pixels, keeping at least 45 pixels of it
    // in view on each axis; an axis stopped by that margin gets its delta set to 0.
    virtual void panBy(juce::Point<float>& delta) = 0;
    // Animated: to the zoom step at or above `zoom`; otherwise exactly `zoom`,
    // keeping the view's centre.
    virtual void setZoom(float zoom, bool animated) = 0;
    virtual void zoomAroundPoint(float zoom, juce::Point<float> viewPoint, bool animated) = 0;
    virtual void fitToView(bool animated) = 0;

    // The shown image's width and height; (0, 0) without one.
    virtual juce::Point<float> getImageSize() const = 0;
    // (0, 0, width - 1, height - 1) of the shown image; all zero without one.
    virtual SxBounds getImageBounds() const = 0;
    // The view's width and height in view pixels.
    virtual juce::Point<float> getViewSize() const = 0;
    // The shown image's longer side / 1024.
    virtual float getDetailScale() const = 0;
    // One entry per pointer held down, in the order they went down.
    virtual std::vector<PointerEvent> getActivePointers() const = 0;

    // The tool that gets the canvas's events, or null.
    virtual CanvasTool* getCurrentTool() const = 0;
    virtual void setCurrentTool(CanvasTool* tool) = 0;

    virtual void repaintView() = 0;
    // Repaints that area of the view (view pixels).
    virtual void repaintViewArea(juce::Rectangle<int> area) = 0;
    // Shows the normal mouse cursor over the view.
    virtual void resetCursor() = 0;
    // Shows `cursor` over the view; a cursor equal to the current one is left in place.
    virtual void setMouseCursor(const juce::MouseCursor& cursor) = 0;
    // Where the mouse is, in view pixels.
    virtual juce::Point<int> getPointerPosition() const = 0;
    // The view itself (what owners draw their overlays against).
    virtual juce::Component& getViewComponent() = 0;
};
