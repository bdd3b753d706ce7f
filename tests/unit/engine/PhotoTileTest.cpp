/*
 * Checks the PhotoTile layer apart from its pixels: its default and random settings, the border
 * values its placements carry, how both survive saving, cloning and restoring, and how clicks,
 * lists and controls change them. The save tests write a layer into an SxPropertySet, load the set
 * into a second layer and compare the two, some of them checking the order of the keys as well.
 * The interface tests use small classes in place of the owner, the tool and the controls, which
 * lets them steer the layer and see what it calls. Tests that give a layer an owner through
 * setCallback clear it again before the owner goes.
 */
#include "PhotoTile.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerTool.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "SxPropertySet.h"

#include "TestImages.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    using testing_support::makeImage;

    // The keys of the tile block begin with this literal text, cast and arrow included. It is part
    // of the saved format, so it has to match character for character.
    const juce::String blockPrefix { "((PhotoTileAutoTileData *)autoTileData)->" };

    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makeImage(400, 300, packColor(255, 9, 9, 9));
    };

    // The border values all differ from the defaults (no image, opaque white, size 0, shape size
    // 0.75), so a field lost on the way shows up. The photo covers the whole 400 x 300 preview,
    // and a curl of 0.1 leads to a curl depth of 0.525.
    std::unique_ptr<PhotoTilePlacement> makeBorderedTile(juce::Point<float> centre)
    {
        auto tile = std::make_unique<PhotoTilePlacement>();
        tile->center = centre;
        tile->size = { 80.0f, 60.0f };
        tile->imagePlacement.center = { 200.0f, 150.0f };
        tile->imagePlacement.size = { 400.0f, 300.0f };
        tile->seed = 1234;
        tile->curl = 0.1f;
        tile->borderImage = "2_ZigZag";
        tile->borderColor = packColor(200, 10, 20, 30);
        tile->borderSize = 0.4f;
        tile->borderShapeSize = 0.3f;
        tile->updateCorners();
        return tile;
    }

    // Gives the key's place in the order of saving, or -1 if the set lacks it.
    int indexOfKey(SxPropertySet& set, const juce::String& key)
    {
        return set.getAllProperties().getAllKeys().indexOf(key);
    }
} // namespace

TEST(PhotoTile, NewAndResetLayersHaveTheBorderedDefaults)
{
    // Several seeds are tried because some settings are drawn at random when the layer is made.
    // Those are held to a range whose upper end is excluded; the border settings have to be the
    // same for every seed.
    for (const int64_t seed : { 1, 2, 3, 99, 12345 })
    {
        SCOPED_TRACE(seed);
        seedSystemRandom(seed);
        PhotoTile layer;
        // The pointer does not own the block. It is kept through the whole pass, so that the later
        // checks also show that randomising and resetting change this object and do not put a new
        // one in its place.
        const PhotoTileAutoTileData* block = dynamic_cast<PhotoTileAutoTileData*>(layer.autoTileData.get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->borderSize, 0.0f);
        EXPECT_EQ(block->borderShapeSize, 0.75f);
        EXPECT_TRUE(block->borderShape.isEmpty());
        EXPECT_EQ(block->borderColor, packColor(255, 255, 255, 255));
        EXPECT_GE(block->pullToCenter, 0.1f);
        EXPECT_LT(block->pullToCenter, 0.6f);
        EXPECT_GE(block->grain, 0.0f);
        EXPECT_LT(block->grain, 0.15f);
        EXPECT_TRUE(layer.tiles.empty());
        EXPECT_TRUE(layer.needsTileGeneration);
        EXPECT_EQ(layer.getDisplayName(), "Photo Tile");

        // Randomising leaves the shape depth alone; resetting restores it and keeps the block object.
        layer.getTileData().borderShapeSize = 0.2f;
        layer.getTileData().borderSize = 3.0f;
        layer.getTileData().borderShape = "1_Scallops";
        // Randomising puts borderSize back to 0 and empties the border name, so the 3.0 and
        // "1_Scallops" set above must be gone, while the 0.2 stays.
        layer.randomizeSettings();
        EXPECT_EQ(block->borderShapeSize, 0.2f);
        EXPECT_EQ(block->borderSize, 0.0f);
        EXPECT_TRUE(block->borderShape.isEmpty());
        layer.resetToDefaults();
        EXPECT_EQ(layer.autoTileData.get(), block);
        EXPECT_EQ(block->borderShapeSize, 0.75f);
    }
}

