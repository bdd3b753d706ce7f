/*
 * Exercises a photo tile layer without any user interface: reset, a change of photo, saving and
 * loading, curl and paper fade, the background, and scaling between preview and full size. The
 * helpers supply a 400 x 300 preview and ready-made tiles, and the tests then read the layer's
 * public fields directly. State goes through a property set in the save tests and through an
 * in-place rescale in the last one. Where a callback is set, the owner has to outlive its use, so
 * the tests clear it again at the end.
 */
#include "LayerCallback.h"
#include "PhotoJoiner.h"
#include "PointUtilities.h"
#include "SeededRandom.h"
#include "SxPNGImageFormat.h"
#include "SxPropertySet.h"
#include "TestFiles.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    using testing_support::makeImage;
    using testing_support::pixelAt;

    // Keeps the preview alive for as long as the owner exists, while the layer gets only a plain
    // pointer to it. The 400 x 300 size matters: the loading tests expect image placements
    // computed from it.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makeImage(400, 300, packColor(255, 9, 9, 9));
    };

    // Builds a tile whose image placement is a 90 x 90 square, so that a later change to a custom
    // image's aspect ratio shows in the size. The image reference is taken by value, which lets a
    // caller pass one image to several tiles and so make them share it.
    std::unique_ptr<PhotoJoinerPlacement> makeTile(juce::Point<float> centre, const juce::String& location,
                                                   SxRef<SxImageRgbaBytes> image)
    {
        auto tile = std::make_unique<PhotoJoinerPlacement>();
        tile->center = centre;
        tile->size = { 60.0f, 40.0f };
        tile->imagePlacement.center = centre;
        tile->imagePlacement.size = { 90.0f, 90.0f };
        tile->imageLocation = location;
        tile->customImage = std::move(image);
        // Called last because the corners follow from the centre and size set above.
        tile->updateCorners();
        return tile;
    }
} // namespace

TEST(PhotoJoiner, ResetEndsWithRandomSettingsAndKeepsTheBlockInPlace)
{
    // A fixed seed makes the settings drawn by the reset repeatable; otherwise the check that
    // tileSize differs from 0.8 would hang on chance.
    seedSystemRandom(42);
    PhotoJoiner layer;
    // Only the address is kept, to show that the reset refills the existing block and does not
    // allocate another, which would leave pointers to the old one dangling.
    const PhotoJoinerAutoTileData* block = layer.autoTileData.get();
    layer.autoTileData->tileShape = "custom";
    layer.background.styleMode = 2;
    layer.tiles.push_back(std::make_unique<PhotoJoinerPlacement>());
    layer.needsTileGeneration = false;

    layer.resetToDefaults();
    EXPECT_EQ(layer.autoTileData.get(), block);
    EXPECT_EQ(layer.autoTileData->tileShape, "00_shape");
    // tileShape goes back to a fixed name while tileSize must be a drawn value somewhere in 0..1.
    // Together they show that the defaults are set first and the random settings after them.
    EXPECT_NE(layer.autoTileData->tileSize, 0.8f);
    EXPECT_GE(layer.autoTileData->tileSize, 0.0f);
    EXPECT_LE(layer.autoTileData->tileSize, 1.0f);
    EXPECT_LT(layer.autoTileData->tileRatio, 3);
    EXPECT_EQ(layer.autoTileData->paperFadeColor, packColor(255, 255, 255, 255));
    EXPECT_EQ(layer.background.styleMode, 1);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_TRUE(layer.needsTileGeneration);
    // A fatal check, because front() on an empty list below would be undefined behaviour.
    ASSERT_FALSE(layer.shading->lights.empty());
    EXPECT_EQ(layer.shading->ambientLight, packColor(191, 255, 255, 255));
    EXPECT_EQ(layer.shading->lights.front()->shadowHeight, 5.0f);
    EXPECT_EQ(layer.getDisplayName(), "Photo Joiner");
}

