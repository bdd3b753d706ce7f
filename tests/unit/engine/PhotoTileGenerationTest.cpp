/*
 * Checks how a PhotoTile layer lays out its tiles for a given block of settings: grids, row and
 * column bands, shapes taken from the pack, and the repeatability of the random draws. The fixture
 * wires a layer to a fixed preview picture and to a pack that holds one shape; the tests then edit
 * the layer's tile data, call generateTiles and inspect layer.tiles. The layer gets the picture
 * through its callback and the shape through the loader, so both have to be in place before
 * generateTiles runs. The line-run test needs no layer and calls findLineRuns directly on small
 * byte arrays.
 */
#include "LayerCallback.h"
#include "PhotoTile.h"
#include "SeededRandom.h"
#include "TileGeneration.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace
{
    using testing_support::makeImage;

    // Keeps the picture alive through its reference and hands the layer a plain pointer. Emptying
    // preview makes getPreviewImage return null, which is how a test takes the picture away.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makeImage(1400, 1000, packColor(255, 9, 9, 9));
    };

    // A layer on the 1400 x 1000 preview with every jitter off, laid out without a shape.
    class GenerationTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            layer.setCallback(&owner);
            // Tile size, extra tiles, ratio and curl are not set here, so a test has to set those
            // its expected values depend on.
            PhotoTileAutoTileData& block = layer.getTileData();
            block.tileShape = {};
            block.tileSizeShift = 0.0f;
            block.tileRotation = 0.0f;
            block.imageShift = 0.0f;
            block.pullToCenter = 0.0f;
            block.seed = 0.5f;
            // The loader reads shape at the moment of the call, so a test may replace the image
            // after SetUp and the next generateTiles works with the new one. Any other group or
            // name gives an empty reference, as for an item the pack lacks.
            layer.setPackImageLoader(
                [this](const juce::String& group, const juce::String& item)
                { return group == "Shapes" && item == "blob" ? shape : SxRef<SxImageRgbaBytes>(); });
        }
        // Detaches the layer while the owner still exists. The owner is also declared before the
        // layer, so it is destroyed after it.
        void TearDown() override { layer.setCallback(nullptr); }

        // Centres are cut down to whole pixels, so 214.28 compares as 214, and two tiles on the
        // same pixel fall together into one entry. A caller that cares about duplicates has to
        // compare the tile count as well.
        std::set<std::pair<int, int>> centres() const
        {
            std::set<std::pair<int, int>> points;
            for (const auto& tile : layer.tiles)
                points.emplace(static_cast<int>(tile->center.x), static_cast<int>(tile->center.y));
            return points;
        }

        // A disc filling the shape image, drawn hard-edged.
        void useDiscShape()
        {
            // Inside and outside differ in colour and not in alpha: both are opaque, white against
            // black. With radius 50 around (50, 50) the disc touches pixels 0 and 100, the first
            // and last of the 101.
            shape = makeImage(101, 101, packColor(255, 0, 0, 0));
            for (int y = 0; y < 101; ++y)
                for (int x = 0; x < 101; ++x)
                    if ((x - 50) * (x - 50) + (y - 50) * (y - 50) <= 50 * 50)
                        shape->setPixel(packColor(255, 255, 255, 255), x, y);
            layer.getTileData().tileShape = "blob";
        }

        PreviewOwner owner;
        PhotoTile layer;
        SxRef<SxImageRgbaBytes> shape;
    };
} // namespace