TEST(PhotoTile, BorderedPlacementsAreMadeAndCopied)
{
    PhotoTile layer;
    const auto made = layer.createPlacement();
    // createPlacement hands out the tile through a base pointer. The cast shows that the layer
    // makes the kind with border fields, which the static casts in other tests take for granted.
    const auto* bordered = dynamic_cast<const PhotoTilePlacement*>(made.get());
    ASSERT_NE(bordered, nullptr);
    EXPECT_TRUE(bordered->borderImage.isEmpty());
    EXPECT_EQ(bordered->borderColor, packColor(255, 255, 255, 255));
    EXPECT_EQ(bordered->borderSize, 0.0f);
    EXPECT_EQ(bordered->borderShapeSize, 0.75f);

    const auto source = makeBorderedTile({ 50.0f, 50.0f });
    source->customImage = makeImage(3, 3, 0);
    PhotoTilePlacement copy;
    copy.copyFrom(*source);
    EXPECT_EQ(copy.borderImage, "2_ZigZag");
    EXPECT_EQ(copy.borderColor, source->borderColor);
    EXPECT_EQ(copy.borderSize, 0.4f);
    EXPECT_EQ(copy.borderShapeSize, 0.3f);
    EXPECT_EQ(copy.customImage.get(), source->customImage.get());
    // The copy shares the custom image and does not duplicate its pixels: one reference belongs to
    // the source and one to the copy.
    EXPECT_EQ(source->customImage->getRefCount(), 2);
}

TEST(PhotoTile, CurlDepthIsAlwaysTheFullCurlTimesFiveAndAQuarter)
{
    // The flag must make no difference. updateCorners works out the depth from the curl, here 0.2
    // x 5.25 = 1.05, with the flag on or off.
    for (const bool fixed : { false, true })
    {
        PhotoTilePlacement tile;
        tile.curl = 0.2f;
        tile.fixedCurlDepth = fixed;
        tile.seed = 77;
        tile.updateCorners();
        EXPECT_FLOAT_EQ(tile.curlDepth, 1.05f) << fixed;
    }
}

TEST(PhotoTile, SavesTheBlockKeysAfterEveryCommonKey)
{
    PreviewOwner owner;
    PhotoTile layer;
    layer.setCallback(&owner);
    PhotoTileAutoTileData& block = layer.getTileData();
    // 0.25, 1.5 and 0.5 are exact in binary, so after the trip through text the loaded values can
    // be compared with plain equality.
    block.pullToCenter = 0.25f;
    block.borderSize = 1.5f;
    block.borderColor = packColor(128, 10, 20, 30);
    block.borderShape = "3_Waves";
    block.borderShapeSize = 0.5f;
    layer.tiles.push_back(makeBorderedTile({ 100.0f, 100.0f }));

    SxPropertySet set;
    layer.saveToPropertySet(set, {});
    // The order of this list is part of the check: the keys must follow one another just as they
    // stand here. The colour is split into four keys with alpha last, although packColor takes
    // alpha first.
    const char* const blockKeys[] = { "pullToCenter",     "borderSize",        "borderColor.red", "borderColor.green",
                                      "borderColor.blue", "borderColor.alpha", "borderShape",     "borderShapeSize" };
    const int first = indexOfKey(set, blockPrefix + blockKeys[0]);
    ASSERT_GE(first, 0);
    // The first block key plus 8 must equal the number of all keys, so nothing may be saved after
    // the block, even with a tile in the layer.
    EXPECT_EQ(first + 8, set.getAllProperties().size()) << "the block's keys come last";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(indexOfKey(set, blockPrefix + blockKeys[i]), first + i) << blockKeys[i];
    EXPECT_EQ(set.getValue(blockPrefix + "borderColor.red"), "10");
    EXPECT_EQ(set.getValue(blockPrefix + "borderColor.alpha"), "128");
    EXPECT_EQ(set.getValue(blockPrefix + "borderShape"), "3_Waves");

    PhotoTile loaded;
    loaded.setCallback(&owner);
    loaded.loadFromPropertySet(set, {});
    const PhotoTileAutoTileData& back = loaded.getTileData();
    EXPECT_EQ(back.pullToCenter, 0.25f);
    EXPECT_EQ(back.borderSize, 1.5f);
    EXPECT_EQ(back.borderColor, packColor(128, 10, 20, 30));
    EXPECT_EQ(back.borderShape, "3_Waves");
    EXPECT_EQ(back.borderShapeSize, 0.5f);
    loaded.setCallback(nullptr);
    layer.setCallback(nullptr);
}

