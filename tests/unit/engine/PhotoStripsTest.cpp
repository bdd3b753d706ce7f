/*
 * Exercises the strip variant of the tile layer: scanning a shape picture in rows, columns or
 * rays, turning each crossing into a strip, and then jittering, saving, lighting and rendering the
 * strips. StripsScene switches the jitter off so that positions can be worked out by hand, while
 * generateJittered turns it on for the repeatability tests. RenderScene goes further and compares
 * the bytes of whole renders. Generation shuffles the strips, so tests sort them or match them by
 * seed before comparing. The scenes own preview, layer and context together, and detach the
 * layer's callback on the way out.
 */
#include "PhotoStrips.h"
#include "LayerCallback.h"
#include "LayerTestDoubles.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace
{
    using testing_support::makeImage;
    using testing_support::makeReliefTexture;
    using testing_support::pixelAt;

    class PreviewOwner : public LayerCallback
    {
    public:
        PreviewOwner(int width, int height) : preview(makeImage(width, height, packColor(255, 90, 120, 150))) {}
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview;
    };

    // A shape whose pixels are white where inside(x, y) holds and black elsewhere.
    SxRef<SxImageRgbaBytes> makeShape(int width, int height, const std::function<bool(int, int)>& inside)
    {
        // Starts opaque black and paints the inside white, because only pixels brighter than 200
        // count as shape.
        auto shape = makeImage(width, height, packColor(255, 0, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (inside(x, y))
                    storePixel(shape->getRow(y) + x * 4, packColor(255, 255, 255, 255));
        return shape;
    }

    // Gives the same picture for any name asked for. The optional askedFor is written through a
    // plain pointer on each call, so it must exist whenever the layer loads something.
    PackImageLoader loaderOf(SxRef<SxImageRgbaBytes> shape, juce::String* askedFor = nullptr)
    {
        // The lambda holds its own reference to the shape, which keeps the picture alive as long
        // as the loader.
        return [shape, askedFor](const juce::String& group, const juce::String& item) -> SxRef<SxImageRgbaBytes>
        {
            if (askedFor != nullptr)
                *askedFor = group + "/" + item;
            return shape;
        };
    }

    // A strip layer over a preview of the given size, with no jitter: strips sit exactly on their runs.
    struct StripsScene
    {
        // With these settings at zero the jitter formulas fall away: the pull is 0, the size
        // factor 1 and the tilt 0. The strip size and extra strips also start at their smallest,
        // and tests raise them when they need fewer or denser lines.
        StripsScene(int width, int height, SxRef<SxImageRgbaBytes> shape, int layout) : owner(width, height)
        {
            layer.setCallback(&owner);
            layer.setPackImageLoader(loaderOf(std::move(shape)));
            PhotoStripsAutoTileData& block = layer.stripsData();
            // tileRatio selects the layout here: 0 for rows, 1 for columns, 2 for rays.
            block.tileRatio = layout;
            block.tileSize = 0.0f;
            block.extraTiles = 0.0f;
            block.pullToCenter = 0.0f;
            block.tileSizeShift = 0.0f;
            block.tileRotation = 0.0f;
            block.imageShift = 0.0f;
            block.seed = 0.25f;
        }
        ~StripsScene() { layer.setCallback(nullptr); }

        const PhotoStripsPlacement& strip(size_t i) const
        {
            // The plain cast relies on the strip layer filling its list with strips; at() throws
            // on an index past the end instead of reading beyond it.
            return static_cast<const PhotoStripsPlacement&>(*layer.tiles.at(i));
        }

        // The strips ordered by centre, so that tests read them independently of the shuffle.
        std::vector<const PhotoJoinerPlacement*> byPosition() const
        {
            std::vector<const PhotoJoinerPlacement*> sorted;
            for (const auto& tile : layer.tiles)
                sorted.push_back(tile.get());
            // Orders by y first and x second, so rows come top to bottom and the strips of one row
            // left to right. The pointers are good only until the strips are generated again.
            std::sort(sorted.begin(), sorted.end(),
                      [](const PhotoJoinerPlacement* a, const PhotoJoinerPlacement* b)
                      { return std::make_pair(a->center.y, a->center.x) < std::make_pair(b->center.y, b->center.x); });
            return sorted;
        }

        // Declared before the layer, so it is built first and destroyed last, and the layer can
        // use the preview throughout its life.
        PreviewOwner owner;
        PhotoStrips layer;
    };

    SxRef<SxImageRgbaBytes> fullShape(int width, int height)
    {
        return makeShape(width, height, [](int, int) { return true; });
    }

    // Generates the scene's strips with every jitter of the block at work.
    void generateJittered(StripsScene& scene)
    {
        // Leaves layout, strip size and density alone, so a caller has to set those before
        // calling, as the strips are generated at the end.
        PhotoStripsAutoTileData& block = scene.layer.stripsData();
        block.pullToCenter = 0.4f;
        block.tileSizeShift = 0.3f;
        block.tileRotation = 0.4f;
        block.imageShift = 0.3f;
        block.curl = 0.5f;
        block.edgeCurl = 0.8f;
        block.seed = 0.731f;
        scene.layer.generateStrips();
    }

    bool isFinite(const PhotoJoinerPlacement& strip)
    {
        // Maps a point one pixel off the centre into the strip's own 0..1 coordinates. Besides the
        // plain fields this tests the transform, which a size of zero would turn into infinity or
        // not-a-number.
        float u = strip.center.x + 1.0f;
        float v = strip.center.y + 1.0f;
        strip.pointToUnit(u, v);
        return std::isfinite(strip.center.x) && std::isfinite(strip.center.y) && std::isfinite(strip.size.x) &&
               std::isfinite(strip.size.y) && strip.size.x > 0.0f && strip.size.y > 0.0f && std::isfinite(u) &&
               std::isfinite(v);
    }
} // namespace

TEST(PhotoStrips, NewLayerHasAStripLayoutAndAStripBlock)
{
    // Several seeds, because layout and pull are drawn at random and one lucky draw would not
    // prove their ranges.
    for (const int64_t seed : { 1, 2, 3, 4, 5, 6, 7, 8 })
    {
        SCOPED_TRACE(seed);
        seedSystemRandom(seed);
        const PhotoStrips prototype;
        // Made through the prototype, so the test also covers that the virtual creation yields a
        // strip layer with a strip block and not the plain tile kind.
        const std::unique_ptr<Layer> created = prototype.createInstance();
        auto* layer = dynamic_cast<PhotoStrips*>(created.get());
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(dynamic_cast<PhotoStripsAutoTileData*>(layer->autoTileData.get()), nullptr);
        const PhotoStripsAutoTileData& block = layer->stripsData();
        EXPECT_GE(block.tileRatio, 0);
        EXPECT_LE(block.tileRatio, 2);
        EXPECT_GE(block.pullToCenter, 0.1f);
        EXPECT_LE(block.pullToCenter, 0.6f);
        // Not part of the random draw: a new layer starts with flat corners.
        EXPECT_EQ(block.edgeCurl, 0.0f);
        EXPECT_TRUE(layer->tiles.empty());
        EXPECT_TRUE(layer->needsTileGeneration);
        EXPECT_EQ(layer->getDisplayName(), "Photo Strips");
        // Shared tile code creates placements through this call, so it has to yield strips or
        // edgeCurl would be lost.
        EXPECT_NE(dynamic_cast<PhotoStripsPlacement*>(layer->createPlacement().get()), nullptr);
    }
}

TEST(PhotoStrips, RandomizingKeepsEdgeCurlAndResetRenewsTheBlockInPlace)
{
    PhotoStrips layer;
    const PhotoJoinerAutoTileData* block = layer.autoTileData.get();
    // The two steps treat this value differently: randomizing leaves 0.7 alone, while the reset
    // sets it back to 0.
    layer.stripsData().edgeCurl = 0.7f;
    layer.stripsData().tileShape = "custom";
    layer.tiles.push_back(std::make_unique<PhotoStripsPlacement>());

    layer.randomizeSettings();
    EXPECT_EQ(layer.stripsData().edgeCurl, 0.7f);
    EXPECT_TRUE(layer.tiles.empty());

    layer.resetToDefaults();
    // Same address as before the reset: the strip block is renewed in place, so a pointer to it
    // stays good.
    EXPECT_EQ(layer.autoTileData.get(), block);
    EXPECT_EQ(layer.stripsData().edgeCurl, 0.0f);
    EXPECT_EQ(layer.stripsData().tileShape, "00_shape");
}

TEST(PhotoStrips, AspectDivisorFollowsTheLayout)
{
    PhotoStrips layer;
    // Columns use 1.5 and rays 0.8. Rows, and numbers that are no strip layout such as 3 and 7,
    // use 1.
    const std::pair<int, float> cases[] = { { 0, 1.0f }, { 1, 1.5f }, { 2, 0.8f }, { 3, 1.0f }, { 7, 1.0f } };
    for (const auto& [layout, aspect] : cases)
    {
        layer.autoTileData->tileRatio = layout;
        EXPECT_EQ(layer.tileAspectRatio(), aspect) << layout;
    }
}

TEST(PhotoStrips, StripsAndBlockSurviveSaveAndLoad)
{
    for (const bool forUndo : { false, true })
    {
        SCOPED_TRACE(forUndo);
        LayerSaveOptions options;
        options.forUndo = forUndo;
        PreviewOwner owner(400, 300);
        PhotoStrips layer;
        layer.setCallback(&owner);
        layer.stripsData().pullToCenter = 0.42f;
        layer.stripsData().edgeCurl = 0.3f;
        layer.stripsData().tileRatio = 2;
        // Quarters are exact in binary, so they can be compared without tolerance after a trip
        // through text. The zero in the middle checks that a value equal to the default comes back
        // too.
        for (const float edgeCurl : { 0.25f, 0.0f, 0.75f })
        {
            auto strip = std::make_unique<PhotoStripsPlacement>();
            // Gives centres at x = 125, 100 and 175, so a mix-up of the order of strips would
            // show.
            strip->center = { 100.0f + edgeCurl * 100.0f, 50.0f };
            strip->size = { 200.0f, 20.0f };
            strip->edgeCurl = edgeCurl;
            strip->seed = 17;
            strip->updateCorners();
            layer.tiles.push_back(std::move(strip));
        }

        SxPropertySet set;
        layer.saveToPropertySet(set, options);
        // A strip's values are keyed by its index, here tile0 and tile2.
        EXPECT_EQ(set.getValue("tile0edgeCurl"), "0.25");
        EXPECT_EQ(set.getValue("tile2edgeCurl"), "0.75");
        // The two block keys close the set, after every key of the tile effect.
        const juce::StringArray keys = set.getAllProperties().getAllKeys();
        // Guards the index arithmetic below, which would go negative with fewer than two keys.
        ASSERT_GE(keys.size(), 2);
        // The cast text is literally part of the stored key. Changing its spelling, or the place
        // of the keys in the set, fails here, and a set stored under the old spelling would lose
        // the value on loading.
        EXPECT_EQ(keys[keys.size() - 2], "((PhotoStripsAutoTileData *)autoTileData)->pullToCenter");
        EXPECT_EQ(keys[keys.size() - 1], "((PhotoStripsAutoTileData *)autoTileData)->edgeCurl");

        PhotoStrips loaded;
        loaded.setCallback(&owner);
        loaded.loadFromPropertySet(set, options);
        EXPECT_FLOAT_EQ(loaded.stripsData().pullToCenter, 0.42f);
        EXPECT_FLOAT_EQ(loaded.stripsData().edgeCurl, 0.3f);
        EXPECT_EQ(loaded.stripsData().tileRatio, 2);
        ASSERT_EQ(loaded.tiles.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            // The loaded objects must really be strips; the checked cast gives null for a plain
            // tile.
            const auto* strip = dynamic_cast<const PhotoStripsPlacement*>(loaded.tiles[i].get());
            ASSERT_NE(strip, nullptr);
            const auto& original = static_cast<const PhotoStripsPlacement&>(*layer.tiles[i]);
            EXPECT_EQ(strip->edgeCurl, original.edgeCurl);
            EXPECT_EQ(strip->center, original.center);
            EXPECT_EQ(strip->size, original.size);
            EXPECT_EQ(strip->seed, 17);
        }
        loaded.setCallback(nullptr);
        layer.setCallback(nullptr);
    }
}

TEST(PhotoStrips, ASetOfAnotherTileEffectLoadsWithoutStripValues)
{
    PreviewOwner owner(400, 300);
    PhotoJoiner other;
    // A layout number the strip layer does not know, which must survive loading unchanged.
    other.autoTileData->tileRatio = 4;
    other.tiles.push_back(std::make_unique<PhotoJoinerPlacement>());
    SxPropertySet set;
    other.saveToPropertySet(set, {});

    PhotoStrips layer;
    layer.setCallback(&owner);
    layer.setPackImageLoader(loaderOf(fullShape(40, 30)));
    // Non-zero before loading, so the checks show that a missing key sets 0 and does not leave the
    // former value standing.
    layer.stripsData().pullToCenter = 0.5f;
    layer.stripsData().edgeCurl = 0.5f;
    layer.loadFromPropertySet(set, {});
    EXPECT_EQ(layer.stripsData().pullToCenter, 0.0f);
    EXPECT_EQ(layer.stripsData().edgeCurl, 0.0f);
    EXPECT_EQ(layer.stripsData().tileRatio, 4);
    ASSERT_EQ(layer.tiles.size(), 1u);
    EXPECT_EQ(static_cast<const PhotoStripsPlacement&>(*layer.tiles[0]).edgeCurl, 0.0f);

    // Layouts 3 and 4 are no strip layout.
    layer.generateStrips();
    // An unknown layout still clears the list: the tile that was just loaded is gone and no strip
    // takes its place.
    EXPECT_TRUE(layer.tiles.empty());
    layer.setCallback(nullptr);
}

TEST(PhotoStrips, CopyTakesEdgeCurlAndSharesTheImage)
{
    PhotoStripsPlacement source;
    source.edgeCurl = 0.6f;
    source.curl = 0.2f;
    source.customImage = makeImage(4, 4, 0);
    source.imageLocation = "a.png";
    PhotoStripsPlacement copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.edgeCurl, 0.6f);
    EXPECT_EQ(copy.curl, 0.2f);
    // Same object, not an equal copy: the two strips share one image.
    EXPECT_EQ(copy.customImage.get(), source.customImage.get());

    // A plain tile as the source leaves the strip's own edgeCurl alone.
    PhotoJoinerPlacement tile;
    tile.curl = 0.1f;
    // The source has no edgeCurl to give. The copy must notice this and take only the common
    // fields, not read the source as if it were a strip.
    copy.copyFrom(tile);
    EXPECT_EQ(copy.curl, 0.1f);
    EXPECT_EQ(copy.edgeCurl, 0.6f);
}

TEST(PhotoStrips, LinesAreLaidOutByStripSizeAndDensity)
{
    struct Case
    {
        const char* name;
        int layout;
        float tileSize;
        float extraTiles;
        // The expected positions fit lines set in the middle of equal steps and cut to whole
        // pixels. With 36 rows over 1000 pixels the step is 27.78, which gives 13.89, 41.67 and
        // 986.1, thus 13, 41 and 986. With 20 rows the step is 50 and gives 25, 75 and 975.
        int lines;       // rows or columns scanned, one strip each over a full shape
        int first;       // position of the first line
        int second;      // and of the second
        int last;        // and of the last
        float thickness; // the strip's extent across its line
    };
    const Case cases[] = {
        { "rows, smallest strips", 0, 0.0f, 0.0f, 36, 13, 41, 986, 13.671875f },
        { "rows, denser", 0, 0.5f, 0.5f, 20, 25, 75, 975, 54.6875f },
        { "columns, smallest strips", 1, 0.0f, 0.0f, 51, 13, 41, 1386, 13.671875f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StripsScene scene(1400, 1000, fullShape(1400, 1000), c.layout);
        scene.layer.stripsData().tileSize = c.tileSize;
        scene.layer.stripsData().extraTiles = c.extraTiles;
        scene.layer.generateStrips();
        ASSERT_EQ(scene.layer.tiles.size(), static_cast<size_t>(c.lines));

        std::vector<int> positions;
        // Rows and columns go through the same checks with the axes swapped: along the line the
        // strip has its length, across it the thickness.
        for (const auto& tile : scene.layer.tiles)
        {
            const bool rows = c.layout == 0;
            positions.push_back(static_cast<int>(rows ? tile->center.y : tile->center.x));
            // Every line crosses the whole shape once: one run from 0 to the last pixel, 90 % of it long.
            EXPECT_EQ(rows ? tile->center.x : tile->center.y, rows ? 699.0f : 499.0f);
            // The run ends on the last pixel's index, so a row is 1399 long and not 1400: the
            // middle 699.5 is cut to 699 and 90 % of it, 1259.1, to 1259. A column is 999 long and
            // gives 499 and 899.
            EXPECT_EQ(rows ? tile->size.x : tile->size.y, rows ? 1259.0f : 899.0f);
            EXPECT_FLOAT_EQ(rows ? tile->size.y : tile->size.x, c.thickness);
            // A column's strip is not a turned row strip: its width and height are exchanged and
            // its angle stays 0.
            EXPECT_EQ(tile->orientation, 0.0);
        }
        // Sorted because generation leaves the strips shuffled.
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(positions[0], c.first);
        EXPECT_EQ(positions[1], c.second);
        EXPECT_EQ(positions.back(), c.last);
    }
}

TEST(PhotoStrips, EachRunOfALineBecomesOneStrip)
{
    // Two bands, 0..59 and 140..199, over the whole height: every row crosses the shape twice.
    const auto bands = makeShape(200, 100, [](int x, int) { return x < 60 || x >= 140; });
    StripsScene rows(200, 100, bands, 0);
    rows.layer.stripsData().tileSize = 1.0f;
    rows.layer.generateStrips();
    const auto sorted = rows.byPosition();
    ASSERT_FALSE(sorted.empty());
    ASSERT_EQ(sorted.size() % 2, 0u);
    // Sorting by y and then x puts the two strips of a row side by side, the left band's first.
    for (size_t i = 0; i < sorted.size(); i += 2)
    {
        EXPECT_EQ(sorted[i]->center.y, sorted[i + 1]->center.y);
        // The bands are equally wide, yet their runs differ. The left one ends at the first pixel
        // outside, 60, so it is 60 long with centre 30 and strip length 54. The right one is ended
        // by the picture edge at 199, so it is 59 long: centre 169.5 cut to 169, length 53.1 cut
        // to 53.
        EXPECT_EQ(sorted[i]->center.x, 30.0f); // run (0, 60)
        EXPECT_EQ(sorted[i]->size.x, 54.0f);
        EXPECT_EQ(sorted[i + 1]->center.x, 169.0f); // run (140, 199), closed by the row's last pixel
        EXPECT_EQ(sorted[i + 1]->size.x, 53.0f);
    }

    // Columns inside a band cross it from top to bottom; columns in the gap cross nothing.
    StripsScene columns(200, 100, bands, 1);
    columns.layer.stripsData().tileSize = 1.0f;
    columns.layer.generateStrips();
    ASSERT_FALSE(columns.layer.tiles.empty());
    for (const auto& strip : columns.layer.tiles)
    {
        EXPECT_TRUE(strip->center.x < 60.0f || strip->center.x >= 140.0f) << strip->center.x;
        // A column's run goes from 0 to 99: the middle 49.5 is cut to 49 and 90 % of 99, 89.1, to
        // 89.
        EXPECT_EQ(strip->center.y, 49.0f);
        EXPECT_EQ(strip->size.y, 89.0f);
    }
}

TEST(PhotoStrips, RaysFanOutFromTheCentre)
{
    StripsScene scene(1400, 1000, fullShape(1400, 1000), 2);
    scene.layer.stripsData().tileSize = 0.5f;
    scene.layer.stripsData().extraTiles = 0.5f;
    scene.layer.generateStrips();

    // 28 rays, 2 pi / 28 apart, one strip each, turned by its ray's angle.
    ASSERT_EQ(scene.layer.tiles.size(), 28u);
    // Holds the ray number of each strip; 28 distinct numbers at the end mean that no ray is
    // missing or used twice.
    std::set<int> rays;
    for (const auto& strip : scene.layer.tiles)
    {
        // Turns the angle back into a ray number, which has to be whole up to rounding because the
        // rays are evenly spaced.
        const double k = strip->orientation / (2.0 * juce::MathConstants<double>::pi) * 28.0;
        EXPECT_NEAR(k, std::round(k), 1e-4);
        rays.insert(static_cast<int>(std::round(k)));
        EXPECT_FLOAT_EQ(strip->size.x, 54.6875f);
        // A ray's strip is long in its own height, and width is its thickness, the same 54.6875
        // that rows get for this strip size.
        EXPECT_GT(strip->size.y, 300.0f);
        EXPECT_TRUE(isFinite(*strip));
        if (strip->orientation == 0.0)
        {
            // The first ray runs mostly down the picture from the centre (700, 500).
            EXPECT_GT(strip->center.y, 700.0f);
            EXPECT_NEAR(strip->center.x, 700.0f, 50.0f);
        }
    }
    EXPECT_EQ(rays.size(), 28u);
}

TEST(PhotoStrips, LayoutsWithoutRunsGiveNoStrips)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        int layout;
        float tileSize;
        SxRef<SxImageRgbaBytes> shape;
        // How many strips must come out; apart from one row of the table it is 0.
        size_t strips;
    };
    // The third entry is the counterpart of the first two: the same narrow picture gives 7 strips
    // in rows, so there it is the layout and not the picture that yields nothing.
    const Case cases[] = {
        { "too narrow for a column", 50, 1000, 1, 1.0f, fullShape(50, 1000), 0 },
        { "too narrow for a ray", 50, 1000, 2, 1.0f, fullShape(50, 1000), 0 },
        { "the same picture in rows", 50, 1000, 0, 1.0f, fullShape(50, 1000), 7 },
        { "no shape", 400, 300, 0, 0.0f, {}, 0 },
        { "a shape without a pixel above 200", 400, 300, 0, 0.0f, makeShape(8, 8, [](int, int) { return false; }), 0 },
        { "no layout", 400, 300, 5, 0.0f, fullShape(8, 8), 0 },
        { "no preview picture", 0, 0, 2, 0.0f, fullShape(8, 8), 0 },
        { "a strip of negative width", 400, 300, 0, -1.0f, fullShape(8, 8), 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Makes at least a 1 x 1 image, since the case without a picture has size 0; its preview
        // is then taken away below.
        StripsScene scene(std::max(c.width, 1), std::max(c.height, 1), c.shape, c.layout);
        if (c.width == 0)
            scene.owner.preview = {};
        scene.layer.stripsData().tileSize = c.tileSize;
        scene.layer.generateStrips();
        EXPECT_EQ(scene.layer.tiles.size(), c.strips);
        for (const auto& strip : scene.layer.tiles)
            EXPECT_TRUE(isFinite(*strip));
        // Set even when no strip was made, so whoever acts on it must expect an empty list.
        EXPECT_TRUE(scene.layer.selectFirstPending);
    }
}

TEST(PhotoStrips, RunsTooShortForAStripAreSkipped)
{
    // Only the last column is inside (plus one pixel at the top left that spans the shape's box): every other
    // row's run starts and ends on its last pixel and has no length.
    const auto edge = makeShape(100, 100, [](int x, int y) { return x == 99 || (x == 0 && y == 0); });
    // Columns are left out because column 99 is itself a run over the full height and could give a
    // strip.
    for (const int layout : { 0, 2 })
    {
        SCOPED_TRACE(layout);
        StripsScene scene(100, 100, edge, layout);
        scene.layer.stripsData().tileSize = 1.0f;
        scene.layer.generateStrips();
        EXPECT_TRUE(scene.layer.tiles.empty());
    }
}

TEST(PhotoStrips, ARunTooShortForAStripStillCountsInTheLaterStripsIndex)
{
    // On the first half of the lines the shape is met only at a line's last pixel, a run without length
    // that gives no strip; the later lines cross it whole. Their strips are those the whole shape gives
    // on the same lines: the same seeds, and with them the same sizes, angles and curls.
    struct Case
    {
        const char* name;
        int layout;
        std::function<bool(int, int)> inside;
    };
    // In both cases the pixel at (0, 0) keeps the shape's box at the full 100 x 100, so the cut
    // shape and the whole one are scanned on the same lines.
    const Case cases[] = {
        { "rows", 0, [](int x, int y) { return y >= 50 || x == 99 || (x == 0 && y == 0); } },
        { "columns", 1, [](int x, int y) { return x >= 50 || y == 99 || (x == 0 && y == 0); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StripsScene cut(100, 100, makeShape(100, 100, c.inside), c.layout);
        StripsScene whole(100, 100, fullShape(100, 100), c.layout);
        for (StripsScene* scene : { &cut, &whole })
        {
            scene->layer.stripsData().tileSize = 1.0f;
            // Jitter is on because it comes from the strip's seed, and the seed includes the
            // running index. If a skipped run were not counted, later seeds would shift and sizes,
            // angles and curls would change with them.
            generateJittered(*scene);
        }

        size_t laterLines = 0;
        // Counts the strips of the second half by their centres. The pull takes a centre at most
        // (0.5 + 0.2) * 0.4 = 0.28 of the way to the middle, so none changes sides and the centre
        // still tells which half its line belongs to.
        for (const auto& strip : whole.layer.tiles)
            laterLines += (c.layout == 0 ? strip->center.y : strip->center.x) >= 50.0f ? 1 : 0;
        // Both halves must hold strips, or the comparison would have nothing to show.
        ASSERT_GT(laterLines, 1u);
        ASSERT_LT(laterLines, whole.layer.tiles.size());
        ASSERT_EQ(cut.layer.tiles.size(), laterLines);
        for (size_t i = 0; i < cut.layer.tiles.size(); ++i)
        {
            const PhotoStripsPlacement& strip = cut.strip(i);
            // Matched by seed and not by index: the two lists differ in length and are shuffled,
            // so equal positions in them mean nothing.
            const auto same = std::find_if(whole.layer.tiles.begin(), whole.layer.tiles.end(),
                                           [&](const auto& tile) { return tile->seed == strip.seed; });
            ASSERT_NE(same, whole.layer.tiles.end()) << "no strip of the whole shape has the seed " << strip.seed;
            const auto& expected = static_cast<const PhotoStripsPlacement&>(**same);
            EXPECT_EQ(strip.center, expected.center);
            EXPECT_EQ(strip.size, expected.size);
            EXPECT_EQ(strip.orientation, expected.orientation);
            EXPECT_EQ(strip.curl, expected.curl);
            EXPECT_EQ(strip.edgeCurl, expected.edgeCurl);
        }
    }
}

TEST(PhotoStrips, AnEmptyShapeNameBecomesTheDefaultShape)
{
    StripsScene scene(100, 80, {}, 0);
    juce::String askedFor;
    // Replaces the scene's loader by one that records the name asked for, joined as group, slash
    // and item.
    scene.layer.setPackImageLoader(loaderOf(fullShape(10, 10), &askedFor));
    scene.layer.stripsData().tileShape = "";
    scene.layer.generateStrips();
    EXPECT_EQ(askedFor, "Shapes/00_shape");
    // The default name is written back to the block and not just used for loading, so the saved
    // set below carries it too.
    EXPECT_EQ(scene.layer.stripsData().tileShape, "00_shape");
    SxPropertySet set;
    scene.layer.saveToPropertySet(set, {});
    EXPECT_EQ(set.getValue("autoTileData->tileShape"), "00_shape");
}

TEST(PhotoStrips, TheSameBlockGivesTheSameStripsInAShuffledOrder)
{
    // A disc of radius about 95 around the middle, so runs differ in length from line to line.
    const auto shape =
        makeShape(300, 200, [](int x, int y) { return (x - 150) * (x - 150) + (y - 100) * (y - 100) < 9000; });
    for (const int layout : { 0, 1, 2 })
    {
        SCOPED_TRACE(layout);
        StripsScene first(300, 200, shape, layout);
        StripsScene second(300, 200, shape, layout);
        for (StripsScene* scene : { &first, &second })
            generateJittered(*scene);
        ASSERT_GT(first.layer.tiles.size(), 3u);
        ASSERT_EQ(first.layer.tiles.size(), second.layer.tiles.size());
        int selected = 0;
        bool ordered = true;
        // Compared index by index without sorting, so the shuffle itself has to be repeatable, not
        // only the set of strips.
        for (size_t i = 0; i < first.layer.tiles.size(); ++i)
        {
            const PhotoStripsPlacement& a = first.strip(i);
            const PhotoStripsPlacement& b = second.strip(i);
            EXPECT_EQ(a.seed, b.seed);
            EXPECT_EQ(a.center, b.center);
            EXPECT_EQ(a.size, b.size);
            EXPECT_EQ(a.edgeCurl, b.edgeCurl);
            EXPECT_GE(a.edgeCurl, 0.0f);
            // The block's value is an upper limit: each strip gets a random share of the 0.8, and
            // of the 0.5 for the end curl.
            EXPECT_LE(a.edgeCurl, 0.8f);
            EXPECT_LE(a.curl, 0.5f);
            selected += a.isSelected ? 1 : 0;
            // Tracks whether the centres go steadily down the picture. That would mean unshuffled
            // rows; for columns and rays the order of y says nothing, so only layout 0 is judged
            // by it.
            if (i > 0)
                ordered = ordered && first.strip(i - 1).center.y <= a.center.y;
        }
        // Generation leaves exactly one strip selected.
        EXPECT_EQ(selected, 1);
        EXPECT_FALSE(ordered && layout == 0);
    }
}

TEST(PhotoStrips, AddedStripTakesItsDrawsFromItsOwnSeed)
{
    struct Case
    {
        int layout;
        int index;
        juce::Point<float> centre;
        float angle;
    };
    // The first case is a row at whole coordinates. The second is a ray with a fractional centre
    // and an angle of its own, which shows the truncation and the separate ray rules.
    const Case cases[] = { { 0, 0, { 120.0f, 40.0f }, 0.0f }, { 2, 5, { 310.5f, 77.25f }, 1.25f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        PreviewOwner owner(400, 300);
        PhotoStrips layer;
        layer.setCallback(&owner);
        PhotoStripsAutoTileData& block = layer.stripsData();
        block.tileRatio = c.layout;
        block.seed = 0.5f;
        block.pullToCenter = 0.3f;
        block.tileSizeShift = 0.4f;
        block.tileRotation = 0.5f;
        block.imageShift = 0.2f;
        block.curl = 0.6f;
        block.edgeCurl = 0.9f;
        block.grain = 0.33f;

        const PhotoStripsPlacement& strip = layer.addStrip(c.index, c.centre, { 200.0f, 20.0f }, c.angle);
        // Index plus one, the product of the centre's coordinates, and 1000 times the block's seed
        // of 0.5. The first case gives 1 + 4800 + 500 = 5301; the second gives 6 + 23986.125 +
        // 500, cut to 24492.
        const auto expectedSeed = static_cast<int32_t>(
            static_cast<int64_t>(static_cast<float>(c.index + 1) + c.centre.y * c.centre.x + 500.0f));
        EXPECT_EQ(strip.seed, expectedSeed);

        SeededRandom random(strip.seed);
        // Each declarator is finished before the next begins, so r1, r2 and r3 are the first three
        // draws in that order: pull, size and tilt.
        const float r1 = random.nextFloat(), r2 = random.nextFloat(), r3 = random.nextFloat();
        // The remaining values do not carry on after r3. The sequence starts again from the same
        // seed and five draws are skipped, so they are the sixth to ninth values. Adding or
        // dropping a draw in between changes the photo placement and the curls of a strip with a
        // given seed.
        SeededRandom afterCorners(strip.seed);
        for (int i = 0; i < 5; ++i)
            afterCorners.nextFloat();
        const float r4 = afterCorners.nextFloat(), r5 = afterCorners.nextFloat(), r6 = afterCorners.nextFloat(),
                    r7 = afterCorners.nextFloat();

        // Lies between 0.06 and 0.21, the share of the way to the preview's middle that the centre
        // moves.
        const float pull = (r1 * 0.5f + 0.2f) * 0.3f;
        // The centre is cut to whole pixels before the pull and again after it, so 310.5 enters as
        // 310. With r1 = 0.5 the first case has a pull of 0.135 and moves x from 120 to 130.8,
        // stored as 130.
        const float ix = std::trunc(c.centre.x), iy = std::trunc(c.centre.y);
        // Rays are pulled half as much again as rows and columns.
        const float factor = c.layout == 2 ? 1.5f : 1.0f;
        EXPECT_EQ(strip.center.x, std::trunc((200.0f - ix) * pull * factor + ix));
        EXPECT_EQ(strip.center.y, std::trunc((150.0f - iy) * pull * factor + iy));
        // Runs from 0.95 to 1.05, evenly around 1, and applies to both sides, so the strip keeps
        // its proportions.
        const float k = r2 * 0.4f * 0.25f + 1.0f - 0.4f * 0.125f;
        EXPECT_FLOAT_EQ(strip.size.x, 200.0f * k);
        EXPECT_FLOAT_EQ(strip.size.y, 20.0f * k);
        // A ray's strip keeps exactly the angle passed in, though the tilt draw is still taken.
        // Other layouts ignore that angle here and tilt by up to 0.175 radians either way.
        EXPECT_FLOAT_EQ(static_cast<float>(strip.orientation), c.layout == 2 ? c.angle : r3 * 0.35f - 0.175f);
        // The photo under the strip is made 1 to 3 percent larger than the preview, 404 to 412
        // wide here, and turned by at most 0.01 radians.
        EXPECT_FLOAT_EQ(strip.imagePlacement.size.x, 400.0f * ((r4 * 0.1f + 0.05f) * 0.2f + 1.0f));
        EXPECT_FLOAT_EQ(static_cast<float>(strip.imagePlacement.orientation), (r5 * 0.1f - 0.05f) * 0.2f);
        // Exactly half of 400 x 300, without the half-pixel offset that the middle between first
        // and last pixel would have.
        EXPECT_EQ(strip.imagePlacement.center, juce::Point<float>(200.0f, 150.0f));
        EXPECT_FLOAT_EQ(strip.curl, r6 * 0.6f);
        EXPECT_FLOAT_EQ(strip.edgeCurl, r7 * 0.9f);
        EXPECT_EQ(strip.grain, 0.33f);
        layer.setCallback(nullptr);
    }
}

TEST(PhotoStrips, HeightLiftsTheEndsAndTheCorners)
{
    struct Case
    {
        const char* name;
        juce::Point<float> size;
        float curl;
        float edgeCurl;
        juce::Point<float> unit; // where in the strip, 0..1 along width and height
        float height;
    };
    // End curl grows with the square of the distance from the centre: 1.05 at the end and, at u =
    // 0.25, half the way there, a quarter of that, 0.2625. Edge curl depends on both directions,
    // so it is 0 along the middle line and reaches 3.5 at a corner.
    const Case cases[] = {
        { "flat strip", { 400, 40 }, 0.0f, 0.0f, { 1.0f, 1.0f }, 0.0f },
        { "end curl, centre", { 400, 40 }, 0.2f, 0.0f, { 0.5f, 0.5f }, 0.0f },
        { "end curl, middle of a short end", { 400, 40 }, 0.2f, 0.0f, { 1.0f, 0.5f }, 1.05f },
        { "end curl, halfway to the end", { 400, 40 }, 0.2f, 0.0f, { 0.25f, 0.5f }, 0.2625f },
        { "edge curl, corner", { 400, 40 }, 0.0f, 1.0f, { 0.0f, 0.0f }, 3.5f },
        { "edge curl, middle line", { 400, 40 }, 0.0f, 1.0f, { 0.0f, 0.5f }, 0.0f },
        // A square strip takes its end term along its height.
        { "square, end of the height", { 100, 100 }, 0.2f, 0.0f, { 0.5f, 0.0f }, 1.05f },
        { "square, end of the width", { 100, 100 }, 0.2f, 0.0f, { 0.0f, 0.5f }, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhotoStripsPlacement strip;
        strip.center = { 300.0f, 200.0f };
        strip.size = c.size;
        // Turned on purpose: a height computed from picture axes and not from the strip's own
        // would fail.
        strip.orientation = 0.4;
        strip.curl = c.curl;
        strip.edgeCurl = c.edgeCurl;
        strip.updateCorners();
        // Fixed after updateCorners so that whatever that call leaves in these two fields cannot
        // shift the expected heights.
        strip.curlExponent = 0.0f;
        strip.curlSpread = 1.0f;
        float x = c.unit.x;
        float y = c.unit.y;
        // Changes x and y in place from the strip's 0..1 coordinates to a point in the picture,
        // which is what curlHeight takes.
        strip.unitToPoint(x, y);
        EXPECT_NEAR(PhotoStrips::curlHeight(strip, { x, y }), c.height, 1e-3f);
    }
}

namespace
{
    // A photo whose pixels differ from their neighbours.
    SxRef<SxImageRgbaBytes> makePhoto(int width, int height)
    {
        auto photo = makeImage(width, height, 0);
        // Red passes 255 from x = 128 on and wraps in the cast, but neighbours in a row still
        // differ by 2. A shifted or scaled photo therefore changes the rendered bytes.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo->setPixel(packColor(255, static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                                          static_cast<uint8_t>((x * y) & 0xFF)),
                                x, y);
        return photo;
    }

    // The pack as the strip render sees it: a shape, a relief texture and no papers.
    PackImageLoader shapeAndRelief(SxRef<SxImageRgbaBytes> shape)
    {
        return [shape](const juce::String& group, const juce::String& item) -> SxRef<SxImageRgbaBytes>
        {
            if (group == "Shapes")
                return shape;
            // Group and item must both match; a request for a paper ends here with an empty
            // reference, and the background falls back to a plain colour.
            if (group != "PhotoJoiner_Resources" || item != "Texture04_t")
                return {};
            return makeReliefTexture();
        };
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        // Takes a copy, so a result stays comparable after the next render has drawn over the
        // composite image.
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    // A strip layer over a 160 x 120 photo.
    struct RenderScene
    {
        explicit RenderScene(SxRef<SxImageRgbaBytes> shape) : owner(160, 120)
        {
            // Puts the photo in place of the plain preview, so the strips are laid out over the
            // same picture that is rendered.
            owner.preview = photo;
            context.inputImage = photo.get();
            context.baseOutputImage = photo.get();
            layer.setCallback(&owner);
            layer.setPackImageLoader(shapeAndRelief(std::move(shape)));
        }
        ~RenderScene()
        {
            // Messages posted while rendering are run here, while the layer they may refer to
            // still exists and has its callback.
            EXPECT_TRUE(testing_support::dispatchPendingMessages());
            layer.setCallback(nullptr);
        }

        std::vector<uint8_t> render()
        {
            // Without this a second call could return the cached picture, and comparing two
            // renders would prove nothing.
            layer.markNeedsRender();
            layer.renderCached(context);
            return bytesOf(*layer.compositeImage);
        }

        SxRef<SxImageRgbaBytes> photo = makePhoto(160, 120);
        PreviewOwner owner;
        LayerRenderContext context;
        PhotoStrips layer;
    };

    // One strip lying across the middle of the picture, 120 x 24.
    void holdOneStrip(PhotoStrips& layer, float curl, float edgeCurl)
    {
        // Left set, the flag would make the next render generate strips and replace the one placed
        // here.
        layer.needsTileGeneration = false;
        layer.tiles.clear();
        auto strip = std::make_unique<PhotoStripsPlacement>();
        strip->center = { 80.0f, 60.0f };
        strip->size = { 120.0f, 24.0f };
        strip->seed = 21;
        strip->curl = curl;
        strip->fixedCurlDepth = true;
        strip->edgeCurl = edgeCurl;
        // The photo lies unscaled and centred over the 160 x 120 picture, so the strip shows the
        // part of the photo directly beneath it.
        strip->imagePlacement.center = { 80.0f, 60.0f };
        strip->imagePlacement.size = { 160.0f, 120.0f };
        strip->imagePlacement.updateCorners();
        strip->updateCorners();
        layer.tiles.push_back(std::move(strip));
    }
} // namespace

TEST(PhotoStrips, RenderGeneratesOnceAndTheSameBlockGivesTheSameBytes)
{
    const auto shape = makeShape(64, 64, [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900; });
    for (const int layout : { 0, 1, 2 })
    {
        SCOPED_TRACE(layout);
        RenderScene first(shape);
        RenderScene second(shape);
        PhotoStripsAutoTileData& block = first.layer.stripsData();
        block.tileRatio = layout;
        block.seed = 0.6f;
        block.tileSize = 0.5f;
        block.curl = 0.6f;
        block.edgeCurl = 0.8f;
        // Copies the whole block, including settings not set here. A new layer draws those at
        // random, so the two scenes would differ without this.
        second.layer.stripsData() = block;

        const std::vector<uint8_t> once = first.render();
        ASSERT_FALSE(first.layer.tiles.empty());
        EXPECT_FALSE(first.layer.needsTileGeneration);
        EXPECT_EQ(second.render(), once);
        // A repeated render of the same strips must match byte for byte, so random draws made
        // while drawing have to start from the same point each time.
        EXPECT_EQ(first.render(), once);
        // Rules out that the renders agree merely because nothing but the white background was
        // drawn.
        EXPECT_NE(once, bytesOf(*makeImage(160, 120, packColor(255, 255, 255, 255))));

        // The strips came from the render's own generation: the same again when asked directly.
        std::vector<int32_t> seeds;
        for (const auto& strip : first.layer.tiles)
            seeds.push_back(strip->seed);
        // Generates once more outside the render; the same seeds in the same order show that the
        // render used this very path.
        first.layer.generateStrips();
        ASSERT_EQ(first.layer.tiles.size(), seeds.size());
        for (size_t i = 0; i < seeds.size(); ++i)
            EXPECT_EQ(first.layer.tiles[i]->seed, seeds[i]);
    }
}

TEST(PhotoStrips, ShapeWithoutRunsRendersTheBackgroundOnly)
{
    RenderScene scene(makeShape(8, 8, [](int, int) { return false; }));
    scene.layer.stripsData().tileRatio = 2;
    const std::vector<uint8_t> bytes = scene.render();
    EXPECT_TRUE(scene.layer.tiles.empty());
    // Cleared although no strip came out, so an empty result counts as finished and is not
    // generated again on each render.
    EXPECT_FALSE(scene.layer.needsTileGeneration);
    EXPECT_EQ(bytes, bytesOf(*makeImage(160, 120, packColor(255, 255, 255, 255))));
}

TEST(PhotoStrips, CurlsChangeTheLightOnlyWhereTheyLift)
{
    RenderScene scene(fullShape(8, 8));
    // The flat strip is the reference; each later strip lies in the same place and differs only in
    // its curl.
    holdOneStrip(scene.layer, 0.0f, 0.0f);
    const std::vector<uint8_t> flat = scene.render();
    holdOneStrip(scene.layer, 1.0f, 0.0f);
    const std::vector<uint8_t> ends = scene.render();
    holdOneStrip(scene.layer, 0.0f, 1.0f);
    const std::vector<uint8_t> corners = scene.render();

    // Finds a pixel in the copied bytes from a width of 160 and 4 bytes per pixel: (80, 60) starts
    // at byte 38720.
    const auto pixel = [](const std::vector<uint8_t>& bytes, int x, int y)
    { return loadPixel(bytes.data() + (static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4); };
    // The strip runs from x = 20 to 140 and from y = 48 to 72.
    EXPECT_EQ(pixel(ends, 80, 60), pixel(flat, 80, 60));
    // Four pixels before the right end and on the middle line, so only the end curl can change the
    // light here.
    EXPECT_NE(pixel(ends, 136, 60), pixel(flat, 136, 60));
    EXPECT_EQ(pixel(corners, 80, 60), pixel(flat, 80, 60));
    // Three pixels from the right end and two from the upper edge: close enough to a corner for
    // the edge curl to lift it.
    EXPECT_NE(pixel(corners, 137, 50), pixel(flat, 137, 50));
}

TEST(PhotoStrips, AStripAddedByAClickKeepsTheTemplatesEdgeCurl)
{
    RenderScene scene(fullShape(8, 8));
    // A single strip, so the template that the click picks at random is certain.
    holdOneStrip(scene.layer, 0.3f, 0.65f);
    FakeTool addTool;
    scene.layer.addPlacementTool = &addTool;
    scene.layer.clicked(&addTool, { 30.0f, 20.0f }, false);
    ASSERT_EQ(scene.layer.tiles.size(), 2u);
    // The copy must be a real strip; made as a plain tile it would have no edgeCurl to keep.
    const auto* added = dynamic_cast<const PhotoStripsPlacement*>(scene.layer.tiles.back().get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->edgeCurl, 0.65f);
    EXPECT_EQ(added->curl, 0.3f);
    EXPECT_EQ(added->size, juce::Point<float>(120.0f, 24.0f));
    EXPECT_EQ(added->center, juce::Point<float>(30.0f, 20.0f));
    EXPECT_TRUE(added->isSelected);
    // The tool is declared after the scene and so destroyed before it; the pointer must not
    // outlast it.
    scene.layer.addPlacementTool = nullptr;
}

TEST(PhotoStrips, RegeneratingReplacesTheStripsAndRecordsAnUndoStep)
{
    class UndoCounter : public PreviewOwner
    {
    public:
        UndoCounter() : PreviewOwner(200, 100) {}
        void saveUndoState() override { ++undoSteps; }
        int undoSteps = 0;
    };
    UndoCounter owner;
    PhotoStrips layer;
    layer.setCallback(&owner);
    layer.setPackImageLoader(loaderOf(fullShape(8, 8)));
    layer.stripsData().tileRatio = 0;
    // One strip that generation has to throw away, with both flags cleared, so each check below
    // sees a change made by the call.
    layer.tiles.push_back(std::make_unique<PhotoStripsPlacement>());
    layer.setNeedsRender(false);
    layer.selectFirstPending = false;

    layer.regenerateTiles(false);
    EXPECT_GT(layer.tiles.size(), 1u);
    // Exactly one step, so a single undo takes back the whole regeneration.
    EXPECT_EQ(owner.undoSteps, 1);
    EXPECT_TRUE(layer.needsRender());
    EXPECT_TRUE(layer.selectFirstPending);
    layer.setCallback(nullptr);
}

TEST(PhotoStrips, RegenerationTakesTheShapeTheOpenWizardSelects)
{
    struct WizardLists : PhotoJoinerControlsView
    {
        int getWizardListSelection(const juce::String& listName) const override
        {
            // Answers for the shape list only; other lists report no selection.
            return listName == "shapeImageList" ? shape : -1;
        }
        int shape = -1;
    };
    const struct
    {
        bool wizardOpen;
        // An index into the three shape names given below. 2 is the last of them, -1 means nothing
        // is selected and 3 lies just past the end; the latter two must leave the name alone and
        // not read outside the list.
        int shape;
        const char* tileShape;
    } cases[] = {
        { true, 2, "Vertical_Stripes" },
        { true, -1, "Kept" },
        { true, 3, "Kept" },
        { false, 2, "Kept" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wizardOpen << " " << c.shape);
        StripsScene scene(60, 40, fullShape(8, 8), 0);
        scene.layer.setPackItemNames(
            [](const juce::String& group)
            {
                return group == "Shapes" ? juce::StringArray { "00_shape", "Checkered", "Vertical_Stripes" }
                                         : juce::StringArray();
            });
        scene.layer.stripsData().tileShape = "Kept";
        WizardLists lists;
        lists.shape = c.shape;
        // Only with the lists attached may the selection count; in the last case it is 2 as well
        // and has to be ignored.
        if (c.wizardOpen)
            scene.layer.setControls(&lists);
        scene.layer.regenerateTiles(false);
        EXPECT_EQ(scene.layer.stripsData().tileShape, c.tileShape);
    }
}

TEST(PhotoStrips, EdgeCurlGoesToTheSelectedStripsAndTheirMeanIsShown)
{
    PhotoStrips layer;
    // An empty optional, not 0, means there is nothing to average, so a flat strip can be told
    // apart from no selection.
    EXPECT_FALSE(layer.averageSelectedEdgeCurl().has_value());
    for (const float edgeCurl : { 0.2f, 0.6f, 0.9f })
    {
        auto strip = std::make_unique<PhotoStripsPlacement>();
        strip->edgeCurl = edgeCurl;
        layer.tiles.push_back(std::move(strip));
    }
    // With nothing selected this must change no strip. Had 0.3 been applied, the mean below would
    // be 0.3 and not (0.2 + 0.6) / 2 = 0.4.
    layer.setSelectedEdgeCurl(0.3f);
    EXPECT_FALSE(layer.averageSelectedEdgeCurl().has_value()) << "none selected";
    layer.tiles[0]->isSelected = true;
    layer.tiles[1]->isSelected = true;
    ASSERT_TRUE(layer.averageSelectedEdgeCurl().has_value());
    EXPECT_FLOAT_EQ(*layer.averageSelectedEdgeCurl(), 0.4f);

    layer.setSelectedEdgeCurl(0.5f);
    const auto edgeCurlOf = [&layer](size_t i) { return static_cast<PhotoStripsPlacement&>(*layer.tiles[i]).edgeCurl; };
    EXPECT_EQ(edgeCurlOf(0), 0.5f);
    EXPECT_EQ(edgeCurlOf(1), 0.5f);
    EXPECT_EQ(edgeCurlOf(2), 0.9f) << "an unselected strip keeps its own";
}
