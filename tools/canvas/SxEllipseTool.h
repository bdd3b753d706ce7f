#pragma once

#include "SxEllipse.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

// A tool that edits its owner's ellipses: a click inside an ellipse selects
// it; on a selected ellipse a press within 30 view pixels of one of the four
// edge handles or the centre drags the nearest of them (ties go to handles 0,
// 1, 2, 3, then the centre), a press elsewhere inside it moves it. A handle
// turns the ellipse toward the pointer and, beyond 20 image pixels from the
// centre, sets its radius (with Shift the other radius scales along). The
// press that selects an ellipse never edits it. A click that hits nothing
// hides or shows the outlines. The owner hears once per release when the
// edited ellipse's centre, radii or orientation changed. Two pointers pinch as
// the base. Without a callback the tool does nothing. Message thread only.
class SxEllipseTool : public SxTool
{
public:
    enum EditMode
    {
        topHandle = 0,
        rightHandle = 1,
        bottomHandle = 2,
        leftHandle = 3,
        moving = 5,
        idle = 10,
        selectionMoved = 12,
    };

    // View pixels within which a press grabs a handle or the centre.
    static constexpr float grabRadius = 30.0f;
    // Image pixels from the centre beyond which a handle sets its radius.
    static constexpr float shortestRadius = 20.0f;

    SxEllipseTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& down, SxEllipseToolCallback* callback);

    // A change of the selected state shows the outlines again.
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    int getEditMode() const { return editMode; }
    bool isOverlayHidden() const { return overlayHidden; }

private:
    // The ellipse the press chose to edit, when it is still in the list.
    SxEllipse* editedEllipse();
    // The nearest handle or the centre within grabRadius of the press, else
    // moving or idle by whether the press lies inside.
    int modeForPress(const SxEllipse& ellipse, juce::Point<float> imagePoint) const;
    void dragHandle(SxEllipse& ellipse, const PointerEvent& event) const;
    void repaintWhole();

    bool overlayHidden = false;
    juce::Point<float> grabOffset;
    int editMode = idle;
    bool pinching = false;
    bool pressed = false;
    SxEllipse pressSnapshot;
    SxEllipseToolCallback* const ellipseCallback;
    juce::Point<float> pressPosition;
    int editedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE(SxEllipseTool)
};