TEST(PhotoJoiner, ANewPhotoDropsTheTilesAndDrawsANewSeed)
{
    PhotoJoiner layer;
    // A leftover tile and a cleared flag give the photo change something to undo; a fresh layer
    // could pass the checks without any work being done.
    layer.tiles.push_back(std::make_unique<PhotoJoinerPlacement>());
    layer.needsTileGeneration = false;
    const float seed = layer.autoTileData->seed;
    auto photo = makeImage(4, 4, 0);
    layer.imageChanged(photo.get(), true);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_TRUE(layer.needsTileGeneration);
    EXPECT_NE(layer.autoTileData->seed, seed);
}

TEST(PhotoJoiner, SharedCustomImageIsSavedOnceAndSharedAfterLoading)
{
    for (const bool forUndo : { false, true })
    {
        SCOPED_TRACE(forUndo);
        LayerSaveOptions options;
        options.forUndo = forUndo;
        PreviewOwner owner;
        PhotoJoiner layer;
        layer.setCallback(&owner);
        // The 30 x 10 and 5 x 10 images differ in colour and width, so the checks after loading
        // can tell which one a tile received.
        auto shared = makeImage(30, 10, packColor(255, 200, 0, 0));
        auto other = makeImage(5, 10, packColor(255, 0, 200, 0));
        layer.tiles.push_back(makeTile({ 50, 50 }, "/pictures/a.png", shared));
        layer.tiles.push_back(makeTile({ 150, 50 }, "/pictures/a.png", shared));
        layer.tiles.push_back(makeTile({ 250, 50 }, "/pictures/b.png", other));
        // A tile with neither location nor image counts as a tile but adds no location, hence 4
        // tiles and only 2 locations below.
        layer.tiles.push_back(makeTile({ 350, 50 }, "", {}));

        SxPropertySet set;
        layer.saveToPropertySet(set, options);
        EXPECT_EQ(set.getIntValue("numOfTiles"), 4);
        EXPECT_EQ(set.getIntValue("imageLocationCount"), 2);
        EXPECT_EQ(set.getValue("imageLocation0"), "/pictures/a.png");
        EXPECT_EQ(set.getValue("imageLocation1"), "/pictures/b.png");

        PhotoJoiner loaded;
        loaded.setCallback(&owner);
        loaded.loadFromPropertySet(set, options);
        ASSERT_EQ(loaded.tiles.size(), 4u);
        ASSERT_NE(loaded.tiles[0]->customImage.get(), nullptr);
        // Compares addresses and not pixels: loading must give both tiles one image object, since
        // two equal copies would double the memory.
        EXPECT_EQ(loaded.tiles[0]->customImage.get(), loaded.tiles[1]->customImage.get());
        EXPECT_EQ(pixelAt(*loaded.tiles[0]->customImage, 3, 3), packColor(255, 200, 0, 0));
        ASSERT_NE(loaded.tiles[2]->customImage.get(), nullptr);
        EXPECT_EQ(loaded.tiles[2]->customImage->width, 5);
        EXPECT_EQ(loaded.tiles[3]->customImage.get(), nullptr);
        // The image placement takes the custom image's aspect (3:1 here) by lengthening one side.
        EXPECT_FLOAT_EQ(loaded.tiles[0]->imagePlacement.size.x, 270.0f);
        // The stored square is 90 x 90 and the image 30 x 10, so the width becomes 90 * 3 = 270
        // and the height stays at 90.
        EXPECT_FLOAT_EQ(loaded.tiles[0]->imagePlacement.size.y, 90.0f);
        EXPECT_TRUE(loaded.selectFirstPending);
        // Both layers let go of the owner while it still exists.
        loaded.setCallback(nullptr);
        layer.setCallback(nullptr);
    }
}