TEST(PhotoTile, ASetOfAnotherTileEffectLoadsWithZeroBorders)
{
    PreviewOwner owner;
    // This layer writes neither block keys nor tile keys for borders, so its set shows what
    // loading does when they are absent.
    PhotoJoiner other;
    other.setCallback(&owner);
    auto plain = std::make_unique<PhotoJoinerPlacement>();
    plain->center = { 100.0f, 100.0f };
    plain->size = { 50.0f, 50.0f };
    other.tiles.push_back(std::move(plain));
    SxPropertySet set;
    other.saveToPropertySet(set, {});

    PhotoTile layer;
    layer.setCallback(&owner);
    layer.loadFromPropertySet(set, {});
    const PhotoTileAutoTileData& block = layer.getTileData();
    // Missing keys load as zero or empty and do not fall back to the defaults of a new layer. The
    // shape size becomes 0 and not 0.75, and the colour becomes 0, transparent black, and not
    // opaque white.
    EXPECT_EQ(block.pullToCenter, 0.0f);
    EXPECT_EQ(block.borderSize, 0.0f);
    EXPECT_EQ(block.borderShapeSize, 0.0f);
    EXPECT_TRUE(block.borderShape.isEmpty());
    EXPECT_EQ(block.borderColor, 0u);
    ASSERT_EQ(layer.tiles.size(), 1u);
    // The tile was saved as a plain placement but has to come back as the bordered kind, with its
    // border fields zeroed as well.
    const auto* tile = dynamic_cast<const PhotoTilePlacement*>(layer.tiles[0].get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->borderColor, 0u);
    EXPECT_EQ(tile->borderShapeSize, 0.0f);
    layer.setCallback(nullptr);
    other.setCallback(nullptr);
}

TEST(PhotoTile, TileBorderKeysSitBesideTheTileEntryAndRoundTrip)
{
    // The same round trip runs with neither flag set and with one flag set at a time; the trace
    // names the mode that failed.
    for (const LayerSaveOptions options :
         { LayerSaveOptions {}, LayerSaveOptions { true, false }, LayerSaveOptions { false, true } })
    {
        SCOPED_TRACE(options.forUndo ? "undo" : options.forCopy ? "copy" : "file");
        PreviewOwner owner;
        PhotoTile layer;
        layer.setCallback(&owner);
        layer.tiles.push_back(makeBorderedTile({ 100.0f, 100.0f }));
        auto second = makeBorderedTile({ 250.0f, 180.0f });
        // The second tile has an empty border name, so that an empty text is carried through the
        // round trip too and does not pick up the first tile's name.
        second->borderImage = "";
        second->borderColor = packColor(255, 255, 0, 0);
        layer.tiles.push_back(std::move(second));

        SxPropertySet set;
        layer.saveToPropertySet(set, options);
        EXPECT_EQ(set.getValue("tile0borderImage"), "2_ZigZag");
        EXPECT_EQ(set.getValue("tile0borderSize"), "0.4");
        EXPECT_EQ(set.getValue("tile0borderShapeSize"), "0.3");
        EXPECT_EQ(set.getValue("tile0borderColor.red"), "10");
        EXPECT_EQ(set.getValue("tile0borderColor.alpha"), "200");
        EXPECT_EQ(set.getValue("tile1borderColor.red"), "255");
        const int entry = indexOfKey(set, "tile0");
        // The place right after the tile's entry is required when neither flag is set. For undo
        // and copy the test asks for the key names and values but not for their order.
        if (!options.forUndo && !options.forCopy)
        {
            EXPECT_EQ(indexOfKey(set, "tile0borderImage"), entry + 1);
        }
        // The border keys belong to the outer set and carry the tile's name in front. The tile's
        // own child set must not hold the border name a second time.
        EXPECT_FALSE(set.getChildSet("tile0").containsKey("borderImage"));

        PhotoTile loaded;
        loaded.setCallback(&owner);
        loaded.loadFromPropertySet(set, options);
        ASSERT_EQ(loaded.tiles.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            const auto& original = static_cast<const PhotoTilePlacement&>(*layer.tiles[i]);
            const auto* back = dynamic_cast<const PhotoTilePlacement*>(loaded.tiles[i].get());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->borderImage, original.borderImage);
            EXPECT_EQ(back->borderColor, original.borderColor);
            EXPECT_EQ(back->borderSize, original.borderSize);
            EXPECT_EQ(back->borderShapeSize, original.borderShapeSize);
            EXPECT_EQ(back->center, original.center);
            // The depth is worked out from the curl: 0.1 x 5.25 = 0.525.
            EXPECT_FLOAT_EQ(back->curlDepth, original.curl * 5.25f);
        }
        loaded.setCallback(nullptr);
        layer.setCallback(nullptr);
    }
}

