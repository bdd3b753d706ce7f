/*
 * Drives Layer through its public calls and checks what comes out: loaded and saved properties,
 * cached renders, ownership of tools, add-ons and sub-layers, panel set-up and teardown, change
 * reports, timers and messages posted from another thread. Test doubles stand in for the
 * application, the tools and the stack owner, and they record calls in logs, counters and flags
 * that the tests compare, often including the order. Each test builds its own objects, so none
 * relies on another having run. Where a double is observed by a layer, it is declared first and
 * therefore outlives that layer.
 */
#include "LayerMessage.h"
#include "LayerTestDoubles.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // A photo-sized input for one render of a single layer.
    struct Input
    {
        explicit Input(int width, int height)
            : image(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height)))
        {
            // The context gets a plain pointer while image keeps the reference, so an Input has to
            // stay alive for as long as its context is used in a render.
            context.inputImage = image.get();
        }
        SxRef<SxImageRgbaBytes> image;
        LayerRenderContext context;
    };

    // Writes one line per call into a log that several add-ons share, which lets a test check the
    // order between add-ons as well as the calls themselves. The log is held by reference and must
    // outlive every add-on that writes to it.
    class CountingAddon : public AddonCallback
    {
    public:
        CountingAddon(Layer& owner, std::vector<std::string>& eventLog, std::string addonName)
            : AddonCallback(owner), log(eventLog), name(std::move(addonName))
        {
        }
        void controlChanged(juce::Component*) override { log.push_back(name + " control"); }
        void attachToLayer(Layer&) override { log.push_back(name + " attach"); }
        void loadFromPropertySet(const SxPropertySet&, const LayerSaveOptions&) override
        {
            log.push_back(name + " load");
        }
        void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions&) override
        {
            // The add-on's own name serves as the key, so two add-ons saving into the same set
            // don't overwrite each other.
            set.setString(name, "saved");
            log.push_back(name + " save");
        }
        void imageChanged(SxImageRgbaBytes*, bool) override { log.push_back(name + " image"); }
        void destroyUI() override { log.push_back(name + " destroyUI"); }
        // The two rescale hooks leave no trace, so a log comparison says nothing about whether
        // they were called.
        void rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
        void rescaleFromImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
        void render(LayerRenderContext&) override { log.push_back(name + " render"); }

        std::vector<std::string>& log;
        std::string name;
    };
} // namespace

TEST(Layer, LoadsBaseKeysWithTheirDefaults)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> pairs;
        juce::String name;
        float opacity;
        bool visible;
    };
    // A missing key gives the default, not the layer's earlier value: no name, opacity 1, visible.
    // Text that is present is read as a number: "2" counts as visible because it isn't zero, while
    // "true" has no digits and hides the layer. In the same way "abc" gives opacity 0 and not the
    // default 1.
    const Case cases[] = {
        { {}, "", 1.0f, true },
        { { { "visible", "0" } }, "", 1.0f, false },
        { { { "visible", "2" }, { "layerOpacity", "0.25" } }, "", 0.25f, true },
        { { { "visible", "true" } }, "", 1.0f, false },
        { { { "layerName", "Sky" }, { "layerOpacity", "abc" } }, "Sky", 0.0f, true },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        for (const auto& [key, value] : c.pairs)
            set.setString(key, value);
        Layer layer;
        // Name, visibility and render flag start out different from what is expected, so a load
        // that skipped one of them would fail here instead of passing by luck.
        layer.setLayerName("old");
        layer.setVisible(!c.visible);
        layer.setNeedsRender(false);
        layer.loadFromPropertySet(set, {});
        EXPECT_EQ(layer.getLayerName(), c.name);
        EXPECT_FLOAT_EQ(layer.getLayerOpacity(), c.opacity);
        EXPECT_EQ(layer.isVisible(), c.visible);
        EXPECT_TRUE(layer.needsRender());
    }
}

TEST(Layer, SavesNameOpacityAndVisibilityAsText)
{
    Layer layer;
    layer.setLayerName("Frame");
    layer.setLayerOpacity(0.5f);
    layer.setVisible(false);
    SxPropertySet set;
    layer.saveToPropertySet(set, {});
    EXPECT_EQ(set.getValue("layerName", {}), "Frame");
    EXPECT_EQ(set.getValue("layerOpacity", {}), "0.5");
    EXPECT_EQ(set.getValue("visible", {}), "0");
}

