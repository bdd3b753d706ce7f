/*
 * Checks how a jigsaw layer starts out, draws random settings and comes back from storage. The
 * storage tests fill a source layer or stack with telling values, save it to a property set, load
 * that set into a fresh object and compare the two. Tables of routes and stored values drive those
 * tests, so a new route or lighting value needs just a new row. File saves also pass through XML,
 * while undo and copy hand the set over directly. Other tests cover sets with missing entries, a
 * changed image size, shared masks and a new photo.
 */
#include "PuzzlePieces.h"
#include "LayerCallback.h"
#include "LayerRegistry.h"
#include "LayerTestDoubles.h"
#include "LayerTypes.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "SxPropertySet.h"

#include "TestImages.h"
#include "TestLights.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
    using testing_support::makeImage;

    // Gives a layer a preview image of a chosen size. The pointer handed out is borrowed from the
    // reference held here, so the tests declare the owner before the layers that use it, and it is
    // destroyed after them.
    class PreviewOwner : public LayerCallback
    {
    public:
        PreviewOwner(int width, int height) : preview(makeImage(width, height, packColor(255, 9, 9, 9))) {}
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview;
    };

    // Fills a mask with a pattern that depends on position and seed, so shifted or swapped masks
    // compare unequal. Values wrap at 256: with seed 5, pixel 0 holds 5, pixel 1 holds 12 and
    // pixel 36 holds 5 + 252 = 257, stored as 1.
    SxRef<SxImageAlphaByte> makeMask(int width, int height, uint8_t seedValue)
    {
        // adopt takes over the reference that create returns without adding another. The count of
        // 2 expected in ACopiedPieceSharesItsMask depends on this.
        auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        for (int i = 0; i < width * height; ++i)
            mask->data[i] = static_cast<uint8_t>(seedValue + i * 7);
        return mask;
    }

    bool sameMask(const SxImageAlphaByte* a, const SxImageAlphaByte* b)
    {
        // A missing mask on either side counts as a mismatch, even if both are missing, so a mask
        // lost in storage cannot pass. The sizes must be compared before the bytes, because
        // std::equal reads as many bytes from b as a holds.
        return a != nullptr && b != nullptr && a->width == b->width && a->height == b->height &&
               std::equal(a->data, a->data + a->width * a->height, b->data);
    }

    // Builds a moved piece with a filled mask. The mask has the same 40 x 30 size as the piece,
    // and the corners are updated last because centre and size must be in place by then.
    std::unique_ptr<PuzzlePiecesPlacement> makePiece(juce::Point<float> centre, uint8_t maskSeed)
    {
        auto piece = std::make_unique<PuzzlePiecesPlacement>();
        piece->center = centre;
        piece->size = { 40.0f, 30.0f };
        piece->originalCenter = centre;
        piece->originalScale = piece->size;
        piece->originalOrientation = 0.25f;
        piece->hasTileBeenMoved = true;
        piece->puzzlePieceFileName = "puzzlePieceFileName3";
        piece->maskImage = makeMask(40, 30, maskSeed);
        piece->curl = 0.2f;
        piece->updateCorners();
        return piece;
    }

    // The layer's set as the program writes it into a file and reads it back.
    SxPropertySet throughFile(const SxPropertySet& set)
    {
        // Starts empty, so whatever the caller finds in the result has come through the XML.
        SxPropertySet restored;
        restored.restoreFromXml(*set.createXml());
        return restored;
    }

    struct Route
    {
        const char* name;
        LayerSaveOptions options;
    };

    // The braces fill the option flags in the order they are declared, so reordering the fields of
    // LayerSaveOptions would silently swap the undo and copy routes. The file route relies on both
    // flags being false by default.
    const Route routes[] = {
        { "file", {} },
        { "undo", { true, false } },
        { "copy", { false, true } },
    };

    // Needs a layer with at least one light, since front() on an empty list is undefined.
    const SxLight& firstLight(const PuzzlePieces& layer)
    {
        return *layer.shading->lights.front();
    }

    // Every lighting and surface value the layer stores, read as a number.
    struct StoredValue
    {
        const char* name;
        std::function<double(const PuzzlePieces&)> read;
    };

    // Reading each value as a double lets one loop compare floats, flags, counts and colours. A
    // float or a 32-bit integer fits into a double exactly, so the comparison loses nothing. With
    // a single light, the entry for the last light reads the first one again; it adds a check of
    // its own once changeEveryValue has added a second.
    const StoredValue storedValues[] = {
        { "ambientLight", [](const PuzzlePieces& l) { return double(l.shading->ambientLight); } },
        { "caustic", [](const PuzzlePieces& l) { return double(l.shading->caustic); } },
        { "highlightWidth", [](const PuzzlePieces& l) { return double(l.shading->highlightWidth); } },
        { "edgeIlliminate", [](const PuzzlePieces& l) { return double(l.shading->edgeIlliminate); } },
        { "illuminateAsTranslucent", [](const PuzzlePieces& l) { return double(l.shading->illuminateAsTranslucent); } },
        { "lightCount", [](const PuzzlePieces& l) { return double(l.shading->lights.size()); } },
        { "lightType", [](const PuzzlePieces& l) { return double(firstLight(l).lightType); } },
        { "azimuth", [](const PuzzlePieces& l) { return double(firstLight(l).azimuth); } },
        { "elevation", [](const PuzzlePieces& l) { return double(firstLight(l).elevation); } },
        { "lightColor", [](const PuzzlePieces& l) { return double(firstLight(l).lightColor); } },
        { "lightStrength", [](const PuzzlePieces& l) { return double(firstLight(l).lightStrength); } },
        { "shadowColor", [](const PuzzlePieces& l) { return double(firstLight(l).shadowColor); } },
        { "shadowStrength", [](const PuzzlePieces& l) { return double(firstLight(l).shadowStrength); } },
        { "shadowHeight", [](const PuzzlePieces& l) { return double(firstLight(l).shadowHeight); } },
        { "shadowRadius", [](const PuzzlePieces& l) { return double(firstLight(l).shadowRadius); } },
        { "featherDistance", [](const PuzzlePieces& l) { return double(firstLight(l).featherDistance); } },
        { "lightElevationLowerModifier",
          [](const PuzzlePieces& l) { return double(firstLight(l).lightElevationLowerModifier); } },
        { "lightElevationUpperModifier",
          [](const PuzzlePieces& l) { return double(firstLight(l).lightElevationUpperModifier); } },
        { "last light's lower modifier",
          [](const PuzzlePieces& l) { return double(l.shading->lights.back()->lightElevationLowerModifier); } },
        { "dropShadowHeight", [](const PuzzlePieces& l) { return double(l.dropShadowHeight); } },
        { "dropShadowStrength", [](const PuzzlePieces& l) { return double(l.dropShadowStrength); } },
        { "paperTexture", [](const PuzzlePieces& l) { return double(l.paperTexture); } },
        { "paperTextureScale", [](const PuzzlePieces& l) { return double(l.paperTextureScale); } },
        { "bevelSize", [](const PuzzlePieces& l) { return double(l.bevelSize); } },
    };

    // A layer whose every stored lighting and surface value differs from the defaults.
    void changeEveryValue(PuzzlePieces& layer)
    {
        SxShading& shading = *layer.shading;
        shading.ambientLight = packColor(200, 10, 20, 30);
        shading.caustic = 0.4f;
        shading.highlightWidth = 0.6f;
        shading.edgeIlliminate = true;
        shading.illuminateAsTranslucent = true;
        *shading.lights.front() = testing_support::unusualLight();
        // The modifier has to be set before the move, which leaves this pointer empty. Its 0.15
        // lies below the 0.35 that a load without stored lighting gives the first light, so a test
        // can tell whether the second was changed too.
        auto second = std::make_unique<SxLight>(0.25f, 0.2f, packColor(255, 1, 1, 1));
        second->lightElevationLowerModifier = 0.15f;
        shading.addLight(std::move(second));
        layer.dropShadowHeight = 0.7f;
        layer.dropShadowStrength = 0.2f;
        layer.paperTexture = 0.4f;
        layer.paperTextureScale = 0.7f;
        layer.bevelSize = 0.5f;
    }

    // Jigsaw layers in stacks of the registered layer types.
    class PuzzlePiecesInAStack : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The registered types are shared by the whole process. Clearing them first keeps
            // entries left by an earlier test from mixing with the ones added here.
            LayerRegistry::layers().clear();
            registerLayerTypes(LayerRegistry::layers());
        }
        void TearDown() override { LayerRegistry::layers().clear(); }

        // A stack of the photo alone, told to the test's owner.
        std::unique_ptr<LayerManager> photoStack()
        {
            auto manager = std::make_unique<LayerManager>();
            // The manager gets the address of a fixture member, which outlives the managers that a
            // test body holds.
            manager->setCallback(&owner);
            manager->appendLayer(std::make_unique<StaticImageLayer>());
            return manager;
        }

        // Members are built in this order and destroyed in reverse, so the application exists
        // before the owner and is still there when the owner goes.
        FakeApplication application;
        RecordingStackOwner owner;
    };
} // namespace

