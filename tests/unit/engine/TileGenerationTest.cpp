/*
 * Checks how the automatic tile layout turns a settings block, a preview size and an optional
 * shape mask into a list of tiles. Many tests build the Generation fixture, which starts from
 * settings without jitter, change a few numbers, call generateTiles and compare the tiles with the
 * layout rule worked out separately. Randomness enters in layers: the block's seed drives the
 * positions and the shuffle, and a tile then draws from its own seed. The number and order of
 * draws therefore matter as much as their values. Later tests cover regeneration, extreme settings
 * and the rendered bytes.
 */
#include "TileGeneration.h"
#include "LayerCallback.h"
#include "PhotoJoiner.h"
#include "SeededRandom.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

namespace
{
    using testing_support::makeImage;

    // Stands in for the layer's owner: an even grey preview fixes the picture size, and a counter
    // shows how often an undo state was asked for.
    class PreviewOwner : public LayerCallback
    {
    public:
        PreviewOwner(int width, int height) : preview(makeImage(width, height, packColor(255, 90, 90, 90))) {}
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        void saveUndoState() override { ++undoStates; }

        SxRef<SxImageRgbaBytes> preview;
        int undoStates = 0;
    };

    // A layer on a preview of the given size whose block lays out exact cells: no jitter of position or
    // size, no shape; the other numbers fixed.
    struct Generation
    {
        Generation(int width, int height) : owner(width, height)
        {
            // The layer is given the address of owner, which is declared before it and therefore
            // destroyed after it.
            layer.setCallback(&owner);
            // The loader captures this object and reads shape when it is called. A test can set
            // shape after construction, but the object must stay at its address.
            layer.setPackImageLoader(
                [this](const juce::String& group, const juce::String& item)
                { return group == "Shapes" && item == "test shape" ? shape : SxRef<SxImageRgbaBytes>(); });
            PhotoJoinerAutoTileData& block = *layer.autoTileData;
            // With both shifts at zero, a tile's centre follows from its cell alone; tests that
            // want jitter or other sizes overwrite these after construction.
            block.tileRatio = 0;
            block.tileSize = 0.0f;
            block.extraTiles = 0.0f;
            block.tileSizeShift = 0.0f;
            block.photoShift = 0.0f;
            block.tileShape = {};
            block.seed = 0.25f;
            block.tileRotation = 0.2f;
            block.imageShift = 0.3f;
            block.curl = 0.1f;
        }

        PhotoJoinerAutoTileData& block() { return *layer.autoTileData; }

        // A multiset ignores the shuffled list order yet still notices a cell that is missing or
        // laid twice.
        std::multiset<std::pair<float, float>> centres() const
        {
            std::multiset<std::pair<float, float>> all;
            for (const auto& tile : layer.tiles)
                all.insert({ tile->center.x, tile->center.y });
            return all;
        }

        PreviewOwner owner;
        PhotoJoiner layer;
        SxRef<SxImageRgbaBytes> shape;
        SxRef<SxImageRgbaBytes> relief = makeImage(16, 16, packColor(255, 128, 128, 128));
    };

    // Cell centres of the layout rule written out: columns outer, rows inner.
    std::multiset<std::pair<float, float>> expectedCentres(float width, float height, float f, float g, int m, int n)
    {
        const float t = width / static_cast<float>(m);
        const float u = height / static_cast<float>(n);
        // The pitch t comes from the picture and the cell size f from the settings, so the row
        // falls short of the width by t - f, split over both sides. For 1024, 22 columns and 45: t
        // is 46.545, the row spans 1022.455 and b is 0.773.
        const float b = (width - (static_cast<float>(m - 1) * t + f)) * 0.5f;
        const float d = (height - (static_cast<float>(n - 1) * u + g)) * 0.5f;
        std::multiset<std::pair<float, float>> all;
        // Centres are cut to whole pixels: with those numbers the first column lies at 23.27, so
        // 23, and the last at 1000.73, so 1000.
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                all.insert({ static_cast<float>(static_cast<int>(static_cast<float>(i) * t + b + 0.5f * f)),
                             static_cast<float>(static_cast<int>(static_cast<float>(j) * u + d + 0.5f * g)) });
        return all;
    }

