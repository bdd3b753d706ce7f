/*
 * Works out how much of a tile remains at a point when its four edges are cut by a shape image.
 * The shape's rows run inward from the edge and its columns run along it, repeating when the edge
 * is longer than the image.
 */
#include "PhotoTile.h"

#include "PixelBlend.h"

#include <algorithm>
#include <cmath>

float PhotoTile::edgeShapeCoverage(const PhotoTilePlacement& tile, const SxImageAlphaByte& shape, float shapeDepth,
                                   float shapeScale, juce::Point<float> point)
{
    float u = point.x;
    float v = point.y;
    tile.pointToUnit(u, v);
    const float tileWidth = tile.size.x;
    const float tileHeight = tile.size.y;
    // Distances in tile pixels from the left and top edges, so shapeDepth means the same on all
    // four sides.
    const float e = u * tileWidth;
    const float f = v * tileHeight;
    const float shapeWidth = static_cast<float>(shape.width);
    const float lastRow = static_cast<float>(shape.height - 1);

    // Outside the shape (before an edge, or a remainder that came out negative) nothing is kept.
    const auto sample = [&](double column, float row) -> int
    {
        if (column >= 0.0 && column < shape.width && row >= 0.0f && row < static_cast<float>(shape.height))
            return shape.sample(static_cast<float>(column), row, 1);
        return 0;
    };
    const auto along = [&](float position) { return std::fmod(static_cast<double>(position), double(shapeWidth)); };
    const auto multiply = [](int g, int t) { return PixelBlend::div255(g * t); };

    int g = 255;
    // Past the last row the shape's innermost row is repeated. Points deeper than shapeDepth from
    // all edges keep 255, which returns 1.
    if (e < shapeDepth)
        g = sample(along(f * shapeScale), std::min(e * shapeScale, lastRow));
    if (e > tileWidth - shapeDepth)
        g = sample(along(f * shapeScale), std::min((tileWidth - e) * shapeScale, lastRow));
    // Horizontal edges multiply into the vertical ones, so a corner is cut by both. They start 90
    // percent along the shape to differ from the sides: with width 100 and scale 1, e = 30 reads
    // column 120 - 100 = 20.
    if (f < shapeDepth)
        g = multiply(g, sample(along(shapeWidth * 0.9f + e * shapeScale), std::min(f * shapeScale, lastRow)));
    if (f > tileHeight - shapeDepth)
        g = multiply(
            g, sample(along(shapeWidth * 0.9f + e * shapeScale), std::min((tileHeight - f) * shapeScale, lastRow)));
    return static_cast<float>(g) / 255.0f;
}