TEST(Layer, NamesAndDefaults)
{
    Layer layer;
    EXPECT_EQ(layer.getName(), "Layer");
    EXPECT_EQ(layer.getDisplayNameDefault(), "Layer");
    EXPECT_EQ(layer.getIndex(), 0);
    EXPECT_TRUE(layer.needsRender());
    EXPECT_TRUE(layer.getDependsOnLayerBelow());
    layer.setLayerName("Mine");
    EXPECT_EQ(layer.getName(), "Mine");
}

TEST(Layer, CachedRenderRendersOnlyWhenMarkedOrTheInputSizeChanges)
{
    RecordingLayer layer;
    Input small(8, 6);
    SxImageRgbaBytes* first = layer.renderCached(small.context);
    SxImageRgbaBytes* second = layer.renderCached(small.context);
    EXPECT_EQ(layer.renderCount, 1);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(layer.needsRender());

    // With the size unchanged, the mark alone has to cause the second render. The same pointer
    // must come back, so the new pixels go into the existing output.
    layer.markNeedsRender();
    EXPECT_EQ(layer.renderCached(small.context), first) << "the output is reused while the size holds";
    EXPECT_EQ(layer.renderCount, 2);

    // Only the width differs, 10 against 8, and nothing is marked, so the third render can only
    // come from the size check.
    Input large(10, 6);
    SxImageRgbaBytes* third = layer.renderCached(large.context);
    EXPECT_EQ(layer.renderCount, 3);
    EXPECT_EQ(third->width, 10);
    EXPECT_EQ(third->height, 6);
}

TEST(Layer, SourceCacheStartsTransparentAndKeepsItsContentWhileTheSizeHolds)
{
    Layer layer;
    Input input(3, 2);
    layer.allocateSourceCache(input.context);
    SxImageRgbaBytes* cache = layer.getOutputImage();
    ASSERT_NE(cache, nullptr);
    // Three by two pixels at four bytes each make 24 bytes, and all of them must be zero, alpha
    // included.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        ASSERT_EQ(cache->data[i], 0);
    // This byte is a marker: if the second allocation cleared or replaced the cache for an input
    // of the same size, the 99 would be lost.
    cache->data[5] = 99;
    layer.allocateSourceCache(input.context);
    EXPECT_EQ(layer.getOutputImage(), cache);
    EXPECT_EQ(cache->data[5], 99);
    layer.freeSourceCache();
    EXPECT_EQ(layer.getOutputImage(), nullptr);
}

TEST(Layer, NeedsRenderReachesSubLayersButVisibilityMarksNothing)
{
    Layer parent;
    auto child = std::make_unique<Layer>();
    Layer* childLayer = child.get();
    parent.addSubLayer(std::move(child));
    // A new layer starts out needing a render, so the child's flag being false afterwards shows
    // that clearing is passed down just as setting is.
    parent.setNeedsRender(false);
    EXPECT_FALSE(childLayer->needsRender());
    parent.setVisible(false);
    EXPECT_FALSE(parent.needsRender());
    parent.setNeedsRender(true);
    EXPECT_TRUE(childLayer->needsRender());
}

TEST(Layer, RemovingToolsAddonsAndSubLayers)
{
    Layer layer;
    int deletions = 0;
    LayerTool* first = layer.addTool(std::make_unique<FakeTool>(&deletions));
    LayerTool* second = layer.addTool(std::make_unique<FakeTool>(&deletions));
    EXPECT_EQ(layer.getCurrentTool(), first);
    std::unique_ptr<LayerTool> removed = layer.removeTool(first);
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(layer.getCurrentTool(), second);
    // The tool is still alive in removed, but the layer no longer lists it, so a second removal
    // finds nothing and returns null.
    EXPECT_EQ(layer.removeTool(first), nullptr);
    // The returned owner is dropped at once, which deletes the second tool at the end of this
    // statement. The first is still held by removed, so the count is 1 until that is reset.
    layer.removeTool(second);
    EXPECT_EQ(layer.getCurrentTool(), nullptr);
    EXPECT_FALSE(layer.hasTools());
    EXPECT_EQ(deletions, 1) << "the removed tools belong to the caller";
    removed.reset();
    EXPECT_EQ(deletions, 2);

    Layer stranger;
    // Asking for a layer that isn't a child must yield null. An owning pointer to this stack
    // object would delete it a second time.
    EXPECT_EQ(layer.removeSubLayer(&stranger), nullptr);
    auto a = std::make_unique<Layer>();
    auto b = std::make_unique<Layer>();
    auto c = std::make_unique<Layer>();
    Layer *pa = a.get(), *pb = b.get(), *pc = c.get();
    layer.addSubLayer(std::move(a));
    layer.addSubLayer(std::move(b));
    // The index names the sub-layer to insert behind, not the new position: with a and b present,
    // index 0 turns a, b into a, c, b.
    layer.insertSubLayer(std::move(c), 0);
    EXPECT_EQ(layer.getSubLayers(), (std::vector<Layer*> { pa, pc, pb }));
    EXPECT_EQ(layer.removeSubLayer(pc).get(), pc);
    EXPECT_EQ(layer.getSubLayers(), (std::vector<Layer*> { pa, pb }));
}

