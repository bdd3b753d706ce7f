#pragma once

#include "SxTool.h"

// The hand tool ("panTool"): one pointer dragged further than 8 pixels drags
// the view, two pointers pinch to zoom (0.125 to 3.0) and pan at once, and a
// double click switches between the fitted view and a close-up at twice the
// fitted zoom around the clicked spot. Lifting one pointer of a pinch that
// left the picture at or below the fitted zoom springs it back to fit; a mouse
// pan never does. It changes only the canvas's zoom and offsets.
class SxPanTool : public SxTool
{
public:
    // Pixels a single pointer must move before the view follows it.
    static constexpr int startThreshold = 8;
    static constexpr float minPinchZoom = 0.125f;
    // The fitted zoom this tool compares with: the whole picture in 85 % of the view.
    static constexpr float fitMargin = 0.85f;
    // How far from the fitted zoom a double click fits instead of zooming in.
    static constexpr float fitTolerance = 0.1f;

    SxPanTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
              const juce::Image& down);

    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;
    void documentMouseMove(const PointerEvent&) override {}
    void documentMouseEnter(const PointerEvent&) override {}
    void documentMouseExit(const PointerEvent&) override {}

private:
    float fittedZoom() const;

    // Pointer (or pinch midpoint) at the last step; a 0 coordinate means no gesture.
    juce::Point<int> lastPoint;
    bool panning = false;
    float pinchDistance = 0.0f;
};
