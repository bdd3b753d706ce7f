#pragma once

#include "CropArea.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxImageRgbaBytes;

// The crop panel's picture: the photo fitted into the component with the crop
// rectangle over it, which the pointer edits (CropArea holds the rules).
//
// - The photo is laid out once, at the first setCropRect or layOutImageArea
//   with a photo set; later resizes do not move it. It is drawn from one copy
//   scaled to 1.5 times the image area, made at that moment.
// - Painted: the photo darkened outside the rectangle by (15, 15, 15) at
//   0.6 x 160/255, clear inside, white 3-px edges and a 20 x 20 handle picture
//   centred on each corner.
// - A drag repaints only what changed: for a corner, a strip around each
//   moving edge; for a move, the ring between the old and new rectangles.
// Message thread only.
class CropInsideComponent : public juce::Component
{
public:
    CropInsideComponent();

    // The uncropped photo; not owned, read only while laying out and let go
    // after that.
    void setPhoto(const SxImageRgbaBytes* photo) { source = photo; }

    // Lays the image area out (first call only; nothing without a photo).
    void layOutImageArea();

    void setCropRect(const SxBounds& normalised);
    SxBounds getNormalisedCropRect() const { return area.getNormalisedCropRect(); }
    void setAspectMode(int mode);
    int getAspectMode() const { return area.getAspectMode(); }
    const CropArea& getArea() const { return area; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    void repaintChange(const SxBounds& before);

    const SxImageRgbaBytes* source = nullptr;
    CropArea area;
    juce::Image shownPhoto;
};
