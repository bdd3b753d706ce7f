#pragma once

#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

// The 4-connected regions of a map's pixels at or above a threshold, each held
// as the runs of its pixels along the rows.
struct RegionRuns
{
    // The most regions a template is cut into; those found later are left out.
    static constexpr size_t maxRegions = 1000;

    // Columns firstX to lastX (both included) of row y.
    struct Run
    {
        int y, firstX, lastX;
    };

    // Per region, in row-major order of its first pixel: its tight box and that first pixel.
    std::vector<SxBounds> boxes;
    std::vector<juce::Point<float>> seeds;
    // Region i's runs are runs[start[i]] up to, not including, runs[start[i + 1]], in row-major order.
    std::vector<Run> runs;
    std::vector<size_t> start;

    size_t size() const { return boxes.size(); }
};