TEST(PuzzlePieces, ConstructionGivesTheJigsawDefaults)
{
    // Seeding comes before construction so that the values the constructor draws are the same on
    // each run.
    seedSystemRandom(7);
    PuzzlePieces layer;
    EXPECT_EQ(layer.paperTexture, 0.25f);
    EXPECT_EQ(layer.paperTextureScale, 0.5f);
    EXPECT_EQ(layer.bevelSize, 0.5f);
    EXPECT_FALSE(layer.cutPreviewActive);
    EXPECT_FALSE(layer.wantsSecondPass());
    EXPECT_TRUE(layer.layoutTiles.empty());
    EXPECT_EQ(layer.puzzleStyle, 0);
    EXPECT_TRUE(layer.needsTileGeneration);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_FALSE(layer.canAddTiles());
    EXPECT_TRUE(layer.usesTabButtons());
    EXPECT_EQ(layer.getDisplayName(), "Puzzle Pieces");
    EXPECT_NE(dynamic_cast<PuzzlePiecesPlacement*>(layer.createPlacement().get()), nullptr);

    const PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
    EXPECT_EQ(block.tileShape, "00_shape");
    EXPECT_FALSE(block.conformShape);
    EXPECT_EQ(block.conformPlacement.size, juce::Point<float>(1.0f, 1.0f));
    EXPECT_EQ(block.imageShift, 0.0f);
    // Grain and tile ratio are drawn at random, so they are checked against their ranges and not
    // against fixed values.
    EXPECT_LT(block.grain, 0.15f);
    EXPECT_GE(block.tileRatio, 0);
    EXPECT_LE(block.tileRatio, 5);
}

