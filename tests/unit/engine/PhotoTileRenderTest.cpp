/*
 * Checks how a tile's edge and border turn into pixels, from the coverage of a single point up to
 * the bytes of a rendered layer. The first tests build one placement by hand and ask
 * PhotoTile::edgeShapeCoverage or PhotoTileBorder about chosen points, so the expected values can
 * be worked out on paper. The render tests get a layer with fixed settings from makeLayer, pass it
 * to render and compare whole images or single pixels of compositeImage. The layer holds a plain
 * pointer to its photo owner, so the owner is declared first and the callback is cleared before
 * the test ends.
 */
#include "LayerCallback.h"
#include "PhotoTile.h"
#include "PhotoTileBorder.h"
#include "SeededRandom.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

namespace
{
    // A 100 x 100 tile with its top-left corner at the origin.
    PhotoTilePlacement squareTile()
    {
        PhotoTilePlacement tile;
        tile.center = { 50.0f, 50.0f };
        tile.size = { 100.0f, 100.0f };
        // The corners follow from the centre and size, so they are worked out after both are set.
        tile.updateCorners();
        return tile;
    }
} // namespace

TEST(PhotoTileEdgeShape, SidesSampleIntoTheTileAndCornersMultiply)
{
    // Keep factors 0, 25, 50 ... by row, the same in every column.
    auto shape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(10, 10));
    // The row index stands for the depth inside the tile's edge: a point 4 pixels in reads row 4
    // and keeps 4 x 25 = 100. Row 0 cuts everything and row 9 keeps 225.
    for (int y = 0; y < 10; ++y)
        std::fill(shape->getRow(y), shape->getRow(y) + 10, static_cast<uint8_t>(y * 25));
    const PhotoTilePlacement tile = squareTile();

    struct Case
    {
        juce::Point<float> point;
        int expected; // of 255
    };
    // The right and bottom edges lie at 100, so x = 96 is 4 pixels deep and y = 99 is 1 pixel
    // deep. At (4, 2) the left and top edges both act, and 100 x 50 / 255 = 19.6 comes out as 20.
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
    // Turns the coverage back into a byte. Adding 0.5 before the cast rounds it, so 59.99 reads as
    // 60 and not as 59.
    const auto coverage = [&](float x, float y) {
        return static_cast<int>(PhotoTile::edgeShapeCoverage(tile, *shape, 4.0f, 1.0f, { x, y }) * 255.0f + 0.5f);
    };

    // Along the left edge the column is the distance down the edge modulo the shape width.
    EXPECT_EQ(coverage(1.0f, 33.0f), 60);
    // 43 lies one shape width of 10 further down than 33, so it reads column 3 again: 3 x 20 = 60.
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
        // applyBand changes the pixel in place and returns true for the full band. On the blended
        // inner edge it changes the pixel too but returns false, so the flag and the colour have
        // to be checked separately.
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
    // The band is 0.08 x borderSize of the longer side: 100 x 0.06 x 0.08 = 0.48, and 200 x 1 x
    // 0.08 = 16. It fades out over the next pixel inwards, so the point 0.5 lies 0.02 past the
    // edge and is still about 98 percent red. At 16.5 half of the band's alpha of 200 / 255
    // counts, about 0.39, and the grey 128 falls to 77. In the full band the colour replaces the
    // pixel, alpha included, so a transparent band leaves alpha 0.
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
        // Half the size as the centre puts the top-left corner at the origin, as the points
        // assume.
        const PhotoTilePlacement tile = borderedTile(c.size * 0.5f, c.size, c.borderSize, c.colour);
        const PhotoTileBorder border(tile, {});
        bool inBand = false;
        EXPECT_EQ(banded(border, c.point.x, c.point.y, inBand), c.expected);
        EXPECT_EQ(inBand, c.inBand);
    }
    // The width follows from the tile's size and borderSize, so the centre can stay at zero.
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
    // The depth is 5.6 percent of the short side at shape size 0 and 16 percent at 1. The 300 x
    // 100 tile therefore gets the same 16 as the square one.
    for (const Depth d : { Depth { 0.0f, { 100, 100 }, 5.6f }, Depth { 1.0f, { 100, 100 }, 16.0f },
                           Depth { 1.0f, { 300, 100 }, 16.0f } })
    {
        tile.borderShapeSize = d.shapeSize;
        tile.size = d.size;
        EXPECT_FLOAT_EQ(PhotoTileBorder::shapeDepthOf(tile), d.depth) << d.shapeSize;
    }

    // Starts afresh, since the loop above leaves the tile at 300 x 100 with another shape size.
    tile = squareTile();
    auto zigZag = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(8, 8));
    // Row 0 is set at column 4 alone, while column 0 is set from row 4 on, so the rows nearest the
    // edge form teeth. A pixel takes four bytes, hence x * 4, and the gaps are 0 in all of them.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            storePixel(zigZag->getRow(y) + x * 4, y >= std::abs(x - 4) ? packColor(255, 255, 255, 255) : 0);
    int lookups = 0;
    const PackImageLoader loader = [&](const juce::String& group, const juce::String& item)
    {
        ++lookups;
        return group == "Borders" && item != "missing" ? zigZag : SxRef<SxImageRgbaBytes>();
    };

    // The empty name and "0_Square" mean a straight edge without a lookup; "missing" asks the
    // loader, gets nothing and falls back to the same plain edge. The points lie mostly on or near
    // the two side edges, where a shape would show first.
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
    // The 8 shape rows are spread over a depth of 16 pixels, half a row to the pixel. The middle
    // of the tile lies deeper than that and stays whole, while half a pixel inside the left edge
    // the gaps lower the coverage.
    EXPECT_FLOAT_EQ(shaped.getShapeScale(), 8.0f / 16.0f);
    EXPECT_EQ(shaped.coverageAt(50.0f, 50.0f), 1.0f);
    EXPECT_LT(shaped.coverageAt(0.5f, 1.0f), tile.coverageAt(0.5f, 1.0f));
}