    // The tile-random state whose next draw is exactly 1.0: the step's inverse applied to the all-ones state.
    int64_t stateBeforeADrawOfOne()
    {
        // One is right in its lowest bit for any odd multiplier; six doublings make that 64 bits.
        // The unsigned overflow is the arithmetic modulo 2^64 this needs.
        uint64_t inverse = 1;
        for (int i = 0; i < 6; ++i) // Newton's iteration doubles the correct low bits each time.
            inverse *= 2 - SeededRandom::multiplier * inverse;
        // Solves state * multiplier + increment = mask, the state with every kept bit set.
        return static_cast<int64_t>(((SeededRandom::mask - SeededRandom::increment) * inverse) & SeededRandom::mask);
    }
} // namespace

TEST(TileGeneration, GridLayoutsByTileRatio)
{
    // tileSize 0 on 1024 x 768: M = 1, f = 45; g = f / a.
    const struct
    {
        int32_t tileRatio;
        float extraTiles;
        float cellHeight;
        // The plain count is truncated before extraTiles is applied: 1024 / 45 is 22.76, cut to
        // 22, then 22 x 1.5 is 33. Scaling 22.76 first would give 34.
        int columns;
        int rows;
    } cases[] = {
        { 0, 0.0f, 45.0f, 22, 17 },  { 0, 0.5f, 45.0f, 33, 25 }, // 22 x 1.5 and 17 x 1.5, truncated after the product
        { 1, 0.0f, 30.0f, 22, 25 },  { 2, 0.0f, 56.25f, 22, 13 },
        { -1, 0.0f, 45.0f, 22, 17 }, // any value below the strips is a grid
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tileRatio " << c.tileRatio << ", extraTiles " << c.extraTiles);
        Generation generation(1024, 768);
        generation.block().tileRatio = c.tileRatio;
        generation.block().extraTiles = c.extraTiles;
        // Cleared first, so that true at the end can only come from generateTiles.
        generation.layer.selectFirstPending = false;
        generation.layer.generateTiles();

        EXPECT_EQ(generation.centres(), expectedCentres(1024.0f, 768.0f, 45.0f, c.cellHeight, c.columns, c.rows));
        ASSERT_EQ(generation.layer.tiles.size(), static_cast<size_t>(c.columns * c.rows));
        int selected = 0;
        for (const auto& tile : generation.layer.tiles)
        {
            EXPECT_EQ(tile->size, juce::Point<float>(45.0f, c.cellHeight));
            selected += tile->isSelected ? 1 : 0;
        }
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(generation.layer.selectFirstPending);
    }
}

TEST(TileGeneration, StripLayoutsAndEmptyLayouts)
{
    // tileSizeShift 0: every strip is 0.9 of the picture long.
    const struct
    {
        int32_t tileRatio;
        int width;
        int height;
        // Strips fill one axis only: 17 is the row count and 22 the column count of the
        // square-cell grid on the same picture.
        size_t count;
        juce::Point<float> size;
    } cases[] = {
        { 3, 1024, 768, 17, { 921.6f, 45.0f } }, // one strip per row, centred near the middle of the width
        { 4, 1024, 768, 22, { 45.0f, 691.2f } }, // one strip per column
        { 5, 1024, 768, 0, {} },
        { 9, 1024, 768, 0, {} },
        { 0, 30, 768, 0, {} },  // narrower than one cell (M = 0.75, f = 33.75)
        { 3, 1024, 20, 0, {} }, // lower than one cell
        { 0, 0, 0, 0, {} },     // no picture at all
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tileRatio " << c.tileRatio << " on " << c.width << " x " << c.height);
        Generation generation(c.width, c.height);
        if (c.width == 0)
            generation.layer.setCallback(nullptr);
        generation.block().tileRatio = c.tileRatio;
        generation.layer.generateTiles();
        ASSERT_EQ(generation.layer.tiles.size(), c.count);
        // Collects the coordinate along the strip's length. With tileRatio 3 each strip is centred
        // at x = 512, so 17 tiles leave a single entry; a stray one would add a second.
        std::set<float> across;
        for (const auto& tile : generation.layer.tiles)
        {
            EXPECT_NEAR(tile->size.x, c.size.x, 1e-3f);
            EXPECT_NEAR(tile->size.y, c.size.y, 1e-3f);
            across.insert(c.tileRatio == 3 ? tile->center.x : tile->center.y);
        }
        if (c.count > 0)
        {
            EXPECT_EQ(across, std::set<float> { c.tileRatio == 3 ? 512.0f : 384.0f });
        }
        EXPECT_TRUE(generation.layer.selectFirstPending);
    }
}