TEST_F(GenerationTest, GridCellsFollowTheTileSizeAndDensity)
{
    struct Case
    {
        float tileSize;
        float extraTiles;
        int ratio;
        std::vector<int> xs;
        std::vector<int> ys;
        float tileWidth;
        float tileHeight;
    };
    // The first case divides 1400 x 1000 into 7 columns and 5 rows of 200 pixels, so the centres
    // start at 100 and step by 200. The second keeps the columns but has 7 rows of 1000 / 7 =
    // 142.86, which gives 71.4, 214.3, 357.1 and so on, with tiles 1.5 times as wide as high. The
    // third leaves 2 columns of 700 and a single row.
    const Case cases[] = {
        { 0.0f,
          0.0f,
          0,
          { 100, 300, 500, 700, 900, 1100, 1300 },
          { 100, 300, 500, 700, 900 },
          88.8671875f,
          88.8671875f },
        { 1.0f,
          1.0f,
          1,
          { 100, 300, 500, 700, 900, 1100, 1300 },
          { 71, 214, 357, 500, 642, 785, 928 },
          430.6640625f,
          287.109375f },
        { 0.8f, 0.0f, 0, { 350, 1050 }, { 500 }, 362.304688f, 362.304688f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tileSize);
        PhotoTileAutoTileData& block = layer.getTileData();
        block.tileSize = c.tileSize;
        block.extraTiles = c.extraTiles;
        block.tileRatio = c.ratio;
        layer.generateTiles();
        std::set<std::pair<int, int>> expected;
        for (const int x : c.xs)
            for (const int y : c.ys)
                expected.emplace(x, y);
        EXPECT_EQ(centres(), expected);
        // The set above proves the positions; the count proves that no two tiles share one. It is
        // an ASSERT because tiles[0] is read next.
        ASSERT_EQ(layer.tiles.size(), expected.size());
        EXPECT_FLOAT_EQ(layer.tiles[0]->size.x, c.tileWidth);
        EXPECT_FLOAT_EQ(layer.tiles[0]->size.y, c.tileHeight);
    }
}

TEST_F(GenerationTest, BandsWithoutAShapeSpanThePicture)
{
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileSize = 0.5f;
    block.extraTiles = 0.0f;
    // Ratio 3 lays out rows, ratios 4 and 7 columns. Without a shape a band takes nine tenths of
    // the picture: 1400 x 0.9 = 1260 wide, or 1000 x 0.9 = 900 high.
    for (const int ratio : { 3, 4, 7 })
    {
        SCOPED_TRACE(ratio);
        block.tileRatio = ratio;
        layer.generateTiles();
        ASSERT_FALSE(layer.tiles.empty());
        for (const auto& tile : layer.tiles)
        {
            if (ratio == 3)
            {
                EXPECT_EQ(tile->center.x, 700.0f);
                EXPECT_FLOAT_EQ(tile->size.x, 1260.0f);
            }
            else
            {
                EXPECT_EQ(tile->center.y, 500.0f);
                EXPECT_FLOAT_EQ(tile->size.y, 900.0f);
            }
        }
    }
}

TEST_F(GenerationTest, ShapeBandsFollowTheShapesChords)
{
    // The disc is stretched over the picture: an ellipse with half-axes 700 and 500 around (700, 500).
    useDiscShape();
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileSize = 0.0f;
    block.extraTiles = 0.0f;

    block.tileRatio = 3;
    layer.generateTiles();
    ASSERT_FALSE(layer.tiles.empty());
    std::set<int> rows;
    for (const auto& tile : layer.tiles)
    {
        const int y = static_cast<int>(tile->center.y);
        EXPECT_TRUE(rows.insert(y).second) << "one tile per row";
        // t is the row's place in the ellipse, from -1 at the top to 1 at the bottom. Row 100
        // would give t = -0.8 and a chord of 1400 x 0.6 = 840, so a tile about 756 wide. The
        // tolerance allows for the coarse shape, where one of 101 pixels stretches over about 14
        // of the picture.
        const float t = (static_cast<float>(y) - 500.0f) / 500.0f;
        const float chord = 1400.0f * std::sqrt(std::max(0.0f, 1.0f - t * t));
        EXPECT_NEAR(tile->size.x, chord * 0.9f, 30.0f) << y;
        EXPECT_NEAR(tile->center.x, 700.0f, 8.0f);
    }

    // Column bands are never pulled: every tile stays on its column and on its chord's middle.
    block.tileRatio = 4;
    block.pullToCenter = 0.6f;
    layer.generateTiles();
    ASSERT_FALSE(layer.tiles.empty());
    std::set<int> columns;
    for (const auto& tile : layer.tiles)
    {
        const int x = static_cast<int>(tile->center.x);
        EXPECT_TRUE(columns.insert(x).second) << "one tile per column";
        // Columns stand at 44, 244, 444 and so on; a pull of 0.6 would move tiles off this step if
        // it were applied.
        EXPECT_EQ((x - 44) % 200, 0) << x;
        EXPECT_NEAR(tile->center.y, 500.0f, 8.0f);
    }
}

