#pragma once

#include "SxBounds.h"
#include "SxImageAlphaByte.h"

#include <juce_core/juce_core.h>

#include <vector>

// The scratch record of one cut: the box of every region of the cut template
// and the region's mask, a 10-pixel margin on every side of its box.
struct PuzzlePiecesMap
{
    juce::String name { "Puzzle_1" };
    std::vector<SxBounds> regionBoxes;
    juce::StringArray texts;
    std::vector<SxRef<SxImageAlphaByte>> regionMasks;
};
