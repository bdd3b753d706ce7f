/*
 * Exercises how the tile layer and its editing tools work together, with fakes in place of the
 * real tools and application. The layer keeps plain pointers to its tools, and the tools work on
 * placements that live inside the layer's tiles, so much here is about who must forget what when
 * tools or tiles go away. Clicks, keys and light reports enter through the layer. Their effects
 * are read from the fakes' records: panel refreshes, tool changes, replacement messages and a log
 * of the order of calls.
 */
#include "JigsawScene.h"
#include "LayerKeys.h"
#include "LayerLightTool.h"
#include "LayerSaveOptions.h"
#include "LayerTestDoubles.h"
#include "PhotoFragment.h"
#include "PhotoJoiner.h"
#include "PhotoStrips.h"
#include "PhotoTile.h"
#include "SxPropertySet.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    using testing_support::makeImage;

    // A tile layer with three tiles of their own seeds; counts its panel refreshes.
    class ToolLayer : public PhotoJoiner
    {
    public:
        // Tiles get centres x = 40, 70, 100, widths 50, 60, 70 and seeds 100, 101, 102, so a copy
        // can be traced to its source by seed. The cleared flag marks the tiles as already made.
        ToolLayer()
        {
            needsTileGeneration = false;
            for (int i = 0; i < 3; ++i)
            {
                auto tile = createPlacement();
                tile->center = { 40.0f + 30.0f * static_cast<float>(i), 50.0f };
                tile->size = { 50.0f + 10.0f * static_cast<float>(i), 40.0f };
                tile->seed = 100 + i;
                tile->curl = 0.3f;
                tile->updateCorners();
                tiles.push_back(std::move(tile));
            }
        }

        // Counts without calling the base class, so no real panel is needed.
        void updateUI() override { ++panelRefreshes; }

        int panelRefreshes = 0;
    };
} // namespace

TEST(PhotoJoinerTools, AddToolClickCopiesATileAtThePoint)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool addTool;
        // Indices of the tiles that may serve as the template. The layer picks among them by
        // itself, so a test can check only that its choice is in the list.
        std::vector<int> candidates;
    };
    // A single selected tile does not narrow the choice; it takes two or more selected tiles to
    // limit it to the selection.
    const Case cases[] = {
        { "no selection: any tile", {}, true, { 0, 1, 2 } },
        { "one selected: any tile", { 1 }, true, { 0, 1, 2 } },
        { "two selected: one of them", { 0, 2 }, true, { 0, 2 } },
        { "another tool", {}, false, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolLayer layer;
        FakeTool addTool, otherTool;
        // The layer knows the tool by its address, so a click from the other tool must add
        // nothing.
        layer.addPlacementTool = &addTool;
        auto custom = makeImage(4, 4, 0);
        for (const auto& tile : layer.tiles)
        {
            // Each possible template carries a custom image, so that its absence from the added
            // tile proves the copy drops it.
            tile->customImage = custom;
            tile->imageLocation = "/somewhere/custom.png";
        }
        for (int index : c.selected)
            layer.tiles[static_cast<size_t>(index)]->isSelected = true;

        layer.clicked(c.addTool ? static_cast<LayerTool*>(&addTool) : &otherTool, { 130.0f, 20.0f }, false);
        // One refresh is expected for a click from either tool.
        EXPECT_EQ(layer.panelRefreshes, 1);
        if (!c.addTool)
        {
            EXPECT_EQ(layer.tiles.size(), 3u);
            continue;
        }
        ASSERT_EQ(layer.tiles.size(), 4u);
        // The new tile is appended, so indices 0 to 2 still name the possible sources.
        const PhotoJoinerPlacement& added = *layer.tiles.back();
        EXPECT_EQ(added.center, juce::Point<float>(130.0f, 20.0f));
        EXPECT_FALSE(added.customImage);
        EXPECT_TRUE(added.imageLocation.isEmpty());
        EXPECT_TRUE(added.isSelected);
        EXPECT_TRUE(layer.selectFirstPending);
        // The earlier selection is cleared: with tiles 0 and 2 selected beforehand, only the added
        // tile is selected now.
        EXPECT_EQ(layer.getSelectedTiles().size(), 1u);
        bool fromCandidate = false;
        for (int index : c.candidates)
        {
            const PhotoJoinerPlacement& source = *layer.tiles[static_cast<size_t>(index)];
            // The copy keeps its template's seed, which is what identifies the source here.
            // curlDepth and fadeReach must then agree as well, so the copy looks like its
            // template.
            if (source.seed == added.seed)
            {
                fromCandidate = true;
                EXPECT_EQ(source.size, added.size);
                EXPECT_EQ(source.curlDepth, added.curlDepth);
                EXPECT_EQ(source.fadeReach, added.fadeReach);
            }
        }
        EXPECT_TRUE(fromCandidate);
    }

    // A layer without tiles has nothing to copy.
    ToolLayer empty;
    FakeTool addTool;
    empty.addPlacementTool = &addTool;
    empty.tiles.clear();
    // With no template to choose from, the click has to end before it picks an index from an empty
    // list.
    empty.clicked(&addTool, { 1.0f, 1.0f }, false);
    EXPECT_TRUE(empty.tiles.empty());
}

