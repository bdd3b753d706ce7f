#pragma once

#include "BrushStroke.h"
#include "BrushToolParts.h"
#include "PackedColor.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

class SxBrush;

// Paints a colour into its owner's four-byte image
// (SxBrushToolCallback::getColourImage) with the owner's brush, or lowers that
// image's alpha in erase mode, stamping like the brush tool (stamp boxes of
// half the dab + 3). While the button is held the image shows over the
// canvas; the mouse cursor is the dab itself at the canvas zoom. The owner
// hands over the brush (not owned) and the colour, whose alpha is the paint
// strength. A second pointer pinches the canvas and ends the drawing until a
// new press. Message thread only.
class SxColorBrushTool : public SxTool
{
public:
    SxColorBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down, SxBrushToolCallback* callback);

    // Makes the dab at the canvas zoom the canvas's mouse cursor, while
    // selected on a canvas with a brush.
    void buildBrush() override;
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;

    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    // Not owned; the owner keeps it alive while the tool can paint.
    void setBrush(SxBrush* newBrush) { brush = newBrush; }
    void setColour(PackedColor newColour) { colour = newColour; }
    void setEraseMode(bool erase) { eraseMode = erase; }
    void setOverlayHidden(bool hidden) { overlayHidden = hidden; }
    void setOptionControls(SxSlider* first, SxSlider* second) { optionControls = { first, second }; }

    SxBrush* getBrush() const { return brush; }
    PackedColor getColour() const { return colour; }
    const SxBounds& getDirtyBounds() const { return stroke.dirtyBounds; }

private:
    int dabWidth() const;
    // The colour image when a stroke can paint into it; null otherwise.
    SxImageRgbaBytes* paintableImage() const;
    juce::Point<float> targetPointOf(const PointerEvent& event) const;
    void stampAt(SxImageRgbaBytes& image, juce::Point<float> q);
    void renderBox(const SxBounds& box);

    SxBrushToolCallback* const callback;
    SxBrush* brush = nullptr;
    BrushStroke stroke { 3 };
    brush_tools::OptionControls optionControls;
    bool pinching = false;
    PackedColor colour = packColor(255, 0, 0, 0);
    bool eraseMode = false;
    bool overlayHidden = false;
    bool pressed = false;
    bool stampedSincePress = false;
};
