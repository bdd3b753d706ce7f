#pragma once

#include "ShapeSheets.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The silhouettes of the resource groups "Puzzle_Cutout" (shapes the user lays
// over the puzzle to cut out one piece each) and "Puzzle_Conform" (shapes the
// whole puzzle takes), with their thumbnails: white shapes on black,
// anti-aliased, stored as opaque greyscale PNG. The conform group starts with
// "00_shape", which stands for no shape.
namespace ShapeSilhouettes
{
    constexpr int cutoutSize = 1500;
    constexpr int conformSize = 2400;
    constexpr int thumbnailSize = 130;

    enum class Group
    {
        cutout,
        conform
    };

    // The item names of the group, in pack order, without extension.
    std::vector<juce::String> getNames(Group group);

    // Item index of the group: the silhouette at its stored size, and its thumbnail.
    ShapeSheets::GreyImage drawShape(Group group, size_t index);
    ShapeSheets::GreyImage drawThumbnail(Group group, size_t index);

    // "cutout_<n>.png", "cutout_thumbnail_<n>.png", "conform_<n>.png" and
    // "conform_thumbnail_<n>.png" for the items in order from 1, as the pack
    // manifest lists them. False when one cannot be written.
    bool writeFiles(const juce::File& folder);
} // namespace ShapeSilhouettes