TEST_F(GenerationTest, AShapeThatCoversTheWholeRowMakesARunToItsLastPixel)
{
    // With every pixel set, a row's run goes from 0 to the last index 1399 and is 1399 long, one
    // less than the picture's width. Its middle, 699.5, and nine tenths of its length, 1259.1,
    // come out as the whole numbers 699 and 1259, where bands without a shape get 700 and 1260.
    shape = makeImage(10, 10, packColor(255, 255, 255, 255));
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileShape = "blob";
    block.tileRatio = 3;
    layer.generateTiles();
    ASSERT_FALSE(layer.tiles.empty());
    for (const auto& tile : layer.tiles)
    {
        EXPECT_EQ(tile->center.x, 699.0f);
        EXPECT_EQ(tile->size.x, 1259.0f);
    }
}

TEST_F(GenerationTest, ABandRunTooShortForATileStillCountsInTheLaterTilesIndex)
{
    // A shape of the preview's own size, so that its pixels are the mask's. On the first half of the
    // lines it is met only at a line's last pixel, a run without length that gives no tile; the later
    // lines cross it whole. Their tiles are those the whole shape gives on the same lines: the same
    // seeds, and with them the same sizes, angles and photo settings.
    struct Case
    {
        const char* name;
        int layout;
        std::function<bool(int, int)> inside;
    };
    const Case cases[] = {
        { "rows", 3, [](int x, int y) { return y >= 500 || x == 1399 || (x == 0 && y == 0); } },
        { "columns", 4, [](int x, int y) { return x >= 700 || y == 999 || (x == 0 && y == 0); } },
    };
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileShape = "blob";
    block.tileSize = 0.2f;
    // The jitters that SetUp switches off are on here, so a shift in the draws shows up in the
    // size, angle, curl or photo.
    block.tileSizeShift = 0.5f;
    block.tileRotation = 0.6f;
    block.imageShift = 0.4f;
    block.curl = 0.7f;
    block.pullToCenter = 0.3f;
    using Values = std::tuple<juce::Point<float>, juce::Point<float>, double, float, juce::Point<float>>;
    // Draws a shape from the predicate, generates the tiles and files their values under their
    // seeds. That lets the cut layout be matched with the whole one although it has fewer tiles.
    const auto layout = [&](const std::function<bool(int, int)>& inside)
    {
        shape = makeImage(1400, 1000, packColor(255, 0, 0, 0));
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1400; ++x)
                if (inside(x, y))
                    shape->setPixel(packColor(255, 255, 255, 255), x, y);
        layer.generateTiles();
        std::map<int32_t, Values> bySeed;
        for (const auto& tile : layer.tiles)
            bySeed[tile->seed] = { tile->center, tile->size, tile->orientation, tile->curl, tile->imagePlacement.size };
        return bySeed;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        block.tileRatio = c.layout;
        const auto whole = layout([](int, int) { return true; });
        const auto cut = layout(c.inside);
        // More than one tile must remain and at least one must be missing, or the comparison below
        // would show nothing.
        ASSERT_GT(cut.size(), 1u);
        ASSERT_LT(cut.size(), whole.size());
        for (const auto& [seed, values] : cut)
        {
            ASSERT_EQ(whole.count(seed), 1u) << "no tile of the whole shape has the seed " << seed;
            // Equality depends on the empty runs using up an index. Were they left out of the
            // count, the first tile on the later lines would take the seed that the whole shape
            // gives to its first line.
            EXPECT_EQ(values, whole.at(seed));
        }
    }
}

TEST(PhotoTileLineRuns, PairsTheCrossingsOfALine)
{
    struct Case
    {
        std::vector<uint8_t> line;
        int stride;
        std::vector<std::pair<int, int>> runs;
    };
    // A run holds the index of its first set sample and that of the first unset one after it, so
    // samples 2 and 3 give { 2, 4 }. A run still open at the end closes on the last index, so
    // samples 1 and 2 of three give { 1, 2 }. A value of 200 does not count as set.
    const Case cases[] = {
        { { 0, 0, 255, 255, 0 }, 1, { { 2, 4 } } },
        { { 255, 255, 0 }, 1, { { 0, 2 } } },
        { { 0, 255, 255 }, 1, { { 1, 2 } } },
        { { 0, 200, 0 }, 1, {} },
        { { 0, 255, 0, 255, 0 }, 1, { { 1, 2 }, { 3, 4 } } },
        { { 0, 9, 255, 9, 255, 9 }, 2, { { 1, 2 } } },
    };
    // The second argument counts samples, not bytes: 6 bytes with stride 2 are the 3 samples 0,
    // 255 and 255, and the 9s between them are stepped over.
    for (const Case& c : cases)
        EXPECT_EQ(TileGeneration::findLineRuns(c.line.data(), static_cast<int>(c.line.size()) / c.stride, c.stride), c.runs);
}