TEST(Layer, AddonsTakePartAndLeaveTheirLayerWhenDestroyed)
{
    std::vector<std::string> log;
    auto layer = std::make_unique<Layer>();
    auto first = std::make_unique<CountingAddon>(*layer, log, "a");
    CountingAddon* firstAddon = first.get();
    layer->addAddon(std::move(first));
    layer->addAddon(std::make_unique<CountingAddon>(*layer, log, "b"));

    SxPropertySet set;
    layer->saveToPropertySet(set, {});
    EXPECT_EQ(set.getValue("a", {}), "saved");
    layer->createTools();
    Input input(2, 2);
    layer->renderCached(input.context);
    // Within each step the add-ons are called in the order they were added. The attach entries
    // come from createTools, not from addAddon, since they follow the save entries.
    EXPECT_EQ(log, (std::vector<std::string> { "a save", "b save", "a attach", "b attach", "a render", "b render" }));

    log.clear();
    // The layer was given ownership, yet the add-on is deleted directly. Its destruction has to
    // take it off the layer's list without a second delete, otherwise controlChanged below would
    // call a dead object.
    delete firstAddon;
    layer->controlChanged(nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "b control" }));
    layer.reset();
}

TEST(Layer, TabPagesAreNamedByIndexAndOnlyTheFirstIsShown)
{
    // The tab count is a plain member so that one type can serve all three runs of the loop.
    struct TabbedLayer : Layer
    {
        int tabs = 0;
        int getNumTabs() const override { return tabs; }
        bool usesTabButtons() const override { return true; }
    };
    for (int tabs : { 0, 1, 3 })
    {
        FakeApplication application;
        TabbedLayer layer;
        layer.tabs = tabs;
        layer.createAdjustPanels();
        // A layer without tabs still gets one page: counts of 0, 1 and 3 give 1, 1 and 3 pages.
        const size_t expected = (size_t)std::max(tabs, 1);
        ASSERT_EQ(application.pages.size(), expected);
        ASSERT_EQ(layer.getUIComponents().size(), expected);
        for (size_t i = 0; i < expected; ++i)
        {
            EXPECT_EQ(application.pages[i]->name, std::to_string(i));
            EXPECT_EQ(application.pages[i]->bounds, juce::Rectangle<int>(0, 0, 256, 1000));
            EXPECT_EQ(application.pages[i]->visible, i == 0);
            EXPECT_TRUE(application.pages[i]->showsScrollBar);
        }
        layer.destroyUI();
        EXPECT_TRUE(layer.getUIComponents().empty());
    }
}

TEST(Layer, TearingDownTheUiReleasesTheCurrentToolAndDeletesPanelChildrenFirst)
{
    FakeApplication application;
    Layer layer;
    layer.createAdjustPanels();
    layer.updateUI();
    LayerTool* tool = layer.addTool(std::make_unique<FakeTool>());
    application.current = tool;
    layer.destroyUI();
    EXPECT_EQ(application.log, (std::vector<std::string> { "update 0", "children 0", "delete 0" }));
    // The application's current tool belonged to this layer, so teardown sends exactly one change,
    // to null. The tool object itself stays with the layer.
    EXPECT_EQ(application.objectChanges, (std::vector<LayerTool*> { nullptr }));
    EXPECT_TRUE(layer.hasTools()) << "tools live until they are deleted";

    application.toolRow = false;
    application.objectChanges.clear();
    // The panels are already gone, so this also shows that a repeated teardown is accepted. With
    // toolRow off it reports no tool change.
    layer.destroyUI();
    EXPECT_TRUE(application.objectChanges.empty());
}

