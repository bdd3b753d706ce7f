#include "PhotoTile.h"
#include "PhotoTileBorder.h"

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

namespace
{
    PhotoTilePlacement borderedTile(juce::Point<float> centre, juce::Point<float> size, float borderSize,
                                    PackedColor colour)
    {
        PhotoTilePlacement tile;
        tile.center = centre;
        tile.size = size;
        tile.borderSize = borderSize;
        tile.borderColor = colour;
        tile.updateCorners();
        return tile;
    }

    // The pixel colour after the band is put into mid grey.
    PackedColor banded(const PhotoTileBorder& border, float x, float y, bool& inBand)
    {
        uint8_t pixel[4];
        storePixel(pixel, packColor(255, 128, 128, 128));
        inBand = border.applyBand(x, y, pixel);
        return loadPixel(pixel);
    }
} // namespace

TEST(PhotoTileBorderBand, TheBandFollowsTheLongerSideAndBlendsItsInnerEdge)
{
    const PackedColor red = packColor(255, 250, 0, 0);
    const PackedColor grey = packColor(255, 128, 128, 128);
    struct Case
    {
        const char* label;
        juce::Point<float> size;
        float borderSize;
        PackedColor colour;
        juce::Point<float> point; // the tile's top-left corner is at the origin
        bool inBand;
        PackedColor expected;
    };
    const Case cases[] = {
        { "0.05 draws no band", { 100, 100 }, 0.05f, red, { 0.2f, 50 }, false, grey },
        { "0.06: 0.48 wide", { 100, 100 }, 0.06f, red, { 0.4f, 50 }, true, red },
        { "0.06: just past it, nearly full", { 100, 100 }, 0.06f, red, { 0.5f, 50 }, false, packColor(255, 247, 3, 3) },
        { "0.06: beyond 1.48 untouched", { 100, 100 }, 0.06f, red, { 1.5f, 50 }, false, grey },
        { "200 x 100, size 1: 16 on the short side", { 200, 100 }, 1.0f, red, { 100, 15.5f }, true, red },
        { "200 x 100, size 1: 16 on the long side", { 200, 100 }, 1.0f, red, { 15.5f, 50 }, true, red },
        { "half way across the inner edge",
          { 200, 100 },
          1.0f,
          packColor(200, 0, 0, 0),
          { 16.5f, 50 },
          false,
          packColor(255, 77, 77, 77) },
        { "a transparent band", { 100, 100 }, 1.0f, packColor(0, 9, 9, 9), { 2, 50 }, true, packColor(0, 9, 9, 9) },
        { "the middle", { 200, 100 }, 1.0f, red, { 100, 50 }, false, grey },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const PhotoTilePlacement tile = borderedTile(c.size * 0.5f, c.size, c.borderSize, c.colour);
        const PhotoTileBorder border(tile, {});
        bool inBand = false;
        EXPECT_EQ(banded(border, c.point.x, c.point.y, inBand), c.expected);
        EXPECT_EQ(inBand, c.inBand);
    }
    EXPECT_FLOAT_EQ(PhotoTileBorder::bandWidthOf(borderedTile({}, { 200, 100 }, 1.0f, red)), 16.0f);
    EXPECT_FLOAT_EQ(PhotoTileBorder::bandWidthOf(borderedTile({}, { 100, 100 }, 0.06f, red)), 0.48f);
}

TEST(PhotoTileBorderShape, DepthFollowsTheShortSideAndStraightEdgesKeepThePlainCoverage)
{
    PhotoTilePlacement tile = squareTile();
    struct Depth
    {
        float shapeSize;
        juce::Point<float> size;
        float depth;
    };
    for (const Depth d : { Depth { 0.0f, { 100, 100 }, 5.6f }, Depth { 1.0f, { 100, 100 }, 16.0f },
                           Depth { 1.0f, { 300, 100 }, 16.0f } })
    {
        tile.borderShapeSize = d.shapeSize;
        tile.size = d.size;
        EXPECT_FLOAT_EQ(PhotoTileBorder::shapeDepthOf(tile), d.depth) << d.shapeSize;
    }

    tile = squareTile();
    auto zigZag = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            storePixel(zigZag->getRow(y) + x * 4, y >= std::abs(x - 4) ? packColor(255, 255, 255, 255) : 0);
    int lookups = 0;
    const PackImageLoader loader = [&](const juce::String& group, const juce::String& item)
    {
        ++lookups;
        return group == "Borders" && item != "missing" ? zigZag : SxRef<SxImageRgbaBytes>();
    };

    for (const char* name : { "", "0_Square", "missing" })
    {
        SCOPED_TRACE(name);
        tile.borderImage = name;
        const PhotoTileBorder border(tile, loader);
        EXPECT_EQ(border.getShape(), nullptr);
        for (const float x : { -0.5f, 0.0f, 0.3f, 2.0f, 50.0f, 99.2f, 99.8f })
            EXPECT_EQ(border.coverageAt(x, 40.0f), tile.coverageAt(x, 40.0f)) << x;
    }
    EXPECT_EQ(lookups, 1) << "straight edges are never looked up";

    tile.borderImage = "2_ZigZag";
    tile.borderShapeSize = 1.0f;
    const PhotoTileBorder shaped(tile, loader);
    ASSERT_NE(shaped.getShape(), nullptr);
    EXPECT_FLOAT_EQ(shaped.getShapeScale(), 8.0f / 16.0f);
    EXPECT_EQ(shaped.coverageAt(50.0f, 50.0f), 1.0f);
    EXPECT_LT(shaped.coverageAt(0.5f, 1.0f), tile.coverageAt(0.5f, 1.0f));
}