TEST_F(GenerationTest, PullDrawsTheTilesInwardsWithoutChangingTheirDraws)
{
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileSize = 0.3f;
    block.extraTiles = 0.5f;
    block.tileRatio = 0;
    block.tileRotation = 0.5f;

    // Tiles are matched by seed, since their positions may differ between the two passes.
    const auto layout = [&]
    {
        layer.generateTiles();
        std::map<int32_t, std::pair<double, juce::Point<float>>> bySeed;
        for (const auto& tile : layer.tiles)
            bySeed[tile->seed] = { tile->orientation, tile->center };
        return bySeed;
    };
    block.pullToCenter = 0.0f;
    const auto still = layout();
    block.pullToCenter = 0.6f;
    const auto pulled = layout();
    ASSERT_EQ(still.size(), pulled.size());
    const juce::Point<float> middle(700.0f, 500.0f);
    for (const auto& [seed, value] : still)
    {
        ASSERT_EQ(pulled.count(seed), 1u);
        EXPECT_EQ(pulled.at(seed).first, value.first) << "the same draws give the same angle";
        // A tile may stay where it is, and one pixel of slack is allowed.
        EXPECT_LE(pulled.at(seed).second.getDistanceFrom(middle), value.second.getDistanceFrom(middle) + 1.0f);
    }
}

TEST_F(GenerationTest, RegeneratingRepeatsTheTilesAndSelectsTheFirstAdded)
{
    useDiscShape();
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileSize = 0.2f;
    block.tileRatio = 2;
    block.tileSizeShift = 0.4f;
    block.tileRotation = 0.3f;
    block.imageShift = 0.4f;
    block.pullToCenter = 0.3f;
    block.curl = 0.2f;
    block.borderShape = "1_Scallops";
    block.borderSize = 0.7f;
    block.borderColor = packColor(255, 1, 2, 3);

    // Clears selectFirstPending first, so finding it true afterwards shows that generateTiles set
    // it.
    const auto snapshot = [&]
    {
        layer.selectFirstPending = false;
        layer.generateTiles();
        std::vector<std::tuple<int32_t, float, float, float, bool>> tiles;
        for (const auto& tile : layer.tiles)
            tiles.emplace_back(tile->seed, tile->center.x, tile->center.y, tile->curl, tile->isSelected);
        return tiles;
    };
    const auto first = snapshot();
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(snapshot(), first);
    EXPECT_TRUE(layer.selectFirstPending);
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const auto& t) { return std::get<4>(t); }), 1);
    // The block's borderShape arrives as a tile's borderImage. The shape size was not set above,
    // so the default 0.75 is expected, and the block's curl is an upper limit for the tile's own.
    for (const auto& tile : layer.tiles)
    {
        const auto& bordered = static_cast<const PhotoTilePlacement&>(*tile);
        EXPECT_EQ(bordered.borderImage, "1_Scallops");
        EXPECT_EQ(bordered.borderSize, 0.7f);
        EXPECT_EQ(bordered.borderColor, packColor(255, 1, 2, 3));
        EXPECT_EQ(bordered.borderShapeSize, 0.75f);
        EXPECT_LE(bordered.curl, 0.2f);
    }
}

TEST_F(GenerationTest, MissingShapesAndAbsurdSettingsStayBounded)
{
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileSize = 0.0f;
    block.tileRatio = 0;
    layer.generateTiles();
    const auto plain = centres();

    block.tileShape = "not in the pack";
    layer.generateTiles();
    EXPECT_EQ(centres(), plain) << "a missing shape lays out as no shape";

    block.tileShape = {};
    // Such a density would ask for an enormous grid; the result has to stay within 256 x 256 =
    // 65536 tiles.
    block.extraTiles = 1.0e30f;
    layer.generateTiles();
    EXPECT_LE(layer.tiles.size(), 256u * 256u);

    // extraTiles is still 1.0e30 here, so the not-a-number size is tried together with the extreme
    // density.
    block.tileSize = std::numeric_limits<float>::quiet_NaN();
    layer.generateTiles();
    for (const auto& tile : layer.tiles)
        EXPECT_TRUE(std::isfinite(tile->center.x) && std::isfinite(tile->size.x));

    owner.preview = {};
    layer.generateTiles();
    EXPECT_TRUE(layer.tiles.empty()) << "no picture, no tiles";
}