TEST(PuzzlePieces, RandomisationReachesEveryStyleAndNeverJittersThePhoto)
{
    seedSystemRandom(1234);
    PuzzlePieces layer;
    // Keeps the address of the settings block to show further down that randomising and resetting
    // change the block in place and do not replace it.
    const PuzzlePiecesAutoTileData* block = &layer.getPuzzleData();
    std::set<int> styles;
    for (int i = 0; i < 200; ++i)
    {
        // Each round starts with a piece present and the flag cleared. Without this, the checks
        // for an empty list and a set flag would pass even if randomizeSettings did nothing to
        // them.
        layer.tiles.push_back(std::make_unique<PuzzlePiecesPlacement>());
        layer.needsTileGeneration = false;
        layer.randomizeSettings();
        styles.insert(layer.autoTileData->tileRatio);
        EXPECT_EQ(layer.autoTileData->imageShift, 0.0f);
        EXPECT_GE(layer.autoTileData->grain, 0.0f);
        EXPECT_LT(layer.autoTileData->grain, 0.15f);
        EXPECT_TRUE(layer.tiles.empty());
        EXPECT_TRUE(layer.needsTileGeneration);
    }
    // Comparing the whole set shows both that each of the six styles turned up and that no value
    // fell outside 0 to 5. With even draws, the chance of missing a style in 200 rounds is about 1
    // in 10^15, and the fixed seed makes the outcome repeatable.
    EXPECT_EQ(styles, (std::set<int> { 0, 1, 2, 3, 4, 5 }));

    layer.autoTileData->tileShape = "heart";
    layer.resetToDefaults();
    EXPECT_EQ(&layer.getPuzzleData(), block);
    EXPECT_EQ(layer.autoTileData->tileShape, "00_shape");
}

TEST(PuzzlePieces, ClonesAreAlwaysTheProClassAndTheRegistryOffersThreeTypes)
{
    LayerRegistry registry;
    registerLayerTypes(registry);
    // Both names must create the Pro class, so a set that names the plain class still yields a
    // layer of the Pro type.
    for (const char* name : { "PuzzlePieces", "PuzzlePiecesPro" })
    {
        std::unique_ptr<Layer> layer = registry.create(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layerClassName(*layer), "PuzzlePiecesPro") << name;
        const auto* pro = dynamic_cast<PuzzlePiecesPro*>(layer.get());
        ASSERT_NE(pro, nullptr);
        EXPECT_FALSE(pro->showsTileBackgroundControls());
    }
    EXPECT_NE(registry.create("BackgroundLayer"), nullptr);
    // A name that was not registered gives a null pointer, so callers have to check the result of
    // create.
    EXPECT_EQ(registry.create("PhotoJoiner"), nullptr);
}