TEST(PhotoTile, RegistersClonesAndPersistsThroughTheLayerRegistry)
{
    // The registry is shared by the whole process. It is emptied here and again at the end, so
    // prototypes left by other tests do not count and this one's does not stay behind.
    LayerRegistry::layers().clear();
    EXPECT_EQ(createLayerByClassName("PhotoTile"), nullptr) << "not a class the stack knows by itself";
    LayerRegistry::layers().addPrototype(std::make_unique<PhotoTile>());

    PreviewOwner owner;
    std::unique_ptr<Layer> made = createLayerByClassName("PhotoTile");
    // A plain pointer into the object that made owns. It stays valid while ownership moves into
    // the manager and back, because the layer itself is not moved.
    auto* layer = dynamic_cast<PhotoTile*>(made.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layerClassName(*layer), "PhotoTile");
    layer->setCallback(&owner);
    layer->getTileData().borderShape = "5_Deckle";
    layer->getTileData().borderSize = 2.0f;
    layer->tiles.push_back(makeBorderedTile({ 120.0f, 90.0f }));

    PhotoTile clone;
    clone.copyFrom(*layer);
    EXPECT_EQ(clone.getTileData().borderShape, "5_Deckle");
    EXPECT_EQ(clone.getTileData().borderSize, 2.0f);
    ASSERT_EQ(clone.tiles.size(), 1u);
    EXPECT_EQ(static_cast<const PhotoTilePlacement&>(*clone.tiles[0]).borderImage, "2_ZigZag");

    for (const LayerSaveOptions options : { LayerSaveOptions {}, LayerSaveOptions { true, false } })
    {
        LayerManager manager;
        // The static layer takes index 0, which puts the tile layer at index 1 and its class name
        // under "ClassName1".
        manager.appendLayer(std::make_unique<StaticImageLayer>());
        manager.appendLayer(std::move(made));
        SxPropertySet saved;
        manager.saveLayersToPropertySet(saved, options);
        EXPECT_EQ(saved.getValue("ClassName1"), "PhotoTile");

        LayerManager restored;
        // The restored stack starts with a static layer of its own. Two layers in total afterwards
        // mean that the saved one at index 0 did not add a third.
        restored.appendLayer(std::make_unique<StaticImageLayer>());
        restored.restoreLayersFromPropertySet(saved, &owner, options);
        ASSERT_EQ(restored.getNumLayers(), 2);
        auto* back = dynamic_cast<PhotoTile*>(restored.getLayer(1));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getTileData().borderShape, "5_Deckle");
        ASSERT_EQ(back->tiles.size(), 1u);
        EXPECT_EQ(static_cast<const PhotoTilePlacement&>(*back->tiles[0]).borderSize, 0.4f);

        // Takes the layer back before the manager is destroyed at the end of the pass. Without
        // this the next pass would have nothing to append, and the plain pointer used after the
        // loop would dangle.
        made = manager.removeLayer(manager.getLayer(1));
    }
    layer->setCallback(nullptr);
    LayerRegistry::layers().clear();
}

TEST(PhotoTile, AnAddedTileKeepsItsTemplatesBorder)
{
    // Reports itself as selected, so the click below counts as one made with the add tool. It is
    // declared before the layer and so outlives the pointer the layer keeps.
    class AddTool : public LayerTool
    {
    public:
        bool isToolSelected() const override { return true; }
    } addTool;
    PreviewOwner owner;
    PhotoTile layer;
    layer.setCallback(&owner);
    layer.addPlacementTool = &addTool;
    layer.tiles.push_back(makeBorderedTile({ 100.0f, 100.0f }));

    // The single tile in the layer serves as the template. The new one goes to the end of the list
    // with its centre at the click, so tiles.back() is the tile to check.
    layer.clicked(&addTool, { 30.0f, 40.0f }, false);
    ASSERT_EQ(layer.tiles.size(), 2u);
    const auto* added = dynamic_cast<const PhotoTilePlacement*>(layer.tiles.back().get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->center, juce::Point<float>(30.0f, 40.0f));
    EXPECT_EQ(added->borderImage, "2_ZigZag");
    EXPECT_EQ(added->borderColor, packColor(200, 10, 20, 30));
    EXPECT_EQ(added->borderSize, 0.4f);
    EXPECT_EQ(added->borderShapeSize, 0.3f);
    EXPECT_FLOAT_EQ(added->curlDepth, 0.1f * 5.25f);
    layer.setCallback(nullptr);
}

