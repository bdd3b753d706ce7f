#pragma once

#include <juce_graphics/juce_graphics.h>

// A rotated ellipse with a feathered rim. Call updateTrig() after changing the
// rotation or the radii.
class SxEllipse
{
public:
    void updateTrig();

    // p in radius units (-1..1 on each axis) becomes an image point.
    void localToImage(juce::Point<float>& p) const;

    // Corners of the rotated bounding box: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    juce::Point<float> getCornerHandle(int index) const;

    // Middles of the box's sides: 0 top, 1 right, 2 bottom, 3 left; (0, 0) for other numbers.
    juce::Point<float> getHandlePoint(int index) const;

    // 1 on the rim, below 1 inside.
    double normalizedDistance(juce::Point<float> p) const;

    // Strictly inside the rim.
    bool containsPoint(juce::Point<float> p) const;

    juce::Point<float> center;
    float rx = 0.0f;
    float ry = 0.0f;
    double rotation = 0.0;
    double feather = 0.0; // inner fraction of the radius that is fully inside
    bool selected = false;

    double cosRotation = 1.0;
    double sinRotation = 0.0;
    double cosInverse = 1.0;
    double sinInverse = 0.0;
    double invRx = 0.0;
    double invRy = 0.0;
};
