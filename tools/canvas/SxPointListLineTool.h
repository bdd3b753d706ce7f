#pragma once

#include "PointList.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

// A tool that draws a freehand line with one pointer: while the pointer is
// down it collects the path as image points one image pixel apart (not limited
// to the picture) and draws it as a grey line with a white core and round end
// marks; on release it smooths the points (spacing 10) and reports the line,
// or the release point when the pointer did not move. A second pointer
// suspends the line and pinches as the base; nothing is reported for a pinch.
//
// Each paint strokes only the points added since the previous paint and
// appends them to cached outlines, so painting does not slow down as the line
// grows. With render-through-app set, nothing is drawn over the canvas and
// every repaint asks the host to render the touched image box instead.
// Without a callback the tool does nothing. Message thread only.
class SxPointListLineTool : public SxTool
{
public:
    static constexpr float smoothingSpacing = 10.0f;

    SxPointListLineTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                        const juce::Image& down, SxPointListLineToolCallback* callback, uint8_t lineTag,
                        bool renderThroughApp);

    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    const PointList& getPoints() const { return points; }
    const SxBounds& getStrokeBounds() const { return strokeBounds; }
    int getStrokedCount() const { return strokedCount; }
    const juce::Path& getOuterOutline() const { return outerOutline; }
    bool isDrawing() const { return drawing; }
    bool isPinching() const { return pinching; }

private:
    // Repaints an image box: through the host, or on the canvas grown by 10 view pixels.
    void showImageBox(const SxBounds& box);
    void strokeNewPoints();

    SxPointListLineToolCallback* const callback;
    juce::Point<float> lastPoint;
    SxBounds strokeBounds;
    PointList points;
    juce::Path outerOutline, innerOutline;
    int strokedCount = 0;
    const uint8_t lineTag;
    const bool renderThroughApp;
    bool pinching = false;
    bool drawing = false;

    JUCE_DECLARE_NON_COPYABLE(SxPointListLineTool)
};