// Puts a real, readable PNG at the stored path. A null image after loading then means that the
// path was not opened, and cannot be explained by a missing file.
TEST(PhotoJoiner, StoredLocationsAreNeverReadFromDisk)
{
    testing_support::TemporaryFolder folder;
    const juce::File file((folder / "private.png").string());
    {
        // The inner scope ends the stream's life, so the file is closed and complete before any
        // set is loaded.
        auto image = makeImage(8, 8, packColor(255, 1, 2, 3));
        juce::Image frameworkImage;
        image->toImage(frameworkImage);
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(SxPNGImageFormat().writeImageToStream(frameworkImage, stream));
    }

    PreviewOwner owner;
    PhotoJoiner layer;
    layer.setCallback(&owner);
    auto image = makeImage(8, 8, packColor(255, 1, 2, 3));
    layer.tiles.push_back(makeTile({ 50, 50 }, file.getFullPathName(), image));

    struct Case
    {
        const char* name;
        bool dropCount;  // an older set without "imageLocationCount"
        bool dropImage;  // the stored image entry is missing
    };
    for (const Case c : { Case { "older set", true, false }, Case { "image entry missing", false, true } })
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the removals below change the set.
        SxPropertySet set;
        layer.saveToPropertySet(set, {});
        if (c.dropCount)
            set.removeValue("imageLocationCount");
        if (c.dropImage)
            set.removeValue("image0_data");

        PhotoJoiner loaded;
        loaded.setCallback(&owner);
        loaded.loadFromPropertySet(set, {});
        ASSERT_EQ(loaded.tiles.size(), 1u);
        EXPECT_EQ(loaded.tiles[0]->customImage.get(), nullptr);
        // The photo lies under the tile instead, covering the preview.
        EXPECT_EQ(loaded.tiles[0]->imagePlacement.center, juce::Point<float>(199.5f, 149.5f));
        // The fallback centre is (400 - 1) / 2 = 199.5 and (300 - 1) / 2 = 149.5, the middle
        // between the first and last pixel, while the size is the full 400 x 300. Nothing of the
        // stored 90 x 90 placement remains.
        EXPECT_EQ(loaded.tiles[0]->imagePlacement.size, juce::Point<float>(400.0f, 300.0f));
        loaded.setCallback(nullptr);
    }
    layer.setCallback(nullptr);
}

TEST(PhotoJoiner, LoadingOldOrHostileSetsTakesDefaultsAndBoundsCounts)
{
    PhotoJoiner layer;
    SxPropertySet set;
    // Two billion still fits a 32-bit int, so it reaches the loader as a positive count and not as
    // an overflowed one. The set holds no tile entries to go with it.
    set.setInt("numOfTiles", 2000000000);
    set.setInt("imageLocationCount", 2000000000);
    set.setInt("backgroundColor.red", 255);
    layer.loadFromPropertySet(set, {});
    EXPECT_TRUE(layer.tiles.empty());
    // packColor takes alpha, red, green, blue. Only the red part was stored, so the three absent
    // parts, alpha included, read as 0.
    EXPECT_EQ(layer.background.color, packColor(0, 255, 0, 0));
    EXPECT_EQ(layer.background.styleMode, 0);
    EXPECT_EQ(layer.tileBackgroundColor, 0u);
    EXPECT_EQ(layer.autoTileData->paperTextureScale, 0.5f);
    for (const auto& tile : layer.tiles)
        EXPECT_TRUE(std::isfinite(tile->center.x) && std::isfinite(tile->size.x));
}