TEST(PuzzlePieces, ProBackgroundStaysTransparentInAPreviewRender)
{
    PuzzlePiecesPro layer;
    auto input = makeImage(8, 6, packColor(255, 200, 10, 10));
    LayerRenderContext context;
    context.inputImage = input.get();
    context.baseOutputImage = input.get();
    layer.ensureCompositeImage(context);
    // Starts from an opaque colour so that the zeros found below must come from renderBackground.
    // The composite image has to be ensured first, as there may be nothing to fill before that.
    layer.compositeImage->fill(packColor(255, 1, 2, 3));
    layer.renderBackground(context);
    for (int i = 0; i < 8 * 6 * 4; ++i)
        ASSERT_EQ(layer.compositeImage->data[i], 0);
}

TEST(PuzzlePieces, LayerKeysSurviveEveryStorageRoute)
{
    for (const Route& route : routes)
    {
        SCOPED_TRACE(route.name);
        PreviewOwner owner(400, 300);
        PuzzlePieces source;
        source.setCallback(&owner);
        source.paperTexture = 0.4f;
        source.paperTextureScale = 0.7f;
        source.bevelSize = 0.5f;
        source.puzzleStyle = 3;
        PuzzlePiecesAutoTileData& block = source.getPuzzleData();
        block.conformShape = makeMask(12, 9, 5);
        block.conformPlacement = SxPlacement({ 200.0f, 150.0f }, { 120.0f, 90.0f }, 0.0);
        block.conformPlacement.isSelected = true;
        // The two shapes differ in centre (x of 100 and 150), selection, mask seed and listed
        // name, so a load that swaps them or reads one entry twice fails.
        for (int i = 0; i < 2; ++i)
        {
            auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
            shape->center = { 100.0f + 50.0f * (float)i, 80.0f };
            shape->size = { 60.0f, 40.0f };
            shape->orientation = 0.5;
            shape->isSelected = i == 1;
            shape->shapeMask = makeMask(20, 14, static_cast<uint8_t>(40 + i));
            shape->listedShape = i == 0 ? "Star" : "";
            shape->updateCorners();
            source.layoutTiles.push_back(std::move(shape));
        }
        source.tiles.push_back(makePiece({ 50.0f, 60.0f }, 1));
        source.tiles.push_back(makePiece({ 150.0f, 160.0f }, 2));

        SxPropertySet set;
        source.saveToPropertySet(set, route.options);
        // Just the file route goes through XML. Undo and copy pass the set on as it is, which lets
        // them keep values that a file does not hold, such as the listed shape checked below.
        if (!route.options.forUndo && !route.options.forCopy)
            set = throughFile(set);

        PuzzlePieces loaded;
        loaded.setCallback(&owner);
        loaded.loadFromPropertySet(set, route.options);
        EXPECT_EQ(loaded.paperTexture, 0.4f);
        EXPECT_EQ(loaded.paperTextureScale, 0.7f);
        EXPECT_EQ(loaded.bevelSize, 0.5f);
        EXPECT_EQ(loaded.puzzleStyle, 3);
        const PuzzlePiecesAutoTileData& loadedBlock = loaded.getPuzzleData();
        EXPECT_TRUE(sameMask(loadedBlock.conformShape.get(), block.conformShape.get()));
        EXPECT_EQ(loadedBlock.conformPlacement.center, juce::Point<float>(200.0f, 150.0f));
        EXPECT_EQ(loadedBlock.conformPlacement.size, juce::Point<float>(120.0f, 90.0f));
        EXPECT_TRUE(loadedBlock.conformPlacement.isSelected);

        ASSERT_EQ(loaded.layoutTiles.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            const LayoutPuzzlePiecesPlacement& a = *source.layoutTiles[i];
            const LayoutPuzzlePiecesPlacement& b = *loaded.layoutTiles[i];
            EXPECT_EQ(b.center, a.center);
            EXPECT_EQ(b.size, a.size);
            EXPECT_FLOAT_EQ((float)b.orientation, 0.5f);
            EXPECT_EQ(b.isSelected, a.isSelected);
            EXPECT_TRUE(sameMask(b.shapeMask.get(), a.shapeMask.get()));
            EXPECT_TRUE(b.shapeMaskFileName.startsWith("shapeMask"));
            // The list entry a shape came from lives in memory only: a file does not store it.
            const bool inMemory = route.options.forUndo || route.options.forCopy;
            EXPECT_EQ(b.listedShape, inMemory ? a.listedShape : juce::String());
        }

        ASSERT_EQ(loaded.tiles.size(), 2u);
        // Loaded pieces take the place of a new cut. If the flag stayed set, the next generation
        // would replace the pieces just restored.
        EXPECT_FALSE(loaded.needsTileGeneration);
        for (size_t i = 0; i < 2; ++i)
        {
            const PuzzlePiecesPlacement& a = source.getPiece(i);
            const PuzzlePiecesPlacement& b = loaded.getPiece(i);
            EXPECT_EQ(b.center, a.center);
            EXPECT_EQ(b.originalCenter, a.originalCenter);
            EXPECT_EQ(b.originalScale, a.originalScale);
            EXPECT_EQ(b.originalOrientation, 0.25f);
            EXPECT_TRUE(b.hasTileBeenMoved);
            EXPECT_EQ(b.puzzlePieceFileName, "puzzlePieceFileName3");
            EXPECT_TRUE(sameMask(b.maskImage.get(), a.maskImage.get()));
            // makePiece sets the curl but not this depth, which follows from it: 0.2 * 0.75 * 7 =
            // 1.05. The product is rounded in float arithmetic, hence the tolerant comparison.
            EXPECT_FLOAT_EQ(b.curlDepth, 0.2f * 0.75f * 7.0f);
        }
    }
}

