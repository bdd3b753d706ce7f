/*
 * Checks how a single tile is saved, reloaded, copied and given its render values, and how the
 * block of automatic tiling settings is stored. A tile goes through saveToPropertySet into a
 * property set and returns through loadFromPropertySet, which also refits it when the target size
 * differs from the saved one. Render values are not compared with constants but with draws
 * replayed from the same seed, so the order of those draws is part of what is tested. The custom
 * image is shared by reference count, and saving keeps just its location.
 */
#include "NestedPropertySet.h"
#include "PhotoJoinerAutoTileData.h"
#include "PhotoJoinerPlacement.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    SxRef<SxImageRgbaBytes> makeImage(int width, int height)
    {
        // adopt takes over the reference that create starts with, so the returned handle is the
        // sole holder; the count of 2 expected after one copy depends on this.
        return SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
    }

    // Image and location are set together because a location is stored only when the tile has an
    // image.
    PhotoJoinerPlacement makeTile(bool withCustomImage)
    {
        PhotoJoinerPlacement tile;
        tile.center = { 200.0f, 100.0f };
        tile.size = { 100.0f, 80.0f };
        tile.orientation = 0.25;
        tile.imagePlacement.center = { 210.0f, 90.0f };
        tile.imagePlacement.size = { 300.0f, 200.0f };
        tile.seed = 1234;
        tile.curl = 0.4f;
        tile.paperFadeColor = packColor(200, 10, 20, 30);
        if (withCustomImage)
        {
            tile.customImage = makeImage(4, 2);
            tile.imageLocation = "/photos/own.png";
        }
        tile.updateCorners();
        return tile;
    }

    // Starts from a fresh tile, so values seen afterwards come from the set or from the loader.
    // The options must match those used for saving, since they select the stored form.
    PhotoJoinerPlacement reload(const SxPropertySet& set, const LayerSaveOptions& options, juce::Point<float> size)
    {
        PhotoJoinerPlacement loaded;
        loaded.loadFromPropertySet(options, set, "tile0", size);
        return loaded;
    }
} // namespace

