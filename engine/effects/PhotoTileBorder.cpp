/*
 * Works out, pixel by pixel, how a tile's outline is cut and where its border band lies. The
 * constructor settles the per-tile values once: band width, shape depth and the loaded shape.
 * coverageAt and applyBand then only read them, mapping the picture pixel through the tile's
 * pointToUnit to distances from the edges.
 */
#include "PhotoTileBorder.h"

#include "PhotoTile.h"
#include "PixelBlend.h"

#include <algorithm>
#include <cmath>

// The object keeps a reference, so the tile must outlive it. The band initialisers read the member
// tile, which therefore has to stay declared before them.
PhotoTileBorder::PhotoTileBorder(const PhotoTilePlacement& borderedTile, const PackImageLoader& loader)
    : tile(borderedTile), band(tile.borderSize > 0.05f), bandWidth(bandWidthOf(tile))
{
    shapeDepth = shapeDepthOf(tile);
    // The negated comparison also catches NaN, which would spoil the division below.
    if (tile.hasStraightEdge() || !(shapeDepth > 0.0f) || !std::isfinite(shapeDepth) || !loader)
        return;
    const SxRef<SxImageRgbaBytes> image = loader("Borders", tile.borderImage);
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    shape = SxRef<SxImageAlphaByte>::adopt(new SxImageAlphaByte(*image));
    if (shape->isEmpty())
    {
        shape = {};
        return;
    }
    shapeScale = static_cast<float>(shape->height) / shapeDepth;
}

float PhotoTileBorder::shapeDepthOf(const PhotoTilePlacement& tile)
{
    // The shorter side counts: size 0.75 on a 300 x 200 tile gives 0.8375 * 40 * 200 * 0.004 =
    // 26.8 pixels.
    return (tile.borderShapeSize * 0.65f + 0.35f) * 40.0f * std::min(tile.size.x, tile.size.y) * 0.004f;
}

float PhotoTileBorder::bandWidthOf(const PhotoTilePlacement& tile)
{
    // The longer side counts: size 0.5 on a 300 x 200 tile gives 12 pixels.
    return std::max(tile.size.x, tile.size.y) * 20.0f * 0.004f * tile.borderSize;
}

float PhotoTileBorder::coverageAt(float x, float y) const
{
    const float c = tile.coverageAt(x, y);
    if (c == 0.0f || !shape)
        return c;
    return c * PhotoTile::edgeShapeCoverage(tile, *shape, shapeDepth, shapeScale, { x, y });
}

bool PhotoTileBorder::applyBand(float x, float y, uint8_t* colour) const
{
    if (!band)
        return false;
    float u = x;
    float v = y;
    tile.pointToUnit(u, v);
    const float du = std::min(u, 1.0f - u) * tile.size.x;
    const float dv = std::min(v, 1.0f - v) * tile.size.y;
    // Pixels just outside the tile have a negative distance and count as band, so the antialiased
    // rim is coloured too.
    if (bandWidth > du || bandWidth > dv)
    {
        storePixel(colour, tile.borderColor);
        return true;
    }
    const float ea = du - bandWidth;
    const float eb = dv - bandWidth;
    if ((ea >= 0.0f && ea < 1.0f) || (eb >= 0.0f && eb < 1.0f))
    {
        // Both distances are at least 0 here. With alpha 255 and the nearer one 0.25, k is 191.
        const int k = static_cast<int>(static_cast<float>(alphaOf(tile.borderColor)) * (1.0f - std::min(ea, eb)));
        if (k >= 1)
        {
            uint8_t border[4];
            storePixel(border, tile.borderColor);
            PixelBlend::blendPixelOver(colour, border, std::min(k, 255));
        }
    }
    return false;
}

float PhotoTile::edgeShapeCoverage(const PhotoTilePlacement& tile, const SxImageAlphaByte& shape, float shapeDepth,
                                   float shapeScale, juce::Point<float> point)
{
    float u = point.x;
    float v = point.y;
    tile.pointToUnit(u, v);
    const float tileWidth = tile.size.x;
    const float tileHeight = tile.size.y;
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
    if (e < shapeDepth)
        g = sample(along(f * shapeScale), std::min(e * shapeScale, lastRow));
    // Plain assignment is enough: up to shape size 1 the depth is at most 0.16 of the shorter
    // side, so the left and right strips cannot meet.
    if (e > tileWidth - shapeDepth)
        g = sample(along(f * shapeScale), std::min((tileWidth - e) * shapeScale, lastRow));
    // Near a corner the two cuts multiply, 128 and 128 giving 64. The 0.9 offset starts the
    // pattern at another column than on the side edges.
    if (f < shapeDepth)
        g = multiply(g, sample(along(shapeWidth * 0.9f + e * shapeScale), std::min(f * shapeScale, lastRow)));
    if (f > tileHeight - shapeDepth)
        g = multiply(
            g, sample(along(shapeWidth * 0.9f + e * shapeScale), std::min((tileHeight - f) * shapeScale, lastRow)));
    return static_cast<float>(g) / 255.0f;
}