TEST(PuzzlePieces, OldAndEmptySetsTakeTheStoredDefaultsAndCutAgain)
{
    PreviewOwner owner(400, 300);
    PuzzlePieces layer;
    layer.setCallback(&owner);
    // The layer is filled before loading, so the empty lists expected below show that a load
    // removes old content even when the set has nothing to put in its place.
    layer.layoutTiles.push_back(std::make_unique<LayoutPuzzlePiecesPlacement>());
    layer.getPuzzleData().conformShape = makeMask(4, 4, 1);
    layer.tiles.push_back(makePiece({ 10.0f, 10.0f }, 1));
    layer.needsTileGeneration = false;

    SxPropertySet set;
    // The count alone must not decide how many shapes are made: with no entries behind it, the
    // load has to end with an empty list.
    set.setInt("numLayoutTiles", 1000000); // no entry behind the count
    layer.loadFromPropertySet(set, {});
    // A new layer starts at 0.5, but a set without a bevel size loads as 1.0. The load therefore
    // writes its own fallback and does not leave the field as it was.
    EXPECT_EQ(layer.bevelSize, 1.0f);
    EXPECT_EQ(layer.paperTexture, 0.25f);
    EXPECT_EQ(layer.paperTextureScale, 0.5f);
    EXPECT_EQ(layer.puzzleStyle, 0);
    EXPECT_TRUE(layer.layoutTiles.empty());
    EXPECT_FALSE(layer.getPuzzleData().conformShape);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_TRUE(layer.needsTileGeneration);
}

