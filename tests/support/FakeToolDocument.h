/*
 * Keeps the view's zoom and offset in public fields that a test may set and a tool changes through
 * the calls. The coordinate conversions read these fields each time, so a pan or zoom shows in the
 * very next conversion. Requests are also appended to lists or counted, which lets a test check
 * what the tool asked for apart from the resulting state.
 */
#pragma once

#include "CanvasTool.h"
#include "ToolDocument.h"

#include <vector>

// A canvas for tool tests: plain view transform, settable pointers and sizes,
// and a record of every zoom, pan, repaint and cursor request; the pointer
// position is settable. panBy and
// setZoom apply their values without the real canvas's margins and steps.
class FakeToolDocument : public ToolDocument
{
public:
    struct ZoomRequest
    {
        float zoom;
        bool animated;
        juce::Point<float> around; // (0, 0) for setZoom
    };

    float getZoom() const override { return zoom; }
    float getOffsetX() const override { return offset.x; }
    float getOffsetY() const override { return offset.y; }
    // Scales first, then shifts: with zoom 2 and offset (10, 5), image point (100, 50) lands at
    // (210, 105).
    juce::Point<float> imageToView(juce::Point<float> p) const override { return p * zoom + offset; }
    SxBounds imageToView(const SxBounds& box) const override
    {
        return { box.left * zoom + offset.x, box.top * zoom + offset.y, box.right * zoom + offset.x,
                 box.bottom * zoom + offset.y };
    }
    // Undoes imageToView by shifting first, so (210, 105) gives (100, 50) again; the zoom must not
    // be 0.
    juce::Point<float> viewToImage(juce::Point<float> p) const override { return (p - offset) / zoom; }

    void panBy(juce::Point<float>& delta) override
    {
        pans.push_back(delta);
        // The caller's delta is left as it came, as the whole pan is applied.
        offset += delta;
    }
    void setZoom(float newZoom, bool animated) override
    {
        zooms.push_back({ newZoom, animated, {} });
        zoom = newZoom;
    }
    void zoomAroundPoint(float newZoom, juce::Point<float> viewPoint, bool animated) override
    {
        // Only the zoom is applied; the offset stays, and the point is kept in the record alone.
        zooms.push_back({ newZoom, animated, viewPoint });
        zoom = newZoom;
    }
    // Recorded only: zoom and offset keep their values.
    void fitToView(bool animated) override { fits.push_back(animated); }

    juce::Point<float> getImageSize() const override { return imageSize; }
    SxBounds getImageBounds() const override
    {
        // Right and bottom are the last pixel's coordinates, so a 400 x 300 image gives (0, 0,
        // 399, 299); a width of 0 gives the zero box.
        return imageSize.x > 0.0f ? SxBounds(0.0f, 0.0f, imageSize.x - 1.0f, imageSize.y - 1.0f) : SxBounds(0, 0, 0, 0);
    }
    juce::Point<float> getViewSize() const override { return viewSize; }
    // The longer side decides: 400 x 300 gives 400 / 1024, about 0.39.
    float getDetailScale() const override { return juce::jmax(imageSize.x, imageSize.y) / 1024.0f; }
    std::vector<PointerEvent> getActivePointers() const override { return pointers; }

    CanvasTool* getCurrentTool() const override { return currentTool; }
    void setCurrentTool(CanvasTool* tool) override { currentTool = tool; }

    void repaintView() override { ++wholeRepaints; }
    void repaintViewArea(juce::Rectangle<int> area) override { repaintedAreas.push_back(area); }
    void resetCursor() override { ++cursorResets; }
    void setMouseCursor(const juce::MouseCursor& newCursor) override
    {
        // Setting an equal cursor again doesn't count, so cursorChanges tells real changes from
        // repeated requests.
        if (newCursor != cursor)
        {
            cursor = newCursor;
            ++cursorChanges;
        }
    }
    juce::Point<int> getPointerPosition() const override { return pointerPosition; }
    juce::Component& getViewComponent() override { return view; }

    float zoom = 1.0f;
    juce::Point<float> offset;
    juce::Point<float> imageSize { 400.0f, 300.0f };
    juce::Point<float> viewSize { 800.0f, 600.0f };
    std::vector<PointerEvent> pointers;
    CanvasTool* currentTool = nullptr;
    juce::Component view;

    std::vector<juce::Point<float>> pans;
    std::vector<ZoomRequest> zooms;
    std::vector<bool> fits;
    std::vector<juce::Rectangle<int>> repaintedAreas;
    int wholeRepaints = 0;
    int cursorResets = 0;
    juce::MouseCursor cursor;
    int cursorChanges = 0;
    juce::Point<int> pointerPosition;
};
