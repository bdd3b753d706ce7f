#pragma once

#include <juce_graphics/juce_graphics.h>

// How a point or a size follows a change of image size.
enum RescaleMode
{
    rescaleStretch = 1,   // each axis by its own factor
    rescaleFill = 2,      // the larger factor on both axes
    rescaleFit = 3,       // the smaller factor on both axes
    rescaleFitCentre = 4, // the smaller factor, centred in the new size (points only)
};

// Maps p (a point or a size) from an image of size `from` to one of size `to`.
// Other modes leave p unchanged, and so does a mapping that would give a value
// that is not finite (a zero or invalid `from` size).
void rescalePoint(juce::Point<float>& p, juce::Point<float> to, juce::Point<float> from, int mode);

// Scales a size by the rule of rescalePoint without any centring offset: in
// the fit-and-centre mode a size is scaled by the common fit factor only.
void rescaleSize(juce::Point<float>& size, juce::Point<float> to, juce::Point<float> from, int mode);

// Turns p by angle radians, counter-clockwise on screen for a positive angle.
juce::Point<float> rotatePoint(juce::Point<float> p, float angle);

juce::Point<float> midPoint(juce::Point<float> a, juce::Point<float> b);
float pointDistance(juce::Point<float> a, juce::Point<float> b);

// Both coordinates finite.
inline bool isFinitePoint(juce::Point<float> p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline float square(float x)
{
    return x * x;
}
