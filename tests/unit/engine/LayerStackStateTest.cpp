/*
 * Checks how a layer stack is written to a property set and read back, for whole stacks, undo
 * snapshots and layer presets. The fixture fills the global layer registry with two test classes
 * and starts from a stack that holds just the photo layer. Stored class names become layers
 * through that registry, and settings travel as XML text or, for undo, as child sets. Whole stacks
 * number their layers from 1, presets from 0. The test layers keep a strength and a count of
 * loads, which show whether a layer was rebuilt, reloaded or left alone.
 */
#include "LayerStackState.h"
#include "LayerRegistry.h"
#include "LayerTestDoubles.h"
#include "StaticImageLayer.h"

#include <gtest/gtest.h>

// Two registered layer classes with one setting each; global so that their class names are plain.
class StoredTestLayerA : public Layer
{
public:
    // A registered class needs its own override: without one, StoredTestLayerB would inherit this
    // and produce a StoredTestLayerA.
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<StoredTestLayerA>(); }
    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override
    {
        Layer::saveToPropertySet(set, options);
        set.setFloat("strength", strength);
        savedForUndo = options.forUndo;
    }
    // A set without the strength key gives 0.0, not the 0.5 of a new layer. A strength of 0.5
    // together with loads at 0 therefore shows that no load took place.
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override
    {
        Layer::loadFromPropertySet(set, options);
        strength = (float)set.getDoubleValue("strength", 0.0);
        ++loads;
    }
    float strength = 0.5f;
    bool savedForUndo = false;
    int loads = 0;
};

// Derives from StoredTestLayerA, so a dynamic_cast to A also succeeds for a B; a test that must
// tell the two apart has to cast to B.
class StoredTestLayerB : public StoredTestLayerA
{
public:
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<StoredTestLayerB>(); }
};

// Has no createInstance and enters no registry, so it stands for a class that cannot be made again
// from its name.
class StoredTestUnregisteredLayer : public Layer
{
};

// A class that only the sub-layer registry may know.
class StoredTestSubLayer : public StoredTestLayerA
{
public:
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<StoredTestSubLayer>(); }
};

namespace
{
    class LayerStackStateTest : public testing::Test
    {
    protected:
        // The registry is shared by the whole process, so it is emptied before the test and again
        // in TearDown. StaticImageLayer is not registered: the photo layer is put in by hand and
        // is not part of what a restore makes.
        void SetUp() override
        {
            LayerRegistry::layers().clear();
            LayerRegistry::layers().addPrototype(std::make_unique<StoredTestLayerA>());
            LayerRegistry::layers().addPrototype(std::make_unique<StoredTestLayerB>());
            manager.setCallback(&owner);
            manager.appendLayer(std::make_unique<StaticImageLayer>());
        }
        void TearDown() override { LayerRegistry::layers().clear(); }

        template <typename LayerClass> LayerClass* add(float strength, const char* name = "")
        {
            auto layer = std::make_unique<LayerClass>();
            layer->strength = strength;
            layer->setLayerName(name);
            return static_cast<LayerClass*>(manager.appendLayer(std::move(layer)));
        }

        // Every pair of the set as key=value lines, in key order.
        static std::string pairsOf(SxPropertySet set)
        {
            std::string text;
            // The set is taken by value because the pairs are reached through a non-const
            // reference, and callers also pass const sets. Child sets do not show up in the text
            // and need a pairsOf of their own.
            juce::StringPairArray& pairs = set.getAllProperties();
            for (int i = 0; i < pairs.size(); ++i)
                text += (pairs.getAllKeys()[i] + "=" + pairs.getAllValues()[i] + "\n").toStdString();
            return text;
        }

        // manager comes last and is destroyed first, while the owner it calls back still exists.
        FakeApplication application;
        RecordingStackOwner owner;
        LayerManager manager;
    };
} // namespace

