#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A drawn polyline in image pixels.
using PointList = std::vector<juce::Point<float>>;

// Keeps the first point, every point at least spacing from the last kept one,
// and always the last point.
void decimatePointList(PointList& list, float spacing);

// Decimates list, then fills out with points about spacing apart along it,
// ending on the list's last point. A spacing that is not positive adds no
// points in between; one stretch never adds more than maxStepsPerStretch.
void smoothPointList(PointList& list, float spacing, PointList& out);

constexpr int maxStepsPerStretch = 1 << 16;