namespace
{
    using testing_support::makeImage;
    using testing_support::pixelAt;

    // The photo varies from pixel to pixel, so that a shifted sample changes the rendered bytes.
    // Red ends at 199 and green at 238, so neither overflows its byte; the product for blue is cut
    // to its low eight bits.
    class PhotoOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return photo.get(); }
        SxRef<SxImageRgbaBytes> photo = makeImage(160, 120, 0);

        PhotoOwner()
        {
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x)
                    photo->setPixel(packColor(255, static_cast<uint8_t>(x + 40), static_cast<uint8_t>(y * 2),
                                              static_cast<uint8_t>((x * y) & 0xFF)),
                                    x, y);
        }
    };

    // The pack as the bordered render sees it: a zig-zag edge named "zig", no papers, no relief texture.
    SxRef<SxImageRgbaBytes> zigZagPack(const juce::String& group, const juce::String& item)
    {
        if (group != "Borders" || item != "zig")
            return {};
        auto shape = makeImage(16, 16, 0);
        // Column 8 is set from row 0 and column 4 from row 8. Column 0 would need row 16 and stays
        // empty.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (y >= std::abs(x - 8) * 2)
                    shape->setPixel(packColor(255, 255, 255, 255), x, y);
        return shape;
    }

    // A bordered layer over the owner's photo whose tiles are generated from a fixed block.
    std::unique_ptr<PhotoTile> makeLayer(PhotoOwner& owner)
    {
        // Seeding has to come before the layer is made, because a new layer draws its starting
        // settings at random. The settings not fixed below then come out alike for each layer,
        // which the byte comparisons rely on.
        seedSystemRandom(7);
        auto layer = std::make_unique<PhotoTile>();
        layer->setCallback(&owner);
        layer->setPackImageLoader(zigZagPack);
        PhotoTileAutoTileData& block = layer->getTileData();
        block.tileShape = {};
        block.tileSize = 0.6f;
        block.extraTiles = 0.0f;
        block.tileRatio = 0;
        block.borderSize = 0.5f;
        block.borderColor = packColor(255, 250, 40, 10);
        return layer;
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        // A copy, so a later render of the same layer cannot change an earlier result.
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    std::vector<uint8_t> render(PhotoTile& layer, PhotoOwner& owner)
    {
        LayerRenderContext context;
        context.inputImage = owner.photo.get();
        context.baseOutputImage = owner.photo.get();
        // Without the mark, renderCached could hand back its last result instead of rendering
        // again.
        layer.markNeedsRender();
        layer.renderCached(context);
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
        return bytesOf(*layer.compositeImage);
    }
} // namespace

