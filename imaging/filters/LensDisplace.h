#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageAlphaFloat;

// Moves a point away from the centre of the map in proportion to the map's
// value under it and to its distance from the centre, like a lens bulging
// where the map is high. The result is held inside the map; an empty map
// leaves the point as it is.
juce::Point<float> lensDisplace(float x, float y, const SxImageAlphaFloat& map, float strength);