TEST(TileGeneration, EveryTileFollowsItsSeedsDrawSequence)
{
    Generation generation(1024, 768);
    PhotoJoinerAutoTileData& block = generation.block();
    block.seed = 0.637f;
    block.tileSizeShift = 0.4f;
    block.tileRotation = 0.3f;
    block.imageShift = 0.5f;
    block.imageVariation = 0.45f;
    block.colorVariation = 0.125f;
    block.saturateShift = -0.1f;
    block.curl = 0.2f;
    block.paperTexture = 0.2f;
    block.paperTextureScale = 0.55f;
    block.grain = 0.3f;
    block.paperFade = 0.4f;
    block.paperFadeColor = packColor(255, 10, 20, 30);
    generation.layer.generateTiles();
    ASSERT_EQ(generation.layer.tiles.size(), 22u * 17u);

    // Without jitter of the position a tile's centre tells its cell and so its place k in the
    // column-major order, from which its seed follows.
    const float t = 1024.0f / 22.0f;
    const float u = 768.0f / 17.0f;
    const float b = (1024.0f - (21.0f * t + 45.0f)) * 0.5f;
    const float d = (768.0f - (16.0f * u + 45.0f)) * 0.5f;
    for (const auto& tile : generation.layer.tiles)
    {
        // The list is shuffled, so its index says nothing about the cell. Truncation moved the
        // centre by less than one pixel against a pitch of about 46, and rounding to the nearest
        // cell undoes that.
        const long i = std::lround((tile->center.x - b - 22.5f) / t);
        const long j = std::lround((tile->center.y - d - 22.5f) / u);
        // 17 rows to a column: column 2, row 3 is place 37.
        const int k = static_cast<int>(i * 17 + j);
        // For the first cell, centred at (23, 22), this is 506 + 1 + 637 = 1144.
        const float sum = tile->center.x * tile->center.y + static_cast<float>(k + 1) + block.seed * 1000.0f;
        ASSERT_EQ(tile->seed, static_cast<int32_t>(static_cast<int64_t>(sum))) << k;

        SeededRandom draws(tile->seed);
        // With tileSizeShift 0.4 the factor runs from 0.95 to 1.05. One draw scales both sides, so
        // the tile keeps its proportions.
        const float s = draws.nextFloat() * 0.4f * 0.25f + 1.0f - 0.4f * 0.125f;
        EXPECT_EQ(tile->size, juce::Point<float>(45.0f * s, 45.0f * s));
        EXPECT_FLOAT_EQ(static_cast<float>(tile->orientation), draws.nextFloat() * 0.3f * 0.7f - 0.3f * 0.35f);
        // The corner update reseeds and takes five draws; the photo and the curl come next.
        SeededRandom after(tile->seed);
        for (int skip = 0; skip < 5; ++skip)
            after.nextFloat();
        // Sixth draw: the photo is enlarged by 2.5 to 7.5 percent. The following checks take the
        // seventh and eighth draws in turn, so changing their order would compare values with the
        // wrong draws.
        const float enlargement = (after.nextFloat() * 0.1f + 0.05f) * 0.5f + 1.0f;
        EXPECT_EQ(tile->imagePlacement.size, juce::Point<float>(1024.0f * enlargement, 768.0f * enlargement));
        EXPECT_EQ(tile->imagePlacement.center, juce::Point<float>(512.0f, 384.0f));
        EXPECT_FLOAT_EQ(static_cast<float>(tile->imagePlacement.orientation),
                        (after.nextFloat() * 0.1f - 0.05f) * 0.5f);
        EXPECT_FLOAT_EQ(tile->curl, after.nextFloat() * 0.2f);

        // These take no draw; they are the block's numbers copied over, imageVariation as
        // contrastVariation and saturateShift as saturation.
        EXPECT_EQ(tile->contrastVariation, 0.45f);
        EXPECT_EQ(tile->colorVariation, 0.125f);
        EXPECT_EQ(tile->saturation, -0.1f);
        EXPECT_EQ(tile->paperTexture, 0.2f);
        EXPECT_EQ(tile->paperTextureScale, 0.55f);
        EXPECT_EQ(tile->grain, 0.3f);
        EXPECT_EQ(tile->paperFade, 0.4f);
        EXPECT_EQ(tile->paperFadeColor, packColor(255, 10, 20, 30));
    }
}

