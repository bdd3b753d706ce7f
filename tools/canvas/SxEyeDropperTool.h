#pragma once

#include "PackedColor.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

#include <optional>

class SxImageRgbaBytes;

// A tool that picks a colour from the picture: while selected the canvas shows
// the eyedropper cursor, a round swatch beside the pointer shows the colour the
// owner samples under it, and every pointer release is reported as an image
// point (not limited to the picture) with the shift state. Presses and drags do
// nothing (no pinch). Without a callback it draws and reports nothing.
// Message thread only.
class SxEyeDropperTool : public SxTool
{
public:
    static constexpr int swatchSize = 30;
    // Half the side of the box repainted around the pointer; it holds the swatch.
    static constexpr int repaintReach = 40;

    SxEyeDropperTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down, SxEyeDropperToolCallback* callback);

    // Selecting gives the canvas the eyedropper cursor; deselecting leaves the base's normal cursor.
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox) override;
    void documentMouseMove(const PointerEvent& event) override;
    void documentMouseDown(const PointerEvent&) override {}
    void documentMouseDrag(const PointerEvent&) override {}
    void documentMouseUp(const PointerEvent& event) override;

    // The cursor made from "eyedropper_cursor" (drawn at half size, the tip
    // bottom-left as its hot spot), made once and shared by every eyedropper.
    static const juce::MouseCursor& getCursor();
    // Where the swatch's 30 x 30 box goes for a pointer at `pointer` over a
    // view `viewWidth` wide: 10 px right of and 30 px above the pointer, kept
    // 36 px from the right edge and 4 px below the top.
    static juce::Point<int> swatchOrigin(juce::Point<int> pointer, int viewWidth);

private:
    SxEyeDropperToolCallback* const callback;
    std::optional<juce::Point<int>> lastPointer;

    JUCE_DECLARE_NON_COPYABLE(SxEyeDropperTool)
};

// The colour of the photo under an image point, for eyedropper owners: the
// point is limited to [0, preview width] x [0, preview height] and written
// back; its whole-pixel part inside the photo gives that pixel, outside it
// (on the right or bottom edge, or without a photo) transparent black.
PackedColor samplePhotoColour(juce::Point<float>& point, juce::Point<int> previewSize, const SxImageRgbaBytes* photo);
