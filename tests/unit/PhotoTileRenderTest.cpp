#include "PhotoTile.h"

#include <gtest/gtest.h>

namespace
{
    // A 100 x 100 tile with its top-left corner at the origin.
    PhotoTilePlacement squareTile()
    {
        PhotoTilePlacement tile;
        tile.center = { 50.0f, 50.0f };
        tile.size = { 100.0f, 100.0f };
        tile.updateCorners();
        return tile;
    }
} // namespace

TEST(PhotoTileEdgeShape, SidesSampleIntoTheTileAndCornersMultiply)
{
    // Keep factors 0, 25, 50 ... by row, the same in every column.
    auto shape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(10, 10));
    for (int y = 0; y < 10; ++y)
        std::fill(shape->getRow(y), shape->getRow(y) + 10, static_cast<uint8_t>(y * 25));
    const PhotoTilePlacement tile = squareTile();

    struct Case
    {
        juce::Point<float> point;
        int expected; // of 255
    };
    const Case cases[] = {
        { { 50.0f, 50.0f }, 255 }, // inside: kept
        { { 4.0f, 50.0f }, 100 },  // left edge, row 4
        { { 96.0f, 50.0f }, 100 }, // right edge, row 4
        { { 50.0f, 2.0f }, 50 },   // top edge, row 2
        { { 50.0f, 99.0f }, 25 },  // bottom edge, row 1
        { { 4.0f, 2.0f }, 20 },    // corner: 100 x 50 / 255, rounded
        { { 50.0f, 30.0f }, 255 }, // deeper than the shape reaches
        { { -0.5f, 50.0f }, 0 },   // outside the edge
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PhotoTile::edgeShapeCoverage(tile, *shape, 10.0f, 1.0f, c.point) * 255.0f,
                        static_cast<float>(c.expected))
            << c.point.x << ", " << c.point.y;
}

TEST(PhotoTileEdgeShape, TheShapeRepeatsAlongTheEdgeAndStartsLaterOnTopAndBottom)
{
    // Column c keeps c * 20 on every row.
    auto shape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(10, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            shape->getRow(y)[x] = static_cast<uint8_t>(x * 20);
    const PhotoTilePlacement tile = squareTile();
    const auto coverage = [&](float x, float y) {
        return static_cast<int>(PhotoTile::edgeShapeCoverage(tile, *shape, 4.0f, 1.0f, { x, y }) * 255.0f + 0.5f);
    };

    // Along the left edge the column is the distance down the edge modulo the shape width.
    EXPECT_EQ(coverage(1.0f, 33.0f), 60);
    EXPECT_EQ(coverage(1.0f, 43.0f), 60);
    // Along the top edge the pattern starts 0.9 of a width in: column (9 + 53) mod 10 = 2 at x = 53.
    EXPECT_EQ(coverage(53.0f, 1.0f), 40);
}