TEST(TileGeneration, TheSameSeedGivesTheSameTilesInTheSameOrder)
{
    // Each call builds a fresh layer, so equal results cannot come from reused tiles, and the
    // vector keeps list order so that a different shuffle shows up.
    const auto snapshot = [](float seed, float photoShift)
    {
        Generation generation(900, 700);
        generation.block().seed = seed;
        generation.block().photoShift = photoShift;
        generation.block().tileSizeShift = 0.3f;
        generation.block().tileRotation = 0.25f;
        generation.block().extraTiles = 0.4f;
        generation.layer.generateTiles();
        std::vector<std::tuple<float, float, float, double, int32_t, float>> tiles;
        for (const auto& tile : generation.layer.tiles)
            tiles.emplace_back(tile->center.x, tile->center.y, tile->size.x, tile->orientation, tile->seed,
                               tile->imagePlacement.size.x);
        return tiles;
    };
    const auto first = snapshot(0.42f, 0.5f);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(snapshot(0.42f, 0.5f), first);
    EXPECT_NE(snapshot(0.43f, 0.5f), first);

    // With photoShift 0 the tiles sit on their cell centres, but the two draws per cell are still
    // taken: the positions differ from a jittered run while the shuffle sees the same draw count.
    const auto still = snapshot(0.42f, 0.0f);
    EXPECT_EQ(still.size(), first.size());
    EXPECT_NE(still, first);
}

TEST(TileGeneration, ShapeMaskStretchesTheShapesBrightBoxAndKeepsCellsOnIt)
{
    // 40 x 40, black but for a bright box (10, 10)-(29, 29) of which only its left half and its
    // right column are bright: stretched over the picture, the left half of the picture is kept.
    auto shape = makeImage(40, 40, packColor(255, 0, 0, 0));
    for (int y = 10; y < 30; ++y)
    {
        for (int x = 10; x < 20; ++x)
            shape->setPixel(packColor(255, 255, 255, 255), x, y);
        // This column alone stretches the bright box to x = 29. Without it the box would end at 19
        // and be bright throughout, and no tile would be dropped.
        shape->setPixel(packColor(255, 255, 255, 255), 29, y);
    }

    // A shape the pack lacks generates as if there were none.
    for (const char* name : { "test shape", "missing", "" })
    {
        SCOPED_TRACE(name);
        Generation generation(1024, 768);
        generation.shape = shape;
        generation.block().tileShape = name;
        generation.layer.generateTiles();
        const bool masked = juce::String(name) == "test shape";
        // Source column of picture column x: trunc(x * 19 / 1023); columns 0..9 of the box are bright.
        size_t expected = 0;
        // Centre 535 maps to column 9.94, cut to 9, and is kept; the next, 581, maps to 10. That
        // leaves 12 of 22 columns, 12 x 17 = 204 tiles. The last centre, 1000, maps to 18, so the
        // bright column 19 adds none.
        for (const auto& centre : expectedCentres(1024.0f, 768.0f, 45.0f, 45.0f, 22, 17))
            if (!masked || static_cast<int>(centre.first * 19.0f / 1023.0f) <= 9)
                ++expected;
        EXPECT_EQ(generation.layer.tiles.size(), expected);
        for (const auto& tile : generation.layer.tiles)
        {
            if (masked)
            {
                EXPECT_LT(tile->center.x, 540.0f);
            }
        }
    }
}

