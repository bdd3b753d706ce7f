#pragma once

#include "ShapeSheets.h"

#include <vector>

// The edge shapes of the bordered tiles (the resource group "Borders") and
// their thumbnails ("Thumbnail_Borders", in the same order). Each shape is a
// map of keep factors: its width runs along a tile's edge and repeats, its
// height runs into the tile, row 0 lying on the edge. 255 keeps the picture,
// 0 cuts it away; the deepest row keeps everything, so the shape blends into
// the tile's inside. "0_Square" keeps everything: the straight edge.
namespace BorderShapes
{
    constexpr int shapeHeight = 64;
    constexpr int thumbnailSize = 65;

    // The item names without extension, in the order of the pack.
    const std::vector<const char*>& getNames();

    ShapeSheets::GreyImage drawShape(size_t index);
    // A light square tile with the shape along its four edges on a dark ground.
    ShapeSheets::GreyImage drawThumbnail(size_t index);

    // "border_<n>.png" and "border_thumbnail_<n>.png" for the shapes in order
    // from 1, as the pack manifest lists them. False when one cannot be written.
    bool writeFiles(const juce::File& folder);
} // namespace BorderShapes