TEST(PhotoJoinerTools, KeysPickTheirToolsAndAreHandledEvenWhenNothingChanges)
{
    struct Case
    {
        int key;
        bool selected;
        // Handled and making a tool current are separate results: L with its tool already selected
        // is handled but changes nothing, while Q is not handled at all. The lower-case p shows
        // that letter case does not matter.
        bool handled;
        int toolIndex; // -1: no tool made current
    };
    const Case cases[] = {
        { 'T', false, true, 0 }, { 'p', false, true, 1 },   { 'L', false, true, 2 },
        { 'L', true, true, -1 }, { 'Q', false, false, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + (c.selected ? " selected" : ""));
        // Not passed to the layer, which still reports to it, so it has to exist before the layer
        // handles a key.
        FakeApplication application;
        ToolLayer layer;
        FakeTool tools[3];
        for (FakeTool& tool : tools)
            tool.selected = c.selected;
        layer.placementTool = &tools[0];
        layer.moveImageTool = &tools[1];
        layer.lightTool = &tools[2];
        EXPECT_EQ(layer.handleKeyPress(LayerKey { c.key }), c.handled);
        if (c.toolIndex < 0)
            EXPECT_TRUE(application.objectChanges.empty());
        else
            EXPECT_EQ(application.objectChanges, std::vector<LayerTool*> { &tools[c.toolIndex] });
    }

    // Without its tool a key still counts as handled.
    FakeApplication application;
    // The tool pointers are left unset here, so the key handler must cope with null.
    ToolLayer layer;
    EXPECT_TRUE(layer.handleKeyPress(LayerKey { 'T' }));
    EXPECT_TRUE(application.objectChanges.empty());
}

TEST(PhotoJoinerTools, DeletingTheToolsForgetsThem)
{
    ToolLayer layer;
    auto owned = std::make_unique<FakeTool>();
    FakeTool* tool = owned.get();
    // Ownership moves to the layer here; the raw pointer kept above is valid only until
    // deleteTools.
    layer.addTool(std::move(owned));
    // All four roles point to one owned tool, so each of them would dangle after the deletion if
    // it were not reset.
    layer.placementTool = layer.moveImageTool = layer.addPlacementTool = layer.lightTool = tool;
    layer.deleteTools();
    EXPECT_EQ(layer.placementTool, nullptr);
    EXPECT_EQ(layer.moveImageTool, nullptr);
    EXPECT_EQ(layer.addPlacementTool, nullptr);
    EXPECT_EQ(layer.lightTool, nullptr);
    // Handling a key afterwards must not touch the deleted tool through a leftover pointer.
    EXPECT_FALSE(layer.handleKeyPress(LayerKey { 'X' }));
}