TEST(PhotoJoiner, PaperFadeAndCurlFollowTheTileShape)
{
    PhotoJoinerPlacement tile;
    tile.center = { 50.0f, 50.0f };
    tile.size = { 100.0f, 100.0f };
    tile.curl = 0.4f;
    tile.fixedCurlDepth = true;
    tile.paperFade = 1.0f;
    tile.paperFadeColor = packColor(255, 0, 0, 0);
    tile.updateCorners();
    // Set after updateCorners so that these fixed values stand, whatever that call leaves in the
    // three fields. The expected heights and fades below depend on them.
    tile.curlExponent = 0.0f;
    tile.curlSpread = 1.0f;
    tile.fadeReach = 0.0f;

    // The fade grows with the distance from the middle: the red byte of white faded toward black.
    struct Case
    {
        // The tile spans 0..100 on both axes, so (50, 0) is the middle of an edge and (0, 0) a
        // corner. Red is given as a range because the fade includes a random draw.
        juce::Point<float> point;
        float curl;
        int minRed;
        int maxRed;
    };
    const Case cases[] = {
        { { 50, 50 }, 0.0f, 255, 255 }, // middle
        { { 50, 0 }, 0.0f, 150, 200 },  // middle of an edge: no curl, some fade
        { { 0, 0 }, 0.2f, 60, 100 },    // corner: the full curl depth, the strongest fade
        { { 100, 100 }, 0.2f, 60, 100 },
    };
    const PackedColor white = packColor(255, 255, 255, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point.toString());
        EXPECT_NEAR(PhotoJoiner::curlHeight(tile, c.point), c.curl, 1e-4f);
        // Seeding, fading and drawing once gives the value that follows the fade's own draws.
        // Seeding again and skipping one value must give the same, so no draw or a second draw
        // would fail. This holds at the middle too, where no fade is visible, and keeps later
        // draws independent of the position.
        seedTileRandom(5);
        const PackedColor faded = PhotoJoiner::applyPaperFade(tile, c.point, white);
        const float afterFade = nextTileRandomFloat();
        seedTileRandom(5);
        nextTileRandomFloat();
        EXPECT_EQ(afterFade, nextTileRandomFloat()); // exactly one draw
        EXPECT_GE(redOf(faded), c.minRed);
        EXPECT_LE(redOf(faded), c.maxRed);
        EXPECT_EQ(alphaOf(faded), 255);
    }
}

TEST(PhotoJoiner, BackgroundStretchesThePaperAndFallsBackToTheColour)
{
    auto loader = [](const juce::String& group, const juce::String& item) -> SxRef<SxImageRgbaBytes>
    {
        // Answers for one paper only; the empty reference for anything else plays the part of a
        // missing picture.
        if (group != "ScrapbookPapers" || item != "PaperTexture_01")
            return {};
        // Left half red, right half blue, and twice the photo's size in each direction. Stretched,
        // x = 90 of the photo falls near x = 180 of the paper and is blue; laid on unscaled it
        // would be red.
        auto paper = makeImage(200, 100, packColor(255, 255, 0, 0));
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                storePixel(paper->getRow(y) + x * 4, packColor(255, 0, 0, 255));
        return paper;
    };
    for (const juce::String paper : { "PaperTexture_01", "Missing" })
    {
        SCOPED_TRACE(paper);
        PhotoJoiner layer;
        layer.setPackImageLoader(loader);
        layer.background.styleMode = 2;
        layer.background.paper = paper;
        layer.background.color = packColor(255, 1, 2, 3);
        auto photo = makeImage(100, 50, 0);
        LayerRenderContext context;
        context.inputImage = photo.get();
        context.baseOutputImage = photo.get();
        // Has to come before renderBackground, which draws into the composite image that is read
        // below.
        layer.ensureCompositeImage(context);
        layer.renderBackground(context);
        const bool found = paper == "PaperTexture_01";
        EXPECT_EQ(pixelAt(*layer.compositeImage, 10, 25), found ? packColor(255, 255, 0, 0) : packColor(255, 1, 2, 3));
        EXPECT_EQ(pixelAt(*layer.compositeImage, 90, 25), found ? packColor(255, 0, 0, 255) : packColor(255, 1, 2, 3));
    }
}