TEST(LayerClassNames, PlainNamesWithoutTheClassWord)
{
    EXPECT_EQ(layerClassName(StaticImageLayer()), "StaticImageLayer");
    EXPECT_EQ(layerClassName(StoredTestLayerB()), "StoredTestLayerB");
    EXPECT_EQ(layerClassName(Layer()), "Layer");
    // MSVC puts "class " before the names typeid gives, even inside template arguments, so the
    // word goes wherever a space follows it, in upper or lower case. Classic has no space there
    // and stays whole.
    const std::pair<const char*, const char*> cases[] = {
        { "class PuzzlePiecesPro", "PuzzlePiecesPro" },
        { "CLASS BackgroundLayer", "BackgroundLayer" },
        { "cLaSs A<Class B>", "A<B>" },
        { "Classic", "Classic" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stripClassPrefix(text), expected) << text;
}

TEST_F(LayerStackStateTest, CreatesLayersByRegisteredClassNameOnly)
{
    EXPECT_NE(dynamic_cast<StoredTestLayerB*>(createLayerByClassName("StoredTestLayerB").get()), nullptr);
    EXPECT_EQ(createLayerByClassName("storedtestlayerb"), nullptr) << "names compare with their case";
    // Not registered, so a stored stack cannot bring in a second photo layer by name.
    EXPECT_EQ(createLayerByClassName("StaticImageLayer"), nullptr);
    EXPECT_EQ(createLayerByClassName(""), nullptr);
}

// The program fills only the layer registry; a class in the sub-layer registry is made when the layer
// registry has no prototype of that name, so a stored stack brings such sub-layers back.
TEST_F(LayerStackStateTest, TheSubLayerRegistryServesNamesTheLayerRegistryLacks)
{
    // The destructor empties the global registry even when a failing ASSERT leaves the test early.
    struct SubLayerRegistryScope
    {
        SubLayerRegistryScope() { LayerRegistry::subLayers().addPrototype(std::make_unique<StoredTestSubLayer>()); }
        ~SubLayerRegistryScope() { LayerRegistry::subLayers().clear(); }
    };
    EXPECT_EQ(createLayerByClassName("StoredTestSubLayer"), nullptr);
    {
        const SubLayerRegistryScope scope;
        EXPECT_NE(dynamic_cast<StoredTestSubLayer*>(createLayerByClassName("StoredTestSubLayer").get()), nullptr);

        StoredTestLayerA* owner = add<StoredTestLayerA>(0.5f);
        auto sub = std::make_unique<StoredTestSubLayer>();
        sub->strength = 7.0f;
        owner->addSubLayer(std::move(sub));
        SxPropertySet saved;
        manager.saveLayersToPropertySet(saved, {});
        // The key holds the layer's stack index, 1, and then the sub-layer's own index, which
        // starts at 0.
        EXPECT_EQ(saved.getValue("SubLayerClassName1Sub0", {}), "StoredTestSubLayer");

        LayerManager restored;
        restored.appendLayer(std::make_unique<StaticImageLayer>());
        restored.restoreLayersFromPropertySet(saved, &application, {});
        ASSERT_EQ(restored.getNumLayers(), 2);
        const std::vector<Layer*> subLayers = restored.getLayer(1)->getSubLayers();
        ASSERT_EQ(subLayers.size(), 1u);
        auto* restoredSub = dynamic_cast<StoredTestSubLayer*>(subLayers[0]);
        ASSERT_NE(restoredSub, nullptr);
        // 7.0 can only come from the stored settings; a new sub-layer would have 0.5.
        EXPECT_FLOAT_EQ(restoredSub->strength, 7.0f);
    }
    EXPECT_EQ(createLayerByClassName("StoredTestSubLayer"), nullptr);
}

TEST_F(LayerStackStateTest, SavesTheStackUnderItsKeys)
{
    add<StoredTestLayerA>(0.25f, "first");
    StoredTestLayerB* b = add<StoredTestLayerB>(0.75f);
    manager.selectLayer(b, true);

    SxPropertySet set;
    manager.saveLayersToPropertySet(set, {});
    // The photo layer is not counted and has no class name key. The numbers in the keys are stack
    // indices, so with three layers in the stack LayerCount is 2, which is also the highest index.
    EXPECT_EQ(set.getValue("LayerCount", {}), "2");
    EXPECT_EQ(set.getValue("SelectedLayer", {}), "2");
    EXPECT_EQ(set.getValue("ClassName1", {}), "StoredTestLayerA");
    EXPECT_EQ(set.getValue("ClassName2", {}), "StoredTestLayerB");
    EXPECT_EQ(set.getValue("SubLayerCount1", {}), "0");
    EXPECT_EQ(set.getValue("SubLayerCount2", {}), "0");
    EXPECT_FALSE(set.containsKey("ClassName0"));
    EXPECT_TRUE(set.getValue("EffectDictionary1", {}).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist>"));
    SxPropertySet first;
    ASSERT_TRUE(LayerStackState::restoreFromXmlText(set, "EffectDictionary1", first));
    EXPECT_EQ(first.getValue("strength", {}), "0.25");
    EXPECT_EQ(first.getValue("layerName", {}), "first");

    SxPropertySet undo;
    manager.saveLayersToPropertySet(undo, { true, false });
    EXPECT_FALSE(undo.containsKey("EffectDictionary1")) << "undo snapshots keep child sets, not text";
    EXPECT_EQ(undo.getChildSet("EffectDictionary2").getValue("strength", {}), "0.75");
    EXPECT_TRUE(b->savedForUndo);

    LayerManager photoOnly;
    photoOnly.appendLayer(std::make_unique<StaticImageLayer>());
    SxPropertySet empty;
    photoOnly.saveLayersToPropertySet(empty, {});
    EXPECT_EQ(pairsOf(empty), "LayerCount=0\nSelectedLayer=0\n");
}

TEST_F(LayerStackStateTest, SaveLoadSaveGivesTheSameSet)
{
    // Both storage forms go through the same round trip: XML text first, then the child sets of an
    // undo snapshot.
    for (const LayerSaveOptions options : { LayerSaveOptions {}, LayerSaveOptions { true, false } })
    {
        manager.removeAllLayers(false, true);
        // Strengths such as 0.125 and 1.5 are exact in binary and short in decimal, so they
        // survive the way through text unchanged and the sets can be compared as strings.
        add<StoredTestLayerA>(0.125f, "a");
        StoredTestLayerB* b = add<StoredTestLayerB>(1.5f, "b");
        b->setVisible(false);
        auto sub = std::make_unique<StoredTestLayerA>();
        sub->strength = 3.0f;
        b->addSubLayer(std::move(sub));
        manager.selectLayer(manager.getLayer(1), true);

        SxPropertySet saved;
        manager.saveLayersToPropertySet(saved, options);
        EXPECT_EQ(saved.getValue("SubLayerClassName2Sub0", {}), "StoredTestLayerA");

        LayerManager restored;
        restored.appendLayer(std::make_unique<StaticImageLayer>());
        restored.restoreLayersFromPropertySet(saved, &application, options);
        ASSERT_EQ(restored.getNumLayers(), 3);
        // Restored layers get the callback passed to the restore call; this manager has had none
        // set itself.
        EXPECT_EQ(restored.getLayer(1)->getCallback(), &application);
        EXPECT_EQ(restored.getLayer(2)->getSubLayers().size(), 1u);
        EXPECT_EQ(restored.getLayer(2)->getSubLayers()[0]->getParentLayer(), restored.getLayer(2));

        SxPropertySet again;
        restored.saveLayersToPropertySet(again, options);
        EXPECT_EQ(pairsOf(again), pairsOf(saved));
        // An undo snapshot keeps its settings outside the pairs, so the comparison above says
        // nothing about them.
        if (options.forUndo)
        {
            EXPECT_EQ(pairsOf(again.getChildSet("EffectDictionary2")), pairsOf(saved.getChildSet("EffectDictionary2")));
        }
    }
}

TEST_F(LayerStackStateTest, RestoreSkipsUnknownClassesAndSelects)
{
    struct Case
    {
        const char* label;
        int selected;
        int expectedSelection;
    };
    // The unknown class in the middle leaves two of the three stored layers, so the top index is
    // 2. A stored selection is used only if it names a layer above the photo; otherwise the top
    // layer is selected.
    const Case cases[] = {
        { "stored selection", 1, 1 },
        { "photo layer stored", 0, 2 },
        { "beyond the stack", 7, 2 },
        { "missing", -1, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SxPropertySet set;
        set.setInt("LayerCount", 3);
        if (c.selected >= 0)
            set.setInt("SelectedLayer", c.selected);
        set.setString("ClassName1", "StoredTestLayerB");
        set.setString("ClassName2", "NoSuchLayer");
        set.setString("ClassName3", "StoredTestLayerA");
        SxPropertySet settings;
        settings.setFloat("strength", 2.0f);
        // Settings belong to the stored number, not to the place in the rebuilt stack: the layer
        // stored as 3 ends at index 2 and still gets its 2.0.
        LayerStackState::storeAsXmlText(set, "EffectDictionary3", settings);
        set.setString("EffectDictionary1", "not xml");

        // This layer must be gone after the restore, which replaces everything above the photo.
        add<StoredTestLayerA>(9.0f);
        const int changesBefore = owner.changes;
        manager.restoreLayersFromPropertySet(set, &application, {});
        ASSERT_EQ(manager.getNumLayers(), 3);
        auto* first = dynamic_cast<StoredTestLayerB*>(manager.getLayer(1));
        auto* second = dynamic_cast<StoredTestLayerA*>(manager.getLayer(2));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->loads, 0) << "unparsable settings leave the layer as it was made";
        EXPECT_FLOAT_EQ(first->strength, 0.5f);
        EXPECT_FLOAT_EQ(second->strength, 2.0f);
        EXPECT_EQ(manager.getSelectedLayerIndex(), c.expectedSelection);
        EXPECT_EQ(owner.changes, changesBefore + 1);
        EXPECT_FALSE(owner.lastRegion.has_value());
    }
}

TEST_F(LayerStackStateTest, UndoFastPathReloadsOnlyTheActiveLayer)
{
    StoredTestLayerA* a = add<StoredTestLayerA>(0.25f);
    StoredTestLayerB* b = add<StoredTestLayerB>(0.5f);
    manager.selectLayer(b, true);
    const LayerSaveOptions undo { true, false };
    SxPropertySet snapshot;
    manager.saveLayersToPropertySet(snapshot, undo);
    // Names the one layer that the restore may reload in place. That short way also needs the
    // count, classes, selection and the other layers' settings to match the live stack, as the
    // cases below show.
    snapshot.setInt("ActiveUndoLayer", 2);

    b->strength = 8.0f;
    const int loadsOfA = a->loads;
    application.showsBusy = false;
    const int changesBefore = owner.changes;
    manager.restoreLayersFromPropertySet(snapshot, &application, undo);
    EXPECT_EQ(manager.getLayer(1), a) << "the layer objects stay";
    EXPECT_EQ(manager.getLayer(2), b);
    EXPECT_EQ(a->loads, loadsOfA);
    EXPECT_FLOAT_EQ(b->strength, 0.5f);
    EXPECT_EQ(owner.changes, changesBefore + 1);
    EXPECT_FALSE(owner.lastShowBusy);

    // The stack is rebuilt, every layer from the snapshot (a fresh layer has been loaded once).
    struct Case
    {
        const char* label;
        std::function<void(SxPropertySet&)> change;
        std::function<void(Layer&)> liveChange;
    };
    // A generic lambda, because it fills in for both callbacks, one on the set and one on a layer.
    const auto nothing = [](auto&) {};
    // Each case breaks one condition of the fast path, the first five in the snapshot, the last
    // two in the live stack. With two layers above the photo, an active index of 3 points past the
    // top.
    const Case rebuilds[] = {
        { "no active layer", [](SxPropertySet& s) { s.removeValue("ActiveUndoLayer"); }, nothing },
        { "active layer outside", [](SxPropertySet& s) { s.setInt("ActiveUndoLayer", 3); }, nothing },
        { "other class", [](SxPropertySet& s) { s.setString("ClassName1", "StoredTestLayerB"); }, nothing },
        { "other selection", [](SxPropertySet& s) { s.setInt("SelectedLayer", 1); }, nothing },
        { "other count", [](SxPropertySet& s) { s.setInt("LayerCount", 1); }, nothing },
        // As after a preset that replaced the whole stack: undoing it brings back every layer.
        { "another layer changed", nothing, [](Layer& l) { static_cast<StoredTestLayerA&>(l).strength = 4.0f; } },
        { "another layer renamed", nothing, [](Layer& l) { l.setLayerName("live"); } },
    };
    for (const Case& c : rebuilds)
    {
        SCOPED_TRACE(c.label);
        manager.removeAllLayers(false, true);
        add<StoredTestLayerA>(0.25f);
        // Selecting the second layer matches the snapshot's selection, which leaves the case's own
        // change as the only reason for a rebuild.
        manager.selectLayer(add<StoredTestLayerB>(0.5f), true);
        c.liveChange(*manager.getLayer(1));
        SxPropertySet changed(snapshot);
        c.change(changed);
        manager.restoreLayersFromPropertySet(changed, &application, undo);
        // The cast holds in the class case too, where layer 1 comes back as a B, since B derives
        // from A.
        const auto* first = dynamic_cast<StoredTestLayerA*>(manager.getLayer(1));
        ASSERT_NE(first, nullptr);
        // A layer fresh from add has not been loaded yet, so 0 here would mean that the live
        // object had been kept.
        EXPECT_EQ(first->loads, 1) << "the stack above the photo layer is rebuilt";
        EXPECT_FLOAT_EQ(first->strength, 0.25f);
        EXPECT_EQ(first->getName(), "Layer");
    }
}

TEST_F(LayerStackStateTest, HostileCountsAreBoundedByTheStoredKeys)
{
    struct Case
    {
        const char* label;
        int layerCount;
        int storedLayers;
        int subLayerCount;
        int expectedLayers;
    };
    // The expected numbers include the photo layer: two stored names give 3 however large the
    // count is, and nine names stop at 7, the photo and six more. A loop over the count alone
    // would run two billion times.
    const Case cases[] = {
        { "largest count", 2147483647, 2, 0, 3 },
        { "negative count", -5, 2, 0, 1 },
        { "more than the maximum", 9, 9, 0, 7 },
        { "largest sub-layer count", 1, 1, 2147483647, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SxPropertySet set;
        set.setInt("LayerCount", c.layerCount);
        for (int i = 1; i <= c.storedLayers; ++i)
        {
            set.setString(LayerStackState::classNameKey(i), "StoredTestLayerA");
            // No sub-layer class names are stored with the count, so even the largest one must
            // produce no sub-layer.
            set.setInt(LayerStackState::subLayerCountKey(i), c.subLayerCount);
        }
        manager.restoreLayersFromPropertySet(set, &application, {});
        EXPECT_EQ(manager.getNumLayers(), c.expectedLayers);
        for (Layer* layer : manager.getLayers())
            EXPECT_TRUE(layer->getSubLayers().empty());
    }
}

TEST_F(LayerStackStateTest, AppendRespectsTheMaximumLayerCount)
{
    struct Case
    {
        int existing, stored, maximum;
        bool accepted;
    };
    // The maximum leaves out the photo layer: 4 + 2 of 6 fits, 4 + 3 does not. A refusal is total,
    // with nothing appended and no change reported. A maximum of -1 sets no limit.
    const Case cases[] = {
        { 4, 2, 6, true },  { 4, 3, 6, false },          { 0, 6, 6, true },
        { 0, 7, 6, false }, { 0, 2147483647, 6, false }, { 0, 50, -1, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.existing << " + " << c.stored << " of " << c.maximum);
        manager.removeAllLayers(false, true);
        for (int i = 0; i < c.existing; ++i)
            add<StoredTestLayerA>(0.0f);
        application.maxLayers = c.maximum;
        SxPropertySet set;
        set.setInt("LayerCount", c.stored);
        // Preset keys start at 0. At most eight names are written, so the set that claims 50
        // layers yields 8 and the stack ends with 1 + 0 + 8 = 9.
        for (int i = 0; i < std::min(c.stored, 8); ++i)
            set.setString(LayerStackState::classNameKey(i), "StoredTestLayerB");
        const int changesBefore = owner.changes;
        EXPECT_EQ(manager.appendLayersFromPropertySet(set, &application), c.accepted);
        const int expected = 1 + c.existing + (c.accepted ? std::min(c.stored, 8) : 0);
        EXPECT_EQ(manager.getNumLayers(), expected);
        EXPECT_EQ(owner.changes, changesBefore + (c.accepted ? 1 : 0));
    }

    LayerManager empty;
    SxPropertySet nothing;
    nothing.setInt("LayerCount", 0);
    // The limit is 6 again after the -1 of the last case, and the set asks for no layers, so the
    // refusal can only come from the absent photo layer.
    application.maxLayers = 6;
    EXPECT_FALSE(empty.appendLayersFromPropertySet(nothing, &application)) << "an empty stack has no photo layer";
}

TEST_F(LayerStackStateTest, LayerPresetsHoldTheSelectedLayersFromIndexZero)
{
    StoredTestLayerA* a = add<StoredTestLayerA>(0.25f, "kept");
    StoredTestLayerB* b = add<StoredTestLayerB>(0.5f);
    add<StoredTestLayerA>(0.75f);

    SxPropertySet none;
    manager.saveSelectedLayersToPropertySet(none);
    EXPECT_EQ(pairsOf(none), "LayerCount=0\n");
    const int changesBefore = owner.changes;
    // An empty preset is accepted: it adds no layer, but still selects the top one and reports a
    // change.
    EXPECT_TRUE(manager.appendLayersFromPropertySet(none, &application));
    EXPECT_EQ(manager.getNumLayers(), 4);
    EXPECT_TRUE(manager.getLayer(3)->isSelected()) << "the top layer is selected";
    EXPECT_EQ(owner.changes, changesBefore + 1);

    manager.selectLayer(a, true);
    manager.selectLayer(b, false);
    SxPropertySet preset;
    manager.saveSelectedLayersToPropertySet(preset);
    EXPECT_EQ(preset.getValue("LayerCount", {}), "2");
    // A preset has no photo layer to leave room for, so its numbering starts at 0, in stack order.
    EXPECT_EQ(preset.getValue("ClassName0", {}), "StoredTestLayerA");
    EXPECT_EQ(preset.getValue("ClassName1", {}), "StoredTestLayerB");
    EXPECT_EQ(preset.getValue("SubLayerCount0", {}), "0");
    EXPECT_FALSE(preset.containsKey("SelectedLayer"));

    ASSERT_TRUE(manager.appendLayersFromPropertySet(preset, &application));
    ASSERT_EQ(manager.getNumLayers(), 6);
    auto* appended = dynamic_cast<StoredTestLayerA*>(manager.getLayer(4));
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(appended->getName(), "kept");
    EXPECT_FLOAT_EQ(appended->strength, 0.25f);
    EXPECT_EQ(appended->getManager(), &manager);
    // Of the appended layers at 4 and 5 only the upper one is selected; the earlier selection of a
    // and b is gone.
    EXPECT_EQ(manager.getSelectedLayers(), (std::vector<Layer*> { manager.getLayer(5) }));
}

TEST_F(LayerStackStateTest, CopyTakesSettingsAndSubLayersButNotTheSelection)
{
    StoredTestLayerB* source = add<StoredTestLayerB>(0.375f, "original");
    source->setLayerOpacity(0.5f);
    source->setVisible(false);
    source->setSelected(true);
    source->setIncludeInLayerPresets(false);
    source->setCallback(&application);
    auto sub = std::make_unique<StoredTestLayerA>();
    sub->strength = 6.0f;
    source->addSubLayer(std::move(sub));
    source->addSubLayer(std::make_unique<StoredTestUnregisteredLayer>());

    StoredTestLayerB copy;
    copy.setNeedsRender(false);
    // This earlier sub-layer is not replaced by the copy; the copied one goes behind it, hence
    // index 1 below.
    copy.addSubLayer(std::make_unique<Layer>());
    copy.copyFrom(*source);
    EXPECT_FALSE(copy.isSelected());
    EXPECT_TRUE(copy.needsRender());
    EXPECT_EQ(copy.getName(), "original");
    EXPECT_FLOAT_EQ(copy.getLayerOpacity(), 0.5f);
    EXPECT_FALSE(copy.isVisible());
    EXPECT_FLOAT_EQ(copy.strength, 0.375f);
    EXPECT_FALSE(copy.getIncludeInLayerPresets());
    // copy is in no stack, yet it takes over the source's manager and callback.
    EXPECT_EQ(copy.getManager(), &manager);
    EXPECT_EQ(copy.getCallback(), &application);
    const std::vector<Layer*> subLayers = copy.getSubLayers();
    ASSERT_EQ(subLayers.size(), 2u) << "the unregistered sub-layer is left out, earlier ones stay in front";
    auto* copiedSub = dynamic_cast<StoredTestLayerA*>(subLayers[1]);
    ASSERT_NE(copiedSub, nullptr);
    EXPECT_FLOAT_EQ(copiedSub->strength, 6.0f);
    EXPECT_EQ(copiedSub->getParentLayer(), &copy);
}

// A stored layer whose settings text is missing or unreadable keeps the state it was made with; a restore
// still reads its sub-layers, while layers appended from a preset come without them.
TEST_F(LayerStackStateTest, SubLayersOfALayerWithoutSettingsAreRestoredButNotAppended)
{
    struct Case
    {
        const char* label;
        const char* settingsText; // null: no settings key at all
    };
    const Case cases[] = { { "missing settings", nullptr }, { "unreadable settings", "not xml" } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // One stored layer under index i (1 for a whole stack, 0 for a layer preset) with one sub-layer.
        const auto storedLayer = [&c](int i)
        {
            SxPropertySet set;
            set.setInt("LayerCount", 1);
            set.setString(LayerStackState::classNameKey(i), "StoredTestLayerB");
            if (c.settingsText != nullptr)
                set.setString(LayerStackState::effectDictionaryKey(i), c.settingsText);
            set.setInt(LayerStackState::subLayerCountKey(i), 1);
            set.setString(LayerStackState::subLayerClassNameKey(i, 0), "StoredTestLayerA");
            SxPropertySet subSettings;
            subSettings.setFloat("strength", 4.0f);
            LayerStackState::storeAsXmlText(set, LayerStackState::subLayerEffectDictionaryKey(i, 0), subSettings);
            return set;
        };
        const SxPropertySet restoreSet = storedLayer(1);
        SxPropertySet appendSet = storedLayer(0);

        // Replaces what the previous case left behind, so the count is 2 in both rounds.
        manager.restoreLayersFromPropertySet(restoreSet, &application, {});
        ASSERT_EQ(manager.getNumLayers(), 2);
        auto* restored = dynamic_cast<StoredTestLayerB*>(manager.getLayer(1));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->loads, 0);
        const std::vector<Layer*> restoredSubs = restored->getSubLayers();
        ASSERT_EQ(restoredSubs.size(), 1u);
        auto* sub = dynamic_cast<StoredTestLayerA*>(restoredSubs[0]);
        ASSERT_NE(sub, nullptr);
        // 4.0 shows that the sub-layer's own settings were read although its parent had none.
        EXPECT_FLOAT_EQ(sub->strength, 4.0f);
        EXPECT_EQ(sub->getParentLayer(), restored);
        EXPECT_EQ(sub->getManager(), &manager);

        application.maxLayers = 6;
        ASSERT_TRUE(manager.appendLayersFromPropertySet(appendSet, &application));
        ASSERT_EQ(manager.getNumLayers(), 3);
        auto* appended = dynamic_cast<StoredTestLayerB*>(manager.getLayer(2));
        ASSERT_NE(appended, nullptr);
        EXPECT_EQ(appended->loads, 0);
        EXPECT_FLOAT_EQ(appended->strength, 0.5f);
        EXPECT_TRUE(appended->getSubLayers().empty());

        SxPropertySet settings;
        settings.setFloat("strength", 3.0f);
        // Gives the same stored layer readable settings in place of the missing or unreadable
        // text. That is the single difference from the append before, and it is enough for the
        // sub-layer to be read as well.
        LayerStackState::storeAsXmlText(appendSet, "EffectDictionary0", settings);
        ASSERT_TRUE(manager.appendLayersFromPropertySet(appendSet, &application));
        auto* withSettings = dynamic_cast<StoredTestLayerB*>(manager.getLayer(3));
        ASSERT_NE(withSettings, nullptr);
        EXPECT_FLOAT_EQ(withSettings->strength, 3.0f);
        EXPECT_EQ(withSettings->getSubLayers().size(), 1u)
            << "with its settings the appended layer reads its sub-layers";
    }
}