TEST(TileGeneration, JitteredPositionsOutsideThePictureAreOutsideTheShape)
{
    const auto generate = [](const char* shapeName)
    {
        // Held by pointer because the loader and the callback refer into the object; moving it out
        // of the lambda would leave them at the old address.
        auto generation = std::make_unique<Generation>(1024, 768);
        // The shape is white all over, so a tile it drops must lie outside the picture.
        generation->shape = makeImage(8, 8, packColor(255, 255, 255, 255));
        generation->block().tileShape = shapeName;
        generation->block().photoShift = 4.0f;
        generation->layer.generateTiles();
        return generation;
    };
    const auto inside = [](const PhotoJoinerPlacement& tile)
    { return tile.center.x >= 0.0f && tile.center.y >= 0.0f && tile.center.x < 1024.0f && tile.center.y < 768.0f; };

    const auto unmasked = generate("");
    EXPECT_EQ(unmasked->layer.tiles.size(), 22u * 17u);
    EXPECT_FALSE(std::all_of(unmasked->layer.tiles.begin(), unmasked->layer.tiles.end(),
                             [&](const auto& tile) { return inside(*tile); }));

    const auto white = generate("test shape");
    EXPECT_LT(white->layer.tiles.size(), 22u * 17u);
    EXPECT_FALSE(white->layer.tiles.empty());
    for (const auto& tile : white->layer.tiles)
        EXPECT_TRUE(inside(*tile)) << tile->center.x << ", " << tile->center.y;
}

TEST(TileGeneration, ShuffleKeepsADrawOfOneInsideTheList)
{
    const int64_t state = stateBeforeADrawOfOne();
    seedTileRandom(0); // counts as seeded, so setting the state below is not replaced by a clock seed
    setTileRandomState(state);
    // Proves the computed state and also uses up its draw, which is why the state is set again
    // before each shuffle.
    ASSERT_EQ(nextTileRandomFloat(), 1.0f);

    std::vector<int> single { 7 };
    setTileRandomState(state);
    // 1.0 x 1 gives index 1, past the end of a one-entry list, unless it is limited to 0.
    TileGeneration::shuffle(single);
    EXPECT_EQ(single, std::vector<int> { 7 });

    // Three entries: the first draw (1.0) swaps the first with the last; the two later draws are
    // whatever the generator gives after it.
    SeededRandom later(state);
    later.nextFloat();
    // Starts with the first swap done: 1.0 x 3 gives 3, limited to 2, which turns 1, 2, 3 into 3,
    // 2, 1. Later entries also draw from the whole list, not just from what remains of it.
    std::vector<int> expected { 3, 2, 1 };
    std::swap(expected[1], expected[static_cast<size_t>(std::min(2, static_cast<int>(later.nextFloat() * 3.0f)))]);
    std::swap(expected[2], expected[static_cast<size_t>(std::min(2, static_cast<int>(later.nextFloat() * 3.0f)))]);
    std::vector<int> three { 1, 2, 3 };
    setTileRandomState(state);
    TileGeneration::shuffle(three);
    EXPECT_EQ(three, expected);
}

