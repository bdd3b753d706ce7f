#pragma once

#include "BrushStroke.h"
#include "BrushToolParts.h"
#include "SxBrush.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

#include <memory>

// Paints coverage into its owner's mask (SxBrushToolCallback::getMaskImage) or
// erases it while the pointer is dragged over the canvas, stamping the brush's
// dab every getDabSpacing pixels (a fifth of the dab without a callback); the
// rest of a drag beyond its last stamp is dropped. Each event renders the box
// of the stamps it made; a click stamps at the press and again at the release.
// While the button is held the mask shows as an opaque red overlay; over the
// canvas the tool draws its own cursor (a ring, or the dab) in place of the
// system cursor. A second pointer pinches the canvas and ends the drawing
// until a new press. The brush starts at size 30, softness 0.5 and opacity 1;
// with sizeFollowsZoom each press gives it the diameter int(size / zoom).
// Message thread only.
class SxBrushTool : public SxTool
{
public:
    static constexpr float initialSize = 30.0f;
    static constexpr float initialSoftness = 0.5f;
    static constexpr float initialOpacity = 1.0f;
    // The largest side of a cursor picture (drawn at half its size).
    static constexpr float maximumCursorSide = 4096.0f;
    // The cursor position while the pointer is off the canvas.
    static constexpr float noCursor = -1000.0f;

    SxBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, SxBrushToolCallback* callback);

    // Builds the drawn cursor at the canvas zoom and hides the system cursor,
    // while selected on a canvas.
    void buildBrush() override;
    // The base, then the cursor, then the option controls follow the state.
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;

    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;
    void documentMouseMove(const PointerEvent& event) override;
    void documentMouseEnter(const PointerEvent& event) override;
    void documentMouseExit(const PointerEvent& event) override;

    // Settings: they shape the next brush (setBrush, or a press with
    // sizeFollowsZoom) and the next cursor (buildBrush).
    void setSize(float newSize) { size = newSize; }
    void setSoftness(float newSoftness) { softness = newSoftness; }
    void setOpacity(float newOpacity) { opacity = newOpacity; }
    void setEraseMode(bool erase) { eraseMode = erase; }
    void setOverlayHidden(bool hidden) { overlayHidden = hidden; }
    void setSizeFollowsZoom(bool follows) { sizeFollowsZoom = follows; }
    void setCircleCursor(bool circle) { circleCursor = circle; }
    void setOptionControls(SxSlider* first, SxSlider* second) { optionControls = { first, second }; }
    // Replaces the brush; null keeps the current one.
    void setBrush(std::unique_ptr<SxBrush> newBrush);

    float getSize() const { return size; }
    float getSoftness() const { return softness; }
    float getOpacity() const { return opacity; }
    SxBrush* getBrush() const { return brush.get(); }
    // The union of the stamp boxes since the last press, in target pixels.
    const SxBounds& getDirtyBounds() const { return stroke.dirtyBounds; }
    const juce::Image& getCursorImage() const { return cursorImage; }
    juce::Point<float> getCursorPosition() const { return cursorPosition; }

protected:
    SxBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, SxBrushToolCallback* callback, int stampBoxMargin);

    // The width of the brush's dab; 0 without one.
    int dabWidth() const;
    void renderBox(const SxBounds& box);
    // Repaints the drawn cursor's old and new place.
    void moveDrawnCursor(const PointerEvent& event);
    void paintDrawnCursor(juce::Graphics& g) const;
    bool hasCursorPosition() const { return cursorPosition.x != noCursor && cursorPosition.y != noCursor; }

    std::unique_ptr<SxBrush> brush;
    BrushStroke stroke;
    brush_tools::OptionControls optionControls;
    bool pinching = false;
    bool eraseMode = false;
    float size = initialSize;
    float softness = initialSoftness;

private:
    // With sizeFollowsZoom: a new brush when int(size / zoom) changed.
    void followZoom();
    // The size the cursor shows: with sizeFollowsZoom the brush diameter for the zoom, int(size / zoom).
    float cursorSize() const;
    // Stamps or erases the dab at q into the mask.
    void stampAt(SxImageAlphaByte& mask, juce::Point<float> q);
    // The mask when a stroke can paint into it; null otherwise.
    SxImageAlphaByte* paintableMask() const;
    juce::Point<float> targetPointOf(const PointerEvent& event) const;
    float dabSpacing() const;
    SxBounds cursorBox(juce::Point<float> at) const;

    SxBrushToolCallback* const callback;
    juce::Image cursorImage;
    juce::Point<float> cursorPosition { noCursor, noCursor };
    bool circleCursor = true;
    bool sizeFollowsZoom = false;
    bool overlayHidden = false;
    float opacity = initialOpacity;
    bool pressed = false;
    bool stampedSincePress = false;
};