TEST(PhotoTile, TheRegisteredBorderListRecordsItsChoiceEvenWhenThePackLacksTheEntry)
{
    // Counts the undo states the layer asks its owner to save, which shows whether a choice was
    // taken as an edit.
    class UndoCounter : public PreviewOwner
    {
    public:
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    } owner;
    PhotoTile layer;
    layer.setCallback(&owner);
    layer.tiles.push_back(makeBorderedTile({ 100.0f, 100.0f }));
    layer.tiles[0]->isSelected = true;

    // The list is known by the pointer the panel registered, not by its name.
    juce::Component borderList("borderImageList");
    juce::Component sameName("borderImageList");
    layer.setBorderImageList(&borderList);

    struct Case
    {
        const char* what;
        juce::Component* list;
        bool tearDownFirst;
        int undoStates;
    };
    // The order matters: the last case takes the interface down, after which the layer no longer
    // knows the registered list, so the cases that need it have to run before.
    const Case cases[] = { { "registered list", &borderList, false, 1 },
                           { "another list of the same name", &sameName, false, 0 },
                           { "no list", nullptr, false, 0 },
                           { "registered list after the panel went", &borderList, true, 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.tearDownFirst)
            layer.destroyUI();
        owner.undoStates = 0;
        // Cleared before each choice, so that a set flag can come from this choice alone.
        layer.setNeedsRender(false);
        // The index lies far beyond the pack's entries, so no name can be found and the tile keeps
        // its border. With the registered list the undo state and the render request are still
        // expected.
        layer.imageListItemChosen(c.list, 100000);
        EXPECT_EQ(static_cast<const PhotoTilePlacement&>(*layer.tiles[0]).borderImage, "2_ZigZag");
        EXPECT_EQ(owner.undoStates, c.undoStates);
        EXPECT_EQ(layer.needsRender(), c.undoStates == 1);
    }
    layer.setCallback(nullptr);
}