// In the first case a 1000 x 500 picture fits into 500 x 500 at 0.5 and becomes 500 x 250, leaving
// 125 above it. The tile centre (200, 100) turns into (100, 50 + 125) = (100, 175), and its size
// is halved. A stored size that is zero or missing gives no ratio, so the geometry stays as saved.
TEST(PhotoJoinerPlacement, LoadingFitsTheTileFromTheStoredImageSize)
{
    struct Case
    {
        const char* name;
        juce::Point<float> storedSize; // written as origImageSize; negative: key removed
        juce::Point<float> loadSize;
        juce::Point<float> centre;
        juce::Point<float> size;
        juce::Point<float> imageCentre;
        juce::Point<float> imageSize;
    };
    const Case cases[] = {
        { "wide into square", { 1000, 500 }, { 500, 500 }, { 100, 175 }, { 50, 40 }, { 105, 170 }, { 300, 200 } },
        { "same size", { 1000, 500 }, { 1000, 500 }, { 200, 100 }, { 100, 80 }, { 210, 90 }, { 300, 200 } },
        { "stored size zero", { 0, 0 }, { 500, 500 }, { 200, 100 }, { 100, 80 }, { 210, 90 }, { 300, 200 } },
        { "stored size missing", { -1, -1 }, { 500, 500 }, { 200, 100 }, { 100, 80 }, { 210, 90 }, { 300, 200 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PhotoJoinerPlacement tile = makeTile(true);
        SxPropertySet set;
        // The -1 is just a marker for the test and is never written; a zero size is saved instead
        // and its keys are removed below.
        tile.saveToPropertySet({}, set, "tile0", c.storedSize.x < 0 ? juce::Point<float>() : c.storedSize);
        if (c.storedSize.x < 0)
        {
            // Reading yields a separate set, so the edited one has to be stored back under the
            // same key to take effect.
            std::unique_ptr<SxPropertySet> nested = readNestedSet(set, "tile0");
            ASSERT_NE(nested, nullptr);
            nested->removeValue("origImageSize.x");
            nested->removeValue("origImageSize.y");
            storeNestedSet(set, "tile0", *nested);
        }

        const PhotoJoinerPlacement loaded = reload(set, {}, c.loadSize);
        EXPECT_FLOAT_EQ(loaded.center.x, c.centre.x);
        EXPECT_FLOAT_EQ(loaded.center.y, c.centre.y);
        EXPECT_FLOAT_EQ(loaded.size.x, c.size.x);
        EXPECT_FLOAT_EQ(loaded.size.y, c.size.y);
        EXPECT_FLOAT_EQ(loaded.imagePlacement.center.x, c.imageCentre.x);
        EXPECT_FLOAT_EQ(loaded.imagePlacement.center.y, c.imageCentre.y);
        EXPECT_FLOAT_EQ(loaded.imagePlacement.size.x, c.imageSize.x);
        EXPECT_FLOAT_EQ(loaded.imagePlacement.size.y, c.imageSize.y);
        EXPECT_NEAR(loaded.orientation, 0.25, 1e-6);
        EXPECT_EQ(loaded.imageLocation, "/photos/own.png");
        EXPECT_EQ(loaded.customImage.get(), nullptr); // reattached by the layer, never read here
        // Dividing by a stored size of zero would show up here as an infinite or undefined corner.
        EXPECT_TRUE(std::isfinite(loaded.getCorner(3).x) && std::isfinite(loaded.getCorner(3).y));
    }
}

// Saving normally puts the tile under one key as a nested set, while saving for undo does not
// create that key. Both forms must give the same tile back. Saved and loaded sizes are equal, so
// no refitting interferes.
TEST(PhotoJoinerPlacement, SavedSettingsComeBackInBothStoredForms)
{
    PhotoJoinerPlacement tile = makeTile(true);
    tile.contrastVariation = 0.3f;
    tile.saturation = -0.2f;
    tile.fixedCurlDepth = true;
    tile.grain = 0.7f;
    tile.isSelected = true;

    for (const bool forUndo : { false, true })
    {
        SCOPED_TRACE(forUndo);
        LayerSaveOptions options;
        options.forUndo = forUndo;
        SxPropertySet set;
        tile.saveToPropertySet(options, set, "tile0", { 1000, 500 });
        EXPECT_EQ(set.containsKey("tile0"), !forUndo);

        const PhotoJoinerPlacement loaded = reload(set, options, { 1000, 500 });
        EXPECT_FLOAT_EQ(loaded.contrastVariation, 0.3f);
        EXPECT_FLOAT_EQ(loaded.saturation, -0.2f);
        EXPECT_TRUE(loaded.fixedCurlDepth);
        EXPECT_FLOAT_EQ(loaded.grain, 0.7f);
        EXPECT_TRUE(loaded.isSelected);
        EXPECT_EQ(loaded.seed, 1234);
        EXPECT_EQ(loaded.paperFadeColor, packColor(200, 10, 20, 30));
        EXPECT_FLOAT_EQ(loaded.curlDepth, 0.2f); // fixed: curl * 0.5
    }
}

TEST(PhotoJoinerPlacement, ImageLocationIsStoredOnlyWithAnImageAndOtherwiseThePhotoAspectIsRestored)
{
    PhotoJoinerPlacement tile = makeTile(true);
    // Drops the image but leaves imageLocation filled, which shows that the image decides what is
    // stored.
    tile.customImage = {};
    SxPropertySet set;
    tile.saveToPropertySet({}, set, "tile0", { 1000, 500 });
    // The fallback "absent" tells a missing key from a key stored with an empty value.
    EXPECT_EQ(readNestedSet(set, "tile0")->getValue("imageLocation", "absent"), "");

    // Without an image of its own the photo (2:1 here) lies under the tile at the photo's aspect.
    const PhotoJoinerPlacement loaded = reload(set, {}, { 1000, 500 });
    // The saved 300 x 200 placement keeps its height, and the width becomes 200 * 2 = 400.
    EXPECT_FLOAT_EQ(loaded.imagePlacement.size.x, 400.0f);
    EXPECT_FLOAT_EQ(loaded.imagePlacement.size.y, 200.0f);

    // A tall photo lengthens the height instead.
    const PhotoJoinerPlacement tall = reload(set, {}, { 250, 500 });
    // Compares the ratio alone, because loading at another size may also scale the placement.
    EXPECT_NEAR(tall.imagePlacement.size.y / tall.imagePlacement.size.x, 2.0f, 1e-5f);
}

// updateCorners seeds the tile random and draws for variant, curl exponent, curl spread, curl
// depth and fade reach, in that order. A fixed depth is curl * 0.5 = 0.3 and skips its draw, so
// fade reach moves up from the fifth draw to the fourth. Reordering the draws would change the
// look of a tile with the same seed.
TEST(PhotoJoinerPlacement, RenderValuesComeFromTheSeedAndAFixedCurlDepthDrawsOneLess)
{
    for (const bool fixed : { false, true })
    {
        SCOPED_TRACE(fixed);
        PhotoJoinerPlacement tile;
        tile.seed = 77;
        tile.curl = 0.6f;
        tile.fixedCurlDepth = fixed;
        tile.updateCorners();
        // Must be read before the reseeding below, as it shows how far updateCorners advanced the
        // sequence.
        const float afterUpdate = nextTileRandomFloat();

        seedTileRandom(77);
        // Up to five draws are used by the tile; the sixth is the one expected next.
        float draws[6];
        for (float& draw : draws)
            draw = nextTileRandomFloat();
        // The cast cuts off the fraction, so a draw of 0.5 gives variant 3.
        EXPECT_EQ(tile.variantIndex, static_cast<int>(draws[0] * 6.0f));
        EXPECT_FLOAT_EQ(tile.curlExponent, draws[1] * 2.0f);
        EXPECT_FLOAT_EQ(tile.curlSpread, draws[2] * 0.45f + 1.0f);
        if (fixed)
        {
            EXPECT_FLOAT_EQ(tile.curlDepth, 0.3f);
            EXPECT_FLOAT_EQ(tile.fadeReach, draws[3] * 0.75f);
            EXPECT_EQ(afterUpdate, draws[4]);
        }
        else
        {
            EXPECT_FLOAT_EQ(tile.curlDepth, draws[3] * 0.6f * 0.5f);
            EXPECT_FLOAT_EQ(tile.fadeReach, draws[4] * 0.75f);
            EXPECT_EQ(afterUpdate, draws[5]);
        }
    }
}

TEST(PhotoJoinerPlacement, CopiesShareTheCustomImageByReference)
{
    PhotoJoinerPlacement tile = makeTile(true);
    // A raw pointer adds no reference, so the counts below reflect the tiles alone.
    SxImageRgbaBytes* image = tile.customImage.get();
    {
        PhotoJoinerPlacement copy;
        copy.copyFrom(tile);
        EXPECT_EQ(copy.customImage.get(), image);
        EXPECT_EQ(image->getRefCount(), 2);
        EXPECT_EQ(copy.center, tile.center);
        EXPECT_EQ(copy.curlDepth, tile.curlDepth);
        // Releases by hand before the copy goes out of scope. The count must still be 1 after the
        // block, so the destructor may not release a second time.
        copy.releaseCustomImage();
        EXPECT_EQ(image->getRefCount(), 1);
    }
    EXPECT_EQ(image->getRefCount(), 1);
}

// The key strings and their order are the stored format, and renaming a member must not change
// them. The colour is split into four keys.
TEST(PhotoJoinerAutoTileData, BlockIsStoredUnderItsMemberExpressionsInOrder)
{
    PhotoJoinerAutoTileData block;
    block.tileRatio = 3;
    block.tileSize = 0.8f;
    block.paperTextureScale = 0.25f;
    block.tileShape = "00_shape";
    block.paperFadeColor = packColor(255, 1, 2, 3);
    // Has no key in the list below, so the reloaded block keeps its own "Checker" instead of
    // "Stripes".
    block.patternName = "Stripes";

    SxPropertySet set;
    block.saveToPropertySet(set);
    const juce::StringArray expectedKeys {
        "autoTileData->tileRatio", "autoTileData->tileSize", "autoTileData->seed", "autoTileData->tileSizeShift",
        "autoTileData->extraTiles", "autoTileData->imageVariation", "autoTileData->colorVariation",
        "autoTileData->saturateShift", "autoTileData->imageShift", "autoTileData->tileRotation", "autoTileData->curl",
        "autoTileData->photoShift", "autoTileData->paperTexture", "autoTileData->paperTextureScale",
        "autoTileData->tileShape", "autoTileData->grain", "autoTileData->paperFade",
        "autoTileData->paperFadeColor.red", "autoTileData->paperFadeColor.green", "autoTileData->paperFadeColor.blue",
        "autoTileData->paperFadeColor.alpha",
    };
    EXPECT_EQ(set.getAllProperties().getAllKeys(), expectedKeys);
    // Red is the second argument of packColor, here 1.
    EXPECT_EQ(set.getValue("autoTileData->paperFadeColor.red"), "1");

    PhotoJoinerAutoTileData loaded;
    loaded.loadFromPropertySet(set);
    EXPECT_EQ(loaded.tileRatio, 3);
    EXPECT_FLOAT_EQ(loaded.tileSize, 0.8f);
    EXPECT_FLOAT_EQ(loaded.paperTextureScale, 0.25f);
    EXPECT_EQ(loaded.tileShape, "00_shape");
    EXPECT_EQ(loaded.paperFadeColor, packColor(255, 1, 2, 3));
    EXPECT_EQ(loaded.patternName, "Checker");

    // Missing keys overwrite what the block held rather than leaving it: 0.9 becomes 0 and the
    // shape is emptied. The texture scale falls back to 0.5, not to zero.
    PhotoJoinerAutoTileData empty;
    empty.tileSize = 0.9f;
    empty.tileShape = "gone";
    empty.loadFromPropertySet(SxPropertySet());
    EXPECT_EQ(empty.tileSize, 0.0f);
    EXPECT_EQ(empty.paperTextureScale, 0.5f);
    EXPECT_EQ(empty.tileShape, "");
    EXPECT_EQ(empty.paperFadeColor, 0u);
}