TEST(Layer, AdjustTabControlsLiveFromThePagesBuildToTheirTeardownAndHearTheLayer)
{
    FakeApplication application;
    application.makesControls = true;
    Layer layer;
    EXPECT_EQ(layer.getLayerControls(), nullptr);
    layer.controlChanged(nullptr);
    EXPECT_TRUE(application.log.empty()) << "no controls before the tab is built";

    layer.createAdjustPanels();
    ASSERT_NE(layer.getLayerControls(), nullptr);
    layer.updateUI();
    layer.controlChanged(nullptr);
    layer.destroyUI();
    EXPECT_EQ(layer.getLayerControls(), nullptr);
    EXPECT_EQ(application.log, (std::vector<std::string> { "build", "update 0", "controls update", "control null",
                                                           "controls gone", "children 0", "delete 0" }))
        << "the controls go before the pages their panels sit on";

    application.log.clear();
    layer.createAdjustPanels();
    // No destroyUI comes between the two builds. The log shows the old controls going before the
    // new ones are built, so two sets never exist side by side.
    layer.createAdjustPanels();
    EXPECT_EQ(application.log, (std::vector<std::string> { "build", "controls gone", "build" }))
        << "a rebuild replaces the controls";
}

TEST(Layer, DeletingTheCurrentToolClearsTheApplicationsTool)
{
    FakeApplication application;
    int deletions = 0;
    {
        Layer layer;
        LayerTool* current = layer.addTool(std::make_unique<FakeTool>(&deletions));
        layer.addTool(std::make_unique<FakeTool>(&deletions));
        application.current = current;
        // The application holds only a plain pointer to its tool, so deleting the tools has to
        // clear that pointer as well or it would dangle. Both tools go, current or not.
        layer.deleteTools();
        EXPECT_EQ(application.current, nullptr);
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(layer.getCurrentTool(), nullptr);

        layer.addTool(std::make_unique<FakeTool>(&deletions));
        layer.createAdjustPanels();
        EXPECT_FALSE(layer.hasTools()) << "new panels start without the old tools";
        EXPECT_EQ(deletions, 3);
        // Left in place on purpose for the end of the scope: two deletions came from deleteTools
        // and one from createAdjustPanels, so the layer's destructor must supply the fourth.
        layer.addTool(std::make_unique<FakeTool>(&deletions));
    }
    EXPECT_EQ(deletions, 4) << "the layer deletes its tools when destroyed";
}

TEST(Layer, SettingTheCurrentToolAsksTheApplicationUnlessTheToolIsSelected)
{
    FakeApplication application;
    Layer layer;
    FakeTool tool;
    layer.setCurrentTool(&tool);
    EXPECT_EQ(application.objectChanges, (std::vector<LayerTool*> { &tool }));
    // Once the tool reports itself as selected, a further call sends no request, so the list stays
    // at one entry while the layer still names it as current.
    tool.selected = true;
    layer.setCurrentTool(&tool);
    EXPECT_EQ(application.objectChanges.size(), 1u);
    EXPECT_EQ(layer.getCurrentTool(), &tool);
}

TEST(Layer, LayerItemHidesTheToggleOfAnAlwaysVisibleLayer)
{
    struct AlwaysVisibleLayer : Layer
    {
        bool isAlwaysVisible() const override { return true; }
    };
    FakeApplication application;
    Layer plain;
    AlwaysVisibleLayer always;
    auto plainItem = plain.createLayerItem();
    auto alwaysItem = always.createLayerItem();
    // A cast to a reference throws if the item has another type, so a wrong kind of item fails the
    // test instead of giving a null pointer.
    EXPECT_FALSE(dynamic_cast<FakeLayerItem&>(*plainItem).toggleHidden);
    EXPECT_TRUE(dynamic_cast<FakeLayerItem&>(*alwaysItem).toggleHidden);
}