TEST(TileGeneration, HostileBlocksGiveBoundedLayouts)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float tileSize;
        float extraTiles;
        float seed;
        float photoShift;
        int32_t tileRatio;
        // An upper limit, not an exact count; 0 demands an empty layout. Both axes stop at 256
        // cells, so a grid has at most 65536 tiles and a strip layout 256. An extreme seed or
        // photoShift must not raise the usual 374.
        size_t most;
    } cases[] = {
        { 0.0f, 1e30f, 0.5f, 0.0f, 0, 256u * 256u },
        { -0.26f, 0.0f, 0.5f, 0.0f, 0, 0 }, // a negative cell size
        { nan, 0.0f, 0.5f, 0.0f, 0, 0 },
        { inf, 0.0f, 0.5f, 0.0f, 0, 0 },
        { 0.0f, 0.0f, 1e30f, 1e30f, 0, 22u * 17u },
        { 0.0f, 0.0f, nan, inf, 0, 22u * 17u },
        { 0.0f, 1e30f, 0.5f, 0.0f, 3, 256u },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tileSize << " " << c.extraTiles << " " << c.seed << " " << c.photoShift);
        Generation generation(1024, 768);
        generation.block().tileSize = c.tileSize;
        generation.block().extraTiles = c.extraTiles;
        generation.block().seed = c.seed;
        generation.block().photoShift = c.photoShift;
        generation.block().tileRatio = c.tileRatio;
        generation.layer.generateTiles();
        EXPECT_LE(generation.layer.tiles.size(), c.most);
    }
}

TEST(TileGeneration, RegenerationReplacesEditedTilesAndRecordsAnUndoState)
{
    Generation generation(600, 400);
    generation.layer.generateTiles();
    const size_t count = generation.layer.tiles.size();
    ASSERT_GT(count, 0u);
    const juce::Point<float> firstCentre = generation.layer.tiles.front()->center;
    // Two edits of different kinds, a moved tile and a removed one; regeneration has to undo both.
    generation.layer.tiles.front()->center += juce::Point<float>(17.0f, 3.0f);
    generation.layer.tiles.pop_back();
    generation.layer.setNeedsRender(false);

    generation.layer.regenerateTiles(false);
    EXPECT_EQ(generation.layer.tiles.size(), count);
    // The seed is unchanged, so the shuffle puts the same cell in front again.
    EXPECT_EQ(generation.layer.tiles.front()->center, firstCentre);
    // generateTiles ran once before this, so a count of one also shows that it records nothing
    // itself.
    EXPECT_EQ(generation.owner.undoStates, 1);
    EXPECT_TRUE(generation.layer.needsRender());
}

namespace
{
    // The open wizard's list selections as the layer's controls answer them.
    struct WizardLists : PhotoJoinerControlsView
    {
        int getWizardListSelection(const juce::String& listName) const override
        {
            // Any other list name answers -1, the same as no selection.
            return listName == "shapeImageList" ? shapeIndex : -1;
        }
        int shapeIndex = -1;
    };
} // namespace

TEST(TileGeneration, RegenerationTakesTheShapeTheOpenWizardSelects)
{
    const struct
    {
        bool wizardOpen;
        // Only an index within the three names replaces the shape: 1 picks Checkered, while -1 and
        // 3 leave Kept in place, as does a closed wizard.
        int index;
        const char* shape;
    } cases[] = {
        { true, 1, "Checkered" }, { true, 0, "00_shape" }, { true, -1, "Kept" },
        { true, 3, "Kept" },      { false, 1, "Kept" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wizardOpen << " " << c.index);
        Generation generation(300, 200);
        generation.layer.setPackItemNames(
            [](const juce::String& group)
            {
                return group == "Shapes" ? juce::StringArray { "00_shape", "Checkered", "Vertical_Stripes" }
                                         : juce::StringArray();
            });
        generation.block().tileShape = "Kept";
        WizardLists lists;
        lists.shapeIndex = c.index;
        if (c.wizardOpen)
            generation.layer.setControls(&lists);
        generation.layer.regenerateTiles(false);
        EXPECT_EQ(generation.block().tileShape, c.shape);
        EXPECT_EQ(generation.owner.undoStates, 1);
    }
}

