#pragma once

#include "ShapeSheets.h"

#include <vector>

// The shapes that limit where the tile effects lay their tiles (the resource
// group "Shapes") and their thumbnails ("Thumbnail_Shapes", in the same order).
// A shape is bright where tiles go and dark elsewhere, with hard edges; the
// bright parts reach all four borders, so the box of bright pixels that the
// generators stretch over the picture is the whole shape. "00_shape" is all
// bright: no limit.
namespace TileShapes
{
    constexpr int shapeSize = 512;
    constexpr int thumbnailSize = 65;
    // Cells or stripes across each shape; odd, so both ends of every row and column are bright.
    constexpr int bands = 7;

    // The item names without extension, in the order of the pack.
    const std::vector<const char*>& getNames();

    // Shape `index` of getNames() at size x size pixels, 255 bright and 0 dark.
    ShapeSheets::GreyImage drawShape(size_t index, int size);

    // "tile_shape_<n>.png" and "tile_shape_thumbnail_<n>.png" for the shapes in
    // order from 1, as the pack manifest lists them. False when one cannot be written.
    bool writeFiles(const juce::File& folder);

    // The thumbnails of the photo aspects ("Thumbnail_Aspect_Shapes", tileRatio 0 to 4): a square, a
    // wide and a tall cell, a column and a row of strips, bright on dark, thumbnailSize square.
    constexpr int aspectCount = 5;
    ShapeSheets::GreyImage drawAspectThumbnail(int tileRatio);
    // "aspect_thumbnail_<tileRatio + 1>.png" as the pack manifest lists them. False when one cannot be written.
    bool writeAspectThumbnails(const juce::File& folder);

    // The thumbnails of the strip layouts ("Thumbnail_Aspect_Shapes_Strips", tileRatio 0 to 2): strips
    // along the rows, along the columns and along rays from the centre, bright on dark, thumbnailSize square.
    constexpr int stripLayoutCount = 3;
    ShapeSheets::GreyImage drawStripLayoutThumbnail(int tileRatio);
    // "strip_thumbnail_<tileRatio + 1>.png" as the pack manifest lists them. False when one cannot be written.
    bool writeStripLayoutThumbnails(const juce::File& folder);
} // namespace TileShapes