TEST(PhotoJoinerTools, EveryDropOfTilesMakesTheToolsThatEditThemForgetThem)
{
    struct Case
    {
        const char* name;
        std::function<void(ToolLayer&)> act;
        // How often each tool must be told that the tiles were replaced. Tools hold pointers into
        // the tiles, so dropping a tile without telling them would leave those pointers dangling.
        int told;
    };
    const Case cases[] = {
        { "new settings", [](ToolLayer& layer) { layer.randomizeSettings(); }, 1 },
        { "a stored state",
          [](ToolLayer& layer)
          {
              // Loads the layer's own state back. The values are the same but the tile objects are
              // new, so the tools must still be told.
              SxPropertySet stored;
              layer.saveToPropertySet(stored, LayerSaveOptions());
              layer.loadFromPropertySet(stored, LayerSaveOptions());
          },
          1 },
        { "a new photo", [](ToolLayer& layer) { layer.imageChanged(nullptr, true); }, 1 },
        { "Delete on a selected tile",
          [](ToolLayer& layer)
          {
              layer.tiles[1]->isSelected = true;
              layer.placementsDeleted(layer.placementTool);
          },
          1 },
        { "Delete with no tile selected", [](ToolLayer& layer) { layer.placementsDeleted(layer.placementTool); }, 0 },
        { "a tile cloned and brought to the front",
          [](ToolLayer& layer)
          {
              // Cloning and reordering drop no tile, so existing pointers stay good and no message
              // is due.
              layer.tiles[0]->isSelected = true;
              layer.cloneSelected();
              layer.bringSelectedToFront();
          },
          0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolLayer layer;
        FakeTool placementTool, moveImageTool;
        // Assigned before the action runs, since the deletion cases pass layer.placementTool on.
        layer.placementTool = &placementTool;
        layer.moveImageTool = &moveImageTool;
        c.act(layer);
        EXPECT_EQ(placementTool.replacements, c.told);
        // Deletion names only the placement tool, yet the tool that moves the photo inside a tile
        // must forget it as well.
        EXPECT_EQ(moveImageTool.replacements, c.told);
    }
}

TEST(PhotoJoinerTools, TheWizardsRegenerationOfEveryTileEffectMakesTheToolsForgetTheOldTiles)
{
    const std::pair<const char*, std::function<std::unique_ptr<PhotoJoiner>()>> effects[] = {
        { "tiles", [] { return std::make_unique<PhotoJoiner>(); } },
        { "photo tiles", [] { return std::make_unique<PhotoTile>(); } },
        { "fragments", [] { return std::make_unique<PhotoFragment>(); } },
        { "strips", [] { return std::make_unique<PhotoStrips>(); } },
    };
    for (const auto& [name, make] : effects)
    {
        SCOPED_TRACE(name);
        testing_support::PreviewOwner owner(200, 100);
        FakeTool placementTool, moveImageTool;
        const std::unique_ptr<PhotoJoiner> layer = make();
        layer->setCallback(&owner);
        // An empty pack: no picture and no item names. The message has to go out even when
        // regeneration finds no shape to work with.
        layer->setPackImageLoader([](const juce::String&, const juce::String&) { return SxRef<SxImageRgbaBytes>(); });
        layer->setPackItemNames([](const juce::String&) { return juce::StringArray(); });
        layer->placementTool = &placementTool;
        layer->moveImageTool = &moveImageTool;
        layer->regenerateTiles(false);
        // Exactly one message per tool for each effect; telling the tools twice, in an effect's
        // own step and in a shared one, would fail as well.
        EXPECT_EQ(placementTool.replacements, 1);
        EXPECT_EQ(moveImageTool.replacements, 1);
    }
}

namespace
{
    // A light tool that records what its layer asks of it.
    class FakeLightTool : public FakeTool, public LayerLightTool
    {
    public:
        void setLightList(SxShading* newShading) override { shading = newShading; }
        // Only records which light the layer wants shown; no callout is built.
        void buildLightCallout(SxLight* light) override { boundTo.push_back(light); }
        void addLight() override {}
        void removeSelectedLight() override {}
        // Returns the first selected light, or null when none is selected. The light list must
        // have been set before, as it is read without a check.
        SxLight* getSelectedLight() const override
        {
            for (const auto& light : shading->lights)
                if (light->selected)
                    return light.get();
            return nullptr;
        }

        SxShading* shading = nullptr;
        std::vector<SxLight*> boundTo;
    };

    // Makes fake placement tools and a recording light tool.
    class ToolMakingApplication : public FakeApplication
    {
    public:
        ToolMakingApplication() { makesTools = true; }
        // Hands the tool to its caller and keeps a plain pointer for the checks, valid only while
        // the layer keeps the tool. The light list arrives at creation, so a later change of it
        // can come only through setLightList.
        std::unique_ptr<LayerTool> createLightTool(SxLightToolCallback& owner, SxShading& lights) override
        {
            auto tool = std::make_unique<FakeLightTool>();
            tool->shading = &lights;
            lightOwner = &owner;
            lightTool = tool.get();
            return tool;
        }

        SxLightToolCallback* lightOwner = nullptr;
        FakeLightTool* lightTool = nullptr;
    };
} // namespace

TEST(PhotoJoinerTools, TheLightToolShowsTheLayersLightsAndFollowsItsReports)
{
    ToolMakingApplication application;
    ToolLayer layer;
    layer.createTools();
    ASSERT_NE(application.lightTool, nullptr);
    EXPECT_EQ(layer.lightTool, application.lightTool);
    // The layer passes itself as the receiver of the light tool's reports.
    EXPECT_EQ(application.lightOwner, &layer);
    EXPECT_EQ(application.lightTool->shading, layer.shading.get());

    layer.lightsEdited(layer.lightTool);
    // An edit of the lights binds the callout to the first light and refreshes the panels once.
    // The refresh count runs on, so the light change after it brings it to 2.
    ASSERT_EQ(application.lightTool->boundTo.size(), 1u);
    EXPECT_EQ(application.lightTool->boundTo[0], layer.shading->lights.front().get());
    EXPECT_EQ(layer.panelRefreshes, 1);
    layer.lightChanged(layer.lightTool);
    EXPECT_EQ(layer.panelRefreshes, 2);

    // New settings bring a new shading, which the tool shows from then on.
    layer.randomizeSettings();
    EXPECT_EQ(application.lightTool->shading, layer.shading.get());
}

namespace
{
    // A tile layer that notes the senders of its control changes.
    class ReportingLayer : public ToolLayer
    {
    public:
        // Replaces the layer's own reaction, so the refresh counts in the test come from the tool
        // callbacks alone.
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };

    // A tool that stands for itself by a component of its own.
    class ButtonTool : public FakeTool
    {
    public:
        juce::Component* getToolComponent() override { return &button; }
        juce::Component button { "lightTool" };
    };
} // namespace

TEST(PhotoJoinerTools, TheLightToolsRefreshRedrawsThePanelsAndAToolChangeIsAControlChangeFromTheTool)
{
    ReportingLayer layer;
    ButtonTool tool;
    // Calls go through the two callback interfaces, the way a tool sees the layer.
    SxLightToolCallback& lights = layer;
    SxToolCallback& tools = layer;

    lights.lightToolUpdateUI(&tool);
    EXPECT_EQ(layer.panelRefreshes, 1);
    EXPECT_TRUE(layer.senders.empty());

    tools.toolChanged(&tool);
    // A null tool is reported as a null sender and must not be dereferenced for its component.
    tools.toolChanged(nullptr);
    EXPECT_EQ(layer.senders, (std::vector<juce::Component*> { &tool.button, nullptr }));
    tools.toolSelected(&tool, true);
    EXPECT_EQ(layer.senders.size(), 2u) << "a selection is no change";
    EXPECT_EQ(layer.panelRefreshes, 1);
}

TEST(PhotoJoinerTools, MadeToolsComeFromTheApplicationThenThePlacementToolIsCurrentAndTheFirstTileSelected)
{
    FakeApplication application;
    application.makesTools = true;
    application.makesControls = true;
    ToolLayer layer;
    layer.createAdjustPanels();
    // Drops what creating the panels logged, so that the later comparison covers createTools
    // alone.
    application.log.clear();
    // Starts with the third tile selected, to show that the selection moves to the first.
    layer.tiles[2]->isSelected = true;
    layer.createTools();
    EXPECT_EQ(application.toolNames,
              (std::vector<std::string> { "placementTool", "moveImageTool", "addPlacementTool" }));
    EXPECT_EQ(layer.getTools(),
              (std::vector<LayerTool*> { layer.placementTool, layer.moveImageTool, layer.addPlacementTool }));
    EXPECT_EQ(application.objectChanges, std::vector<LayerTool*> { layer.placementTool });
    EXPECT_EQ(layer.getCurrentTool(), layer.placementTool);
    // The first tile is selected through a posted message, so the queue has to run before the
    // selection is checked.
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_TRUE(layer.tiles[0]->isSelected);
    EXPECT_FALSE(layer.tiles[2]->isSelected);
    EXPECT_EQ(application.log, (std::vector<std::string> { "tools", "selection" }))
        << "the shown controls dress the tools before the first tile's selection reaches them";

    // Made once: a second call while the tools exist changes nothing.
    layer.createTools();
    EXPECT_EQ(layer.getTools().size(), 3u);
    // A repeated call must not make the tool current again, nor dress or select anything a second
    // time.
    EXPECT_EQ(application.objectChanges.size(), 1u);
    EXPECT_EQ(application.log.size(), 2u);
    layer.destroyUI();

    // An application without tools leaves the layer without any, and no tool current.
    FakeApplication bare;
    // Uses the newer application, which makes no tools; the earlier one is still alive and would
    // have made some.
    ToolLayer plain;
    plain.createTools();
    EXPECT_TRUE(plain.getTools().empty());
    EXPECT_TRUE(bare.objectChanges.empty());
}

TEST(PhotoJoinerTools, ThePlacementToolEditsTheTilesAndTheOtherToolsThePhotoInsideTheSelectedOnes)
{
    ToolLayer layer;
    FakeTool placement, moveImage;
    layer.placementTool = &placement;
    layer.moveImageTool = &moveImage;
    layer.tiles[0]->isSelected = layer.tiles[2]->isSelected = true;
    // A stale mark on the photo of an unselected tile, which getPlacements has to clear.
    layer.tiles[1]->imagePlacement.isSelected = true;

    // All three tiles are returned although only two are selected.
    EXPECT_EQ(layer.getPlacements(&placement),
              (std::vector<SxPlacement*> { layer.tiles[0].get(), layer.tiles[1].get(), layer.tiles[2].get() }));
    // This call also copies each tile's selection to its photo, and the two checks that follow
    // rely on that. The pointers lead into the tiles and are good only as long as those tiles
    // exist.
    EXPECT_EQ(layer.getPlacements(&moveImage),
              (std::vector<SxPlacement*> { &layer.tiles[0]->imagePlacement, &layer.tiles[2]->imagePlacement }));
    EXPECT_TRUE(layer.tiles[0]->imagePlacement.isSelected);
    EXPECT_FALSE(layer.tiles[1]->imagePlacement.isSelected) << "marked as its tile";

    for (const auto& tile : layer.tiles)
        tile->isSelected = false;
    EXPECT_TRUE(layer.getPlacements(&moveImage).empty());
    layer.tiles.clear();
    EXPECT_TRUE(layer.getPlacements(&placement).empty());
}