TEST(TileGeneration, SharedSeedsAndFactors)
{
    // The tile seed keeps the low 32 bits of the 64-bit truncation.
    EXPECT_EQ(TileGeneration::tileSeed({ 100.0f, 50.0f }, 0, 0.5f), 5501);
    EXPECT_EQ(TileGeneration::tileSeed({ -3.0f, 5.0f }, 0, 0.0f), -14);
    EXPECT_EQ(TileGeneration::tileSeed({ 65536.0f, 65537.0f }, 0, 0.0f), 65536); // 2^32 + 65536 (+ 1 lost)
    // The product overflows to infinity, which has no integer value; the seed is then 0.
    EXPECT_EQ(TileGeneration::tileSeed({ 1e30f, 1e30f }, 0, 0.0f), 0);
    EXPECT_EQ(TileGeneration::generationSeed(0.637f), 637);
    EXPECT_EQ(TileGeneration::generationSeed(-0.0019f), -1);
    EXPECT_EQ(TileGeneration::cellCount(22.9f), 22);
    // Counts are held between 0 and maxCellsPerAxis; within that range the fraction is dropped.
    EXPECT_EQ(TileGeneration::cellCount(-3.0f), 0);
    EXPECT_EQ(TileGeneration::cellCount(1e9f), TileGeneration::maxCellsPerAxis);
    PhotoJoiner layer;
    for (const auto& [ratio, aspect] : { std::pair { 0, 1.0f }, { 1, 1.5f }, { 2, 0.8f }, { 3, 1.0f }, { 4, 1.0f } })
    {
        layer.autoTileData->tileRatio = ratio;
        EXPECT_EQ(layer.tileAspectRatio(), aspect) << ratio;
    }
}

TEST(TileGeneration, AGeneratedTileLayerRendersTheSameBytesTwice)
{
    // A photo whose pixels differ from their neighbours, so that where each tile samples shows.
    auto photo = makeImage(160, 120, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            photo->setPixel(packColor(255, static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2),
                                      static_cast<uint8_t>((x * y) & 0xFF)),
                            x, y);
    auto checkered = makeImage(4, 4, packColor(255, 0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = (y % 2); x < 4; x += 2)
            checkered->setPixel(packColor(255, 255, 255, 255), x, y);

    const auto render = [&](int32_t tileRatio, const char* shapeName, float seed)
    {
        // Seeded before the fixture is built, since construction draws the defaults. Two renders
        // then differ only in the arguments.
        seedSystemRandom(5); // the block's other numbers come from the randomised defaults
        Generation generation(160, 120);
        generation.shape = checkered;
        PhotoJoinerAutoTileData& block = generation.block();
        block.tileRatio = tileRatio;
        block.tileShape = shapeName;
        block.seed = seed;
        block.photoShift = 0.5f;
        block.tileSizeShift = 0.3f;
        LayerRenderContext context;
        context.inputImage = photo.get();
        context.baseOutputImage = photo.get();
        // generateTiles is not called here: rendering has to bring the tiles about itself.
        generation.layer.renderCached(context);
        const SxImageRgbaBytes& output = *generation.layer.getOutputImage();
        return std::vector<uint8_t>(output.data, output.data + output.rowBytes() * static_cast<size_t>(output.height));
    };

    // Guards against a render that merely returns the photo, which would also be the same twice.
    const std::vector<uint8_t> original(photo->data,
                                        photo->data + photo->rowBytes() * static_cast<size_t>(photo->height));
    const struct
    {
        int32_t tileRatio;
        const char* shape;
    } layouts[] = { { 0, "" }, { 1, "test shape" }, { 3, "" }, { 4, "test shape" } };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(testing::Message() << "tileRatio " << layout.tileRatio << " " << layout.shape);
        const std::vector<uint8_t> first = render(layout.tileRatio, layout.shape, 0.3f);
        EXPECT_NE(first, original);
        EXPECT_EQ(render(layout.tileRatio, layout.shape, 0.3f), first);
        // A seed without effect would pass the repeat check too; this one rules it out.
        EXPECT_NE(render(layout.tileRatio, layout.shape, 0.7f), first);
    }
}