TEST(PhotoTileRender, TheSameBlockRendersTheSameBytes)
{
    PhotoOwner owner;
    const auto first = makeLayer(owner);
    const std::vector<uint8_t> once = render(*first, owner);
    ASSERT_FALSE(first->tiles.empty()) << "the first render generates the tiles";
    EXPECT_FALSE(first->needsTileGeneration);
    EXPECT_EQ(static_cast<const PhotoTilePlacement&>(*first->tiles[0]).borderColor, packColor(255, 250, 40, 10));
    // This render works from the tiles the first one made, as needsTileGeneration is now false.
    // The second layer below has to generate its own and must still give the same bytes.
    EXPECT_EQ(render(*first, owner), once);

    const auto second = makeLayer(owner);
    EXPECT_EQ(render(*second, owner), once);
    second->setCallback(nullptr);
    first->setCallback(nullptr);
}

TEST(PhotoTileRender, StraightEdgesRenderAlikeAndAShapeCutsThem)
{
    PhotoOwner owner;
    std::vector<uint8_t> straight;
    // The empty name comes first because its bytes are the reference for the others. The layers
    // start from the same seed and settings, so the border name is their one difference.
    for (const char* name : { "", "0_Square", "missing", "zig" })
    {
        SCOPED_TRACE(name);
        const auto layer = makeLayer(owner);
        layer->getTileData().borderShape = name;
        layer->getTileData().borderShapeSize = 1.0f;
        const std::vector<uint8_t> bytes = render(*layer, owner);
        if (straight.empty())
            straight = bytes;
        else if (juce::String(name) == "zig")
            EXPECT_NE(bytes, straight);
        else
            EXPECT_EQ(bytes, straight);
        layer->setCallback(nullptr);
    }
}

TEST(PhotoTileRender, BandPixelsKeepTheBorderColourWithoutAdjustments)
{
    struct Case
    {
        const char* label;
        PackedColor border;
        bool backgroundShown;
    };
    for (const Case c : { Case { "opaque", packColor(255, 250, 40, 10), false },
                          Case { "transparent", packColor(0, 250, 40, 10), true } })
    {
        SCOPED_TRACE(c.label);
        PhotoOwner owner;
        const auto layer = makeLayer(owner);
        // One flat tile under plain white light: what it shows is its colour.
        layer->shading->removeAllLights();
        layer->shading->ambientLight = packColor(255, 255, 255, 255);
        layer->tileBackgroundColor = packColor(255, 0, 0, 255);
        // Keeps the render from replacing the tile made by hand with generated ones.
        layer->needsTileGeneration = false;
        auto tile = std::make_unique<PhotoTilePlacement>();
        tile->center = { 80.0f, 60.0f };
        tile->size = { 100.0f, 80.0f };
        // The photo is placed at its own size of 160 x 120, centred on the canvas.
        tile->imagePlacement.center = { 80.0f, 60.0f };
        tile->imagePlacement.size = { 160.0f, 120.0f };
        tile->imagePlacement.updateCorners();
        // These adjustments are on so that a band pixel that took part in them would miss its
        // exact colour.
        tile->grain = 0.6f;
        tile->contrastVariation = 0.8f;
        tile->colorVariation = 0.8f;
        tile->saturation = 0.5f;
        tile->paperFade = 0.9f;
        tile->paperTexture = 0.0f;
        tile->borderSize = 1.0f; // a band of 8 pixels
        tile->borderColor = c.border;
        layer->tiles.push_back(std::move(tile));
        render(*layer, owner);

        EXPECT_EQ(layer->tileBackgroundShown, c.backgroundShown);
        // The tile covers x from 30 to 130 and y from 20 to 100, so a band of 8 ends at x = 38 and
        // y = 28 and begins again at 122 and 92. The points lie in the left side, the top side and
        // the bottom right corner. With a transparent border the blue tile background is expected
        // there instead.
        for (const auto& [x, y] : { std::pair { 33, 60 }, std::pair { 80, 23 }, std::pair { 126, 97 } })
            EXPECT_EQ(pixelAt(*layer->compositeImage, x, y), c.backgroundShown ? packColor(255, 0, 0, 255) : c.border)
                << x << ", " << y;
        // Inside the band the photo shows, adjusted.
        EXPECT_NE(pixelAt(*layer->compositeImage, 80, 60), c.border);
        EXPECT_NE(pixelAt(*layer->compositeImage, 80, 60), packColor(255, 0, 0, 255));
        layer->setCallback(nullptr);
    }
}