TEST(PhotoTile, ListChoicesTheLayerLeavesGoToTheShownControls)
{
    // Stands in for the controls and notes each choice the layer passes on, with the list and
    // index unchanged.
    struct RecordingControls : PhotoJoinerControlsView
    {
        void imageListItemChosen(juce::Component* list, int index) override { chosen.push_back({ list, index }); }
        std::vector<std::pair<juce::Component*, int>> chosen;
    };
    juce::Component borderList("borderImageList"), paperList("backgroundPaperImageList");
    PhotoJoiner collage;
    PhotoTile mosaic;
    mosaic.setBorderImageList(&borderList);

    // The layer is held by reference to the base class, so one call in the loop reaches both
    // kinds. A plain PhotoJoiner has no border list of its own and passes everything on; the
    // PhotoTile keeps just the choices from its registered list.
    struct Case
    {
        const char* what;
        PhotoJoiner& layer;
        juce::Component* list;
        bool passedOn;
    };
    const Case cases[] = { { "the collage's paper list", collage, &paperList, true },
                           { "the collage's list of the border list's name", collage, &borderList, true },
                           { "the mosaic's paper list", mosaic, &paperList, true },
                           { "the mosaic's own border list", mosaic, &borderList, false },
                           { "no list", mosaic, nullptr, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingControls shown;
        c.layer.setControls(&shown);
        c.layer.imageListItemChosen(c.list, 3);
        const std::vector<std::pair<juce::Component*, int>> expected =
            c.passedOn ? std::vector<std::pair<juce::Component*, int>> { { c.list, 3 } }
                       : std::vector<std::pair<juce::Component*, int>> {};
        EXPECT_EQ(shown.chosen, expected);
    }

    // With no controls shown, or once they have gone, a choice changes nothing.
    collage.setControls(nullptr);
    collage.setNeedsRender(false);
    collage.imageListItemChosen(&paperList, 3);
    {
        // The controls end with this block while the layer still has them set. The call after it
        // must not reach the destroyed object, so the layer has to notice that they have gone.
        RecordingControls gone;
        mosaic.setControls(&gone);
    }
    mosaic.imageListItemChosen(&paperList, 3);
    EXPECT_FALSE(collage.needsRender());
}

TEST(PhotoTile, BorderControlsChangeTheSelectedTilesAndShowTheirAverage)
{
    PhotoTile layer;
    for (const float x : { 50.0f, 150.0f, 250.0f, 350.0f })
        layer.tiles.push_back(makeBorderedTile({ x, 100.0f }));
    EXPECT_FALSE(layer.averageSelectedBorder().has_value()) << "no selection, nothing to show";
    // With nothing selected the setter must leave all four tiles at 0.4; it does not fall back to
    // changing the whole layer.
    layer.setSelectedBorderSize(2.0f);
    for (const auto& tile : layer.tiles)
        EXPECT_EQ(static_cast<const PhotoTilePlacement&>(*tile).borderSize, 0.4f);

    // The fourth tile stays unselected as the control: it has to keep 0.4, 0.3 and its own colour.
    for (const size_t i : { 0u, 1u, 2u })
        layer.tiles[i]->isSelected = true;
    layer.setSelectedBorderSize(2.0f);
    layer.setSelectedBorderShapeSize(0.9f);
    layer.setSelectedBorderColor(packColor(255, 200, 0, 0));
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& tile = static_cast<const PhotoTilePlacement&>(*layer.tiles[i]);
        EXPECT_EQ(tile.borderSize, i < 3 ? 2.0f : 0.4f) << i;
        EXPECT_EQ(tile.borderShapeSize, i < 3 ? 0.9f : 0.3f) << i;
        EXPECT_EQ(tile.borderColor, i < 3 ? packColor(255, 200, 0, 0) : packColor(200, 10, 20, 30)) << i;
    }

    // Leaves tiles 0 and 1 selected and gives them different values. Red averages (200 + 100) / 2
    // = 150 and the size (2 + 1) / 2 = 1.5. If tile 2 still counted, the size would be 5 / 3 and
    // red about 167.
    layer.tiles[2]->isSelected = false;
    static_cast<PhotoTilePlacement&>(*layer.tiles[1]).borderColor = packColor(255, 100, 0, 0);
    static_cast<PhotoTilePlacement&>(*layer.tiles[1]).borderSize = 1.0f;
    const auto average = layer.averageSelectedBorder();
    ASSERT_TRUE(average.has_value());
    EXPECT_EQ(average->borderColor, packColor(255, 150, 0, 0));
    EXPECT_FLOAT_EQ(average->borderSize, 1.5f);
    EXPECT_FLOAT_EQ(average->borderShapeSize, 0.9f);
}

TEST(PhotoTile, RegenerationTakesTheShapeAndBorderTheOpenWizardSelects)
{
    // Answers for the two lists by name with an index set by the test, and with -1, no selection,
    // for any other name.
    struct WizardLists : PhotoJoinerControlsView
    {
        int getWizardListSelection(const juce::String& listName) const override
        {
            return listName == "shapeImageList" ? shape : listName == "borderImageList" ? border : -1;
        }
        int shape = -1;
        int border = -1;
    };
    const struct
    {
        bool wizardOpen;
        int shape, border;
        const char* tileShape;
        const char* borderShape;
    } cases[] = {
        { true, 1, 3, "Checkered", "3_Waves" },
        { true, -1, -1, "Kept", "Kept border" },
        { true, 9, 9, "Kept", "Kept border" },
        { false, 1, 3, "Kept", "Kept border" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.wizardOpen << " " << c.shape);
        PreviewOwner owner;
        PhotoTile layer;
        layer.setCallback(&owner);
        layer.setPackItemNames(
            [](const juce::String& group)
            {
                if (group == "Shapes")
                    return juce::StringArray { "00_shape", "Checkered" };
                return group == "Borders" ? juce::StringArray { "0_Square", "1_Scallops", "2_ZigZag", "3_Waves" }
                                          : juce::StringArray();
            });
        layer.getTileData().tileShape = "Kept";
        layer.getTileData().borderShape = "Kept border";
        WizardLists lists;
        lists.shape = c.shape;
        lists.border = c.border;
        // A closed wizard is simply a layer without controls. The lists then hold valid selections
        // that the layer has no way to ask for.
        if (c.wizardOpen)
            layer.setControls(&lists);
        layer.regenerateTiles(false);
        EXPECT_EQ(layer.getTileData().tileShape, c.tileShape);
        EXPECT_EQ(layer.getTileData().borderShape, c.borderShape);
        layer.setCallback(nullptr);
    }
}
