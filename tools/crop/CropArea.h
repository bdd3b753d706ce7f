#pragma once

#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

// The geometry of the crop panel's picture: where the photo is shown inside
// the panel's crop area (the image area, laid out once) and the crop
// rectangle the pointer edits, both in the crop area's pixels.
//
// - The rectangle leaves and enters in normalised form: fractions of the
//   image area's pixel width and height less one, (0, 0, 1, 1) for the whole.
// - A press within 20 pixels of a corner (top left, top right, bottom left,
//   bottom right, the first that is near) grabs it; inside the rectangle it
//   grabs the rectangle. Drags are clamped into the image area; a dragged
//   corner stays 20 pixels from the fixed one; a moved rectangle stops at the
//   image area's edges, each axis on its own.
// - Aspect modes: 0 free, 1 square, 2 to 6 the ratios 2/3, 1.5, 0.75, 1.25 and
//   16/9; choosing one other than 0 resets the rectangle to the largest
//   centred one of that ratio spanning 80 % of the image area's tighter side.
// The image area is at least 2 x 2 pixels, so no value is ever undefined.
class CropArea
{
public:
    enum DragMode
    {
        none = 0,
        topLeft = 1,
        topRight = 2,
        bottomLeft = 3,
        bottomRight = 4,
        move = 5,
    };

    static constexpr float grabDistance = 20.0f;
    static constexpr float minimumSize = 20.0f;

    // Fits the photo into the crop area with margins (the 0.85-scaled fit
    // without margins when the margins leave no room) and selects all of it.
    // Only the first call lays out; later ones change nothing.
    void layOut(int photoWidth, int photoHeight, int areaWidth, int areaHeight);
    bool isLaidOut() const { return laidOut; }

    const SxBounds& getImageArea() const { return imageArea; }
    const SxBounds& getCropRect() const { return crop; }
    SxBounds getNormalisedCropRect() const;
    void setNormalisedCropRect(const SxBounds& normalised);

    void setAspectMode(int mode);
    int getAspectMode() const { return aspectMode; }
    float getAspectRatio() const;
    juce::Point<float> constrainSize(juce::Point<float> size) const;
    // The point moved onto the line through the origin whose slope follows the
    // aspect mode on the image area: (x, x / (r / (W / H))); unchanged in mode 0.
    juce::Point<float> constrainPoint(juce::Point<float> point) const;

    // What the press grabbed (and keeps until the next press).
    DragMode press(juce::Point<float> point);
    void drag(juce::Point<float> point);
    DragMode getDragMode() const { return dragMode; }

private:
    float pixelWidth() const { return static_cast<float>(static_cast<int>(imageArea.right - imageArea.left + 1.0f)); }
    float pixelHeight() const { return static_cast<float>(static_cast<int>(imageArea.bottom - imageArea.top + 1.0f)); }

    SxBounds imageArea, crop;
    bool laidOut = false;
    int aspectMode = 0;
    DragMode dragMode = none;
    juce::Point<float> lastPoint;
};
