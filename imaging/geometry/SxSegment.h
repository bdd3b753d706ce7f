#pragma once

#include <juce_graphics/juce_graphics.h>

class SxPropertySet;
class SxTransform;

// A line segment between two image points, with its direction and length
// cached by update().
class SxSegment
{
public:
    SxSegment() = default;
    SxSegment(juce::Point<float> first, juce::Point<float> second);

    // One edge of a rotated rectangle, walking it round in corner order:
    // 0 is C0->C1, 1 is C1->C3, 2 is C3->C2, 3 is C2->C0. The cache is not yet computed.
    SxSegment(const SxTransform& transform, int edge);

    // Tilts horizontal and vertical segments by a hundredth of a pixel so that
    // the segment is never degenerate, then fills the cache.
    void update();

    float distanceToPoint(juce::Point<float> p) const;

    // Integer segment crossing test on truncated coordinates; on true, point
    // receives the crossing. Collinear and parallel segments do not cross.
    bool intersect(const SxSegment& other, juce::Point<float>& point) const;

    // The end points as one nested set under key.
    void save(SxPropertySet& set, const juce::String& key) const;

    // Reads the end points when key holds a nested set (missing values read 0;
    // a value that is not a finite number keeps the current one). The cache is
    // not recomputed.
    void load(const SxPropertySet& set, const juce::String& key);

    juce::Point<float> mPt1;
    juce::Point<float> mPt2;
    juce::Point<double> delta;
    double length = 0.0;
    juce::Point<double> direction;
    double invLength = 0.0;
};
