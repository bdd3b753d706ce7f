#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

// A contact sheet of named images for people to look over: each image in
// order on a checkerboard cell (scaled down to fit when it is larger), with
// its name and pixel size beneath it. Deterministic for the same images and
// fonts.
namespace ContactSheet
{
    juce::Image draw(const std::vector<std::pair<juce::String, juce::Image>>& images);
} // namespace ContactSheet