TEST(PhotoJoiner, BackFromTheFullSizeUntouchedTilesTakeTheirPreviewPlacesAndChangedOnesAreScaled)
{
    const auto preview = makeImage(1401, 933, 0);
    const auto full = makeImage(600, 400, 0);
    const juce::Point<float> previewSize(1401.0f, 933.0f), fullSize(600.0f, 400.0f);
    struct Case
    {
        const char* what;
        std::function<void(PhotoJoiner&)> atFullSize;
        // One entry per tile expected at the end, so its length is also the expected tile count.
        // True means the exact preview place returns, false that the full-size place is scaled up.
        // Adding a tile turns all entries false, even those of the two untouched tiles.
        std::vector<bool> kept;
    };
    const Case cases[] = {
        { "nothing changes", [](PhotoJoiner&) {}, { true, true } },
        { "the first tile moves", [](PhotoJoiner& layer) { layer.tiles[0]->center.x += 30.0f; }, { false, true } },
        { "the photo under the second tile turns",
          [](PhotoJoiner& layer) { layer.tiles[1]->imagePlacement.orientation = 0.5; },
          { true, false } },
        { "a tile is added", [](PhotoJoiner& layer) { layer.tiles.push_back(makeTile({ 50.0f, 60.0f }, "", {})); },
          { false, false, false } },
        { "the tiles are made anew",
          [](PhotoJoiner& layer)
          {
              layer.tiles.clear();
              layer.tiles.push_back(makeTile({ 150.0f, 60.0f }, "", {}));
              layer.tiles.push_back(makeTile({ 250.0f, 160.0f }, "", {}));
          },
          { false, false } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhotoJoiner layer;
        layer.tiles.push_back(makeTile({ 727.96f, 290.97f }, "", {}));
        layer.tiles.push_back(makeTile({ 573.569f, 904.275f }, "", {}));
        // Copies by value, because rescaling changes the layer's tiles in place.
        std::vector<PhotoJoinerPlacement> onPreview;
        for (const auto& tile : layer.tiles)
            onPreview.push_back(*tile);
        // Copies just the SxPlacement part and scales it down and up again. If rounding happened
        // to bring the centre back exactly, plain scaling would pass the test too, so the check
        // below insists that it does not.
        SxPlacement scaledThereAndBack = onPreview[0];
        scaledThereAndBack.rescale(fullSize, previewSize, rescaleStretch);
        scaledThereAndBack.rescale(previewSize, fullSize, rescaleStretch);
        ASSERT_NE(scaledThereAndBack.center, onPreview[0].center) << "scaling alone would move the first tile";

        // Both directions take the preview first and the full image second. Here 727.96 becomes
        // 727.96 * 600 / 1401, about 311.76.
        layer.rescaleToImage(preview.get(), full.get());
        EXPECT_NEAR(layer.tiles[0]->center.x, 727.96f * 600.0f / 1401.0f, 1e-3f);
        c.atFullSize(layer);
        std::vector<PhotoJoinerPlacement> onFull;
        for (const auto& tile : layer.tiles)
            onFull.push_back(*tile);
        layer.rescaleFromImage(preview.get(), full.get());

        ASSERT_EQ(layer.tiles.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i)
        {
            SCOPED_TRACE(i);
            const PhotoJoinerPlacement& tile = *layer.tiles[i];
            if (c.kept[i])
            {
                // Exact equality without tolerance: an untouched tile gets its remembered values
                // back, not recomputed ones.
                EXPECT_EQ(tile.center, onPreview[i].center);
                EXPECT_EQ(tile.size, onPreview[i].size);
                EXPECT_EQ(tile.orientation, onPreview[i].orientation);
                EXPECT_EQ(tile.imagePlacement.center, onPreview[i].imagePlacement.center);
                EXPECT_EQ(tile.imagePlacement.size, onPreview[i].imagePlacement.size);
                EXPECT_EQ(tile.getCorner(3), onPreview[i].getCorner(3));
                continue;
            }
            // The axes have their own factors, 2.335 and 2.3325, so swapping them or using one for
            // both would miss the tolerance.
            const float kx = 1401.0f / 600.0f, ky = 933.0f / 400.0f;
            EXPECT_NEAR(tile.center.x, onFull[i].center.x * kx, 1e-3f);
            EXPECT_NEAR(tile.center.y, onFull[i].center.y * ky, 1e-3f);
            EXPECT_NEAR(tile.imagePlacement.size.y, onFull[i].imagePlacement.size.y * ky, 1e-3f);
            EXPECT_EQ(tile.imagePlacement.orientation, onFull[i].imagePlacement.orientation);
        }
    }
}