TEST(PuzzlePieces, APieceLoadedForAnotherImageSizeKeepsItsCutCentred)
{
    struct Case
    {
        const char* name;
        bool writeSize;
        juce::Point<float> expectedCentre;
    };
    // The cut centre moves by half the difference in image size and is not scaled. From 1000 x 800
    // to 1200 x 800 that is (1200 - 1000) / 2 = 100 across and 0 down, so 300, 300 becomes 400,
    // 300; scaling would have given 360. Without a saved size there is no difference to work from,
    // and the centre stays.
    const Case cases[] = {
        { "saved for 1000 x 800", true, { 400.0f, 300.0f } },
        { "no saved size", false, { 300.0f, 300.0f } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto piece = makePiece({ 300.0f, 300.0f }, 1);
        SxPropertySet set;
        piece->saveToPropertySet({}, set, "tile0", { 1000.0f, 800.0f });
        if (!c.writeSize)
        {
            // The size keys carry no "tile0" prefix, unlike the name under which the piece is
            // saved, so they are removed by their bare names.
            set.removeValue("origImageSize.x");
            set.removeValue("origImageSize.y");
        }
        PuzzlePiecesPlacement loaded;
        loaded.loadFromPropertySet({}, set, "tile0", { 1200.0f, 800.0f });
        EXPECT_EQ(loaded.originalCenter, c.expectedCentre);
        EXPECT_EQ(loaded.originalScale, juce::Point<float>(40.0f, 30.0f));
    }
}

TEST(PuzzlePieces, ACopiedPieceSharesItsMask)
{
    const auto piece = makePiece({ 30.0f, 40.0f }, 9);
    PuzzlePiecesPlacement copy;
    copy.copyFrom(*piece);
    EXPECT_EQ(copy.maskImage.get(), piece->maskImage.get());
    // One reference for each piece: the copy shares the pixels, so writing to the mask through one
    // piece would show in the other.
    EXPECT_EQ(piece->maskImage->getRefCount(), 2);
    EXPECT_EQ(copy.originalCenter, piece->originalCenter);
    EXPECT_EQ(copy.puzzlePieceFileName, piece->puzzlePieceFileName);
    EXPECT_TRUE(copy.hasTileBeenMoved);
}

TEST(PuzzlePieces, ANewPhotoDropsPiecesAndShapes)
{
    PuzzlePieces layer;
    layer.layoutTiles.push_back(std::make_unique<LayoutPuzzlePiecesPlacement>());
    layer.getPuzzleData().conformShape = makeMask(4, 4, 1);
    layer.tiles.push_back(makePiece({ 10.0f, 10.0f }, 1));
    layer.needsTileGeneration = false;
    auto photo = makeImage(4, 4, 0);
    // Pieces, layout shapes and the conform mask all belong to the photo they were made for. The
    // layer drops them together and sets the flag, so that the new photo gets its own cut.
    layer.imageChanged(photo.get(), true);
    EXPECT_TRUE(layer.layoutTiles.empty());
    EXPECT_FALSE(layer.getPuzzleData().conformShape);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_TRUE(layer.needsTileGeneration);
}

TEST_F(PuzzlePiecesInAStack, EveryStoredLightingValueComesBackAsSaved)
{
    // Changed values show that each one is really stored, because a lost value would come back as
    // a default. The unchanged run shows that defaults are not altered on the way.
    for (const bool changed : { false, true })
        for (const Route& route : routes)
        {
            SCOPED_TRACE(testing::Message() << route.name << (changed ? ", changed values" : ", defaults"));
            const auto saving = photoStack();
            // The manager owns the layer; this pointer stays valid as long as the saving stack
            // lives, which is until the comparison at the end of the round.
            auto* source = static_cast<PuzzlePieces*>(saving->appendLayer(std::make_unique<PuzzlePiecesPro>()));
            if (changed)
                changeEveryValue(*source);
            SxPropertySet set;
            saving->saveLayersToPropertySet(set, route.options);

            // This stack begins with the photo alone, so the second layer counted after the
            // restore must have been created from the set.
            const auto restoring = photoStack();
            const bool inMemory = route.options.forUndo || route.options.forCopy;
            restoring->restoreLayersFromPropertySet(inMemory ? set : throughFile(set), nullptr, route.options);
            ASSERT_EQ(restoring->getLayers().size(), 2u);
            const auto* loaded = dynamic_cast<const PuzzlePieces*>(restoring->getLayers().back());
            ASSERT_NE(loaded, nullptr);
            for (const StoredValue& value : storedValues)
                EXPECT_EQ(value.read(*loaded), value.read(*source)) << value.name;
        }
}

TEST(PuzzlePieces, ASetWithoutStoredLightingKeepsTheLightsAndRaisesTheFirstLightsRange)
{
    SxPropertySet notASet;
    // Text that cannot be read as a property list has to be treated like a missing entry, so both
    // sets share the same expectations.
    notASet.setString("SxShading", "not a property list");
    for (const SxPropertySet& set : { SxPropertySet(), notASet })
    {
        PuzzlePiecesPro layer;
        changeEveryValue(layer);
        layer.loadFromPropertySet(set, {});
        ASSERT_EQ(layer.shading->lights.size(), 2u);
        // The load changes this modifier of the first light to 0.35 even though no lighting was
        // stored. The azimuth and the second light's 0.15 stay as they were, so the existing
        // lights are kept and not rebuilt.
        EXPECT_EQ(firstLight(layer).lightElevationLowerModifier, 0.35f);
        EXPECT_EQ(firstLight(layer).azimuth, testing_support::unusualLight().azimuth);
        EXPECT_EQ(layer.shading->lights.back()->lightElevationLowerModifier, 0.15f);
    }
}