TEST(Layer, RepaintAllAsksForTheWholeOutput)
{
    FakeApplication application;
    RecordingLayer layer;
    layer.repaintAll(false);
    EXPECT_TRUE(application.previewRegions.empty()) << "nothing before the layer has rendered";
    Input input(40, 30);
    layer.renderCached(input.context);
    layer.repaintAll(true);
    ASSERT_EQ(application.previewRegions.size(), 1u);
    // Bounds include their last pixel, so a 40 by 30 output runs from 0 to 39 and from 0 to 29.
    EXPECT_EQ(application.previewRegions[0], SxBounds(0, 0, 39, 29));
    EXPECT_TRUE(application.lastInteractive);
}

TEST(Layer, ChangeReportMarksTheStackAndNotifiesItsOwner)
{
    RecordingStackOwner owner;
    LayerManager stack;
    stack.setCallback(&owner);
    stack.appendLayer(std::make_unique<Layer>());
    Layer* layer = stack.appendLayer(std::make_unique<Layer>());
    Layer* above = stack.appendLayer(std::make_unique<Layer>());
    layer->setNeedsRender(false);
    above->setNeedsRender(false);

    // A null region means the change has no bounds, and the owner then receives an empty optional.
    // The mark also has to reach the layer above, whose flag was cleared just before.
    layer->layerChanged(nullptr);
    EXPECT_TRUE(layer->needsRender());
    EXPECT_TRUE(above->needsRender());
    EXPECT_EQ(owner.changes, 1);
    EXPECT_FALSE(owner.lastRegion.has_value());

    const SxBounds region(1, 2, 3, 4);
    layer->layerChanged(&region);
    EXPECT_EQ(owner.changes, 2);
    EXPECT_EQ(owner.lastRegion, region);
    EXPECT_TRUE(owner.lastShowBusy);

    // A layer with no stack and no owner has nobody to notify, but it must still mark itself.
    Layer loose;
    loose.setNeedsRender(false);
    loose.layerChanged(nullptr);
    EXPECT_TRUE(loose.needsRender());
}

TEST(Layer, ATimerStopsWhenItFiresAndLeavesTheOthersRunning)
{
    Layer layer;
    constexpr int quick = 1, slow = 2;
    layer.startTimer(quick, 1);
    // One hour in milliseconds, far longer than the test runs, so this timer can only stop if the
    // quick one's firing wrongly stops it too.
    layer.startTimer(slow, 3600000);
    // Timer callbacks arrive through the message loop, so messages have to be dispatched here
    // before the quick timer can fire.
    EXPECT_TRUE(testing_support::dispatchMessagesUntil([&] { return !layer.isTimerRunning(quick); }));
    EXPECT_TRUE(layer.isTimerRunning(slow));
    layer.stopTimer(slow);
}

TEST(LayerMessage, RunsOnTheMessageThreadOnlyWhileTheLayerExists)
{
    auto kept = std::make_unique<Layer>();
    auto gone = std::make_unique<Layer>();
    std::vector<Layer*> called;
    std::thread renderThread(
        [&]
        {
            LayerMessage::post(*kept, [&](Layer& layer) { called.push_back(&layer); });
            LayerMessage::post(*gone, [&](Layer& layer) { called.push_back(&layer); });
        });
    // Joining first guarantees that both messages were posted while both layers existed. Only then
    // is one deleted, with its message still waiting, and dispatching must drop that message. The
    // callbacks run on this thread, so the vector needs no lock.
    renderThread.join();
    gone.reset();
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(called, (std::vector<Layer*> { kept.get() }));
}

// An owner that renders and deletes its layers on its own thread takes none of their messages: a
// message would meet its layer while that thread changes or deletes it.
TEST(LayerMessage, AnOwnerThatTakesNoMessagesGetsNonePosted)
{
    struct RendersOffTheMessageThread : LayerCallback
    {
        bool takesLayerMessages() override { return false; }
    } renderer;
    LayerCallback window;
    Layer rendered, shown;
    // Owners are set before the thread starts, because post has to know whether the layer's owner
    // takes messages. The plain LayerCallback keeps the default, which accepts them, so just the
    // second layer's message arrives.
    rendered.setCallback(&renderer);
    shown.setCallback(&window);
    std::vector<Layer*> called;
    std::thread renderThread(
        [&]
        {
            LayerMessage::post(rendered, [&](Layer& layer) { called.push_back(&layer); });
            LayerMessage::post(shown, [&](Layer& layer) { called.push_back(&layer); });
        });
    renderThread.join();
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(called, (std::vector<Layer*> { &shown }));
}
