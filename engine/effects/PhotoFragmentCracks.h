#pragma once

#include "SxImageAlphaByte.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The cracking of a shape into fragments: random cracks cut through the shape's
// mask, then every enclosed region large enough becomes one fragment outline.
namespace PhotoFragmentCracks
{
    struct Crack
    {
        juce::Point<float> start;
        juce::Point<float> end;
    };

    // The cracks of a width x height mask, every draw from the tile generator: first one draw for the count
    // of pattern "between edges" (2 to 6, drawn whatever the pattern), then by pattern 0 two to four cracks
    // from the left edge to the right one, 1 two to four from the top edge to the bottom one, any other value
    // that many cracks each joining two different edges. Free coordinates reach 30 pixels past an edge's ends.
    std::vector<Crack> drawCracks(int pattern, int width, int height);

    // Draws every crack into the mask with value 0 and thickness 3.
    void cutCracks(SxImageAlphaByte& mask, const std::vector<Crack>& cracks);

    struct Region
    {
        SxBounds box;                    // inclusive pixel box
        SxRef<SxImageAlphaByte> outline; // the box's size: 255 on the region's pixels, 0 elsewhere
    };

    // The 4-connected regions of values of 200 or more that a value above 200 starts, in row-major order of
    // their first pixel, keeping those more than 20 pixels across in both directions.
    std::vector<Region> findFragmentRegions(const SxImageAlphaByte& mask);
} // namespace PhotoFragmentCracks
