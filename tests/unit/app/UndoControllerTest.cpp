/*
 * Steps an UndoController back and forth over a real layer stack and checks the stack, the history
 * and the calls made to its owner. The owner is a test double: it hands out the stack, settings
 * and preview, and its public flags switch the conditions under which a step is refused. Some of
 * its callbacks append a line to a shared list, so a test can compare which calls came and in what
 * order. A test changes the stack first and saves a snapshot afterwards, because a snapshot holds
 * the stack as it is at that moment.
 */
#include "UndoController.h"
#include "AppSettings.h"
#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "ProductDefinition.h"
#include "StaticImageLayer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // A stack of the photo layer and background layers, with the owner's
    // calls written down.
    class StackOwner : public UndoController::Owner
    {
    public:
        StackOwner()
        {
            // Registration fills lists in LayerRegistry that outlive this object, which is why the
            // destructor has to empty them again.
            registerLayerTypes(effects);
            stack.appendLayer(std::make_unique<StaticImageLayer>());
        }
        ~StackOwner() override
        {
            // The layers go before the registry lists are cleared. Whatever stayed in those lists
            // would still be there for the next test in the same process.
            stack.removeAllLayers(true, true);
            LayerRegistry::layers().clear();
            LayerRegistry::subLayers().clear();
        }

        // The new layer is also selected, so the snapshot saved next has it as the selected layer;
        // the tests read that index back after a step.
        void addBackgroundLayer() { stack.selectLayer(stack.appendLayer(std::make_unique<BackgroundLayer>()), true); }

        // A null preview is how the controller learns that no photo is open.
        SxImageRgbaBytes* getPreviewImage() override { return photoOpen ? preview.get() : nullptr; }
        LayerManager* getLayerStack() override { return &stack; }
        bool isRenderInProgress() override { return rendering; }
        AppSettings& getUndoSettings() override { return settings; }
        LayerCallback* getLayerCallback() override { return nullptr; }
        void clearCurrentTool() override { calls.push_back("clear tool"); }
        void updateLayersPanel() override { calls.push_back("layers panel"); }
        void showLayerPanels(Layer* layer) override
        {
            // Records the layer's position rather than its address, so the expected text stays the
            // same from run to run.
            calls.push_back("panels of " + juce::String(stack.indexOf(layer)).toStdString());
        }
        bool usesLayers() override { return layered; }
        std::vector<Layer*> getCurrentCategoryEffects() override { return categoryEffects; }
        // As the document does without layers: a new layer of the effect's
        // class in place of the effect layer, unless it is of that class already.
        void historyChanged() override
        {
            if (onHistoryChanged)
                onHistoryChanged();
        }
        void selectEffect(int index) override
        {
            // The index counts within categoryEffects, not within the stack. When the names match,
            // the layer object stays and only its settings have to be put back.
            calls.push_back("select " + std::to_string(index));
            const Layer& prototype = *categoryEffects[(size_t)index];
            const Layer* current = stack.getFirstEffectLayer();
            if (current == nullptr || current->getDisplayName() != prototype.getDisplayName())
                stack.replaceFirstEffectLayer(prototype.createInstance());
        }

        testing_support::TemporaryFolder folder;
        // Built from the folder's path, so the folder must be declared first; it is also destroyed
        // after the settings.
        AppSettings settings { folder / "settings.plist" };
        EffectCategories effects;
        LayerManager stack;
        SxRef<SxImageRgbaBytes> preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(4, 4));
        bool photoOpen = true;
        bool rendering = false;
        bool layered = true;
        std::vector<Layer*> categoryEffects;
        std::vector<std::string> calls;
        std::function<void()> onHistoryChanged;
    };
} // namespace

TEST(UndoController, StepsTheStackBackAndForthAndShowsTheSelectedLayer)
{
    // The photo layer is already in the stack, so the snapshots hold two and three layers. Undo
    // returns to two, with the background layer at index 1 selected.
    StackOwner owner;
    UndoController undo(owner);
    owner.addBackgroundLayer();
    undo.saveUndoState();
    owner.addBackgroundLayer();
    undo.saveUndoState();
    ASSERT_EQ(owner.stack.getNumLayers(), 3);

    undo.undo();
    EXPECT_EQ(owner.stack.getNumLayers(), 2);
    EXPECT_EQ(owner.stack.getSelectedLayerIndex(), 1);
    EXPECT_EQ(owner.calls, (std::vector<std::string> { "clear tool", "layers panel", "panels of 1" }));

    undo.undo(); // nothing before the first snapshot
    EXPECT_EQ(owner.stack.getNumLayers(), 2);
    // Still three calls: a step that cannot be made does not reach the owner's panels at all.
    EXPECT_EQ(owner.calls.size(), 3u);

    undo.redo();
    EXPECT_EQ(owner.stack.getNumLayers(), 3);
    EXPECT_EQ(owner.stack.getSelectedLayerIndex(), 2);
    EXPECT_EQ(owner.calls.back(), "panels of 2");

    // Two saves give 2; the undo and redo in between do not add to the count.
    EXPECT_EQ(owner.settings.getFreshProjectUndoCount(), 2);
}

TEST(UndoController, DoesNothingWithoutAPhotoOrDuringARender)
{
    StackOwner owner;
    UndoController undo(owner);
    owner.addBackgroundLayer();
    undo.saveUndoState();
    owner.addBackgroundLayer();
    undo.saveUndoState();

    owner.rendering = true;
    undo.undo();
    undo.saveUndoState();
    EXPECT_EQ(owner.stack.getNumLayers(), 3);
    // The cursor counts from 0, so 1 is the second snapshot. It shows that neither the undo nor
    // the save got through.
    EXPECT_EQ(undo.getHistory().getCursor(), 1);

    owner.rendering = false;
    owner.photoOpen = false;
    undo.undo();
    undo.saveUndoState();
    EXPECT_EQ(owner.stack.getNumLayers(), 3);
    EXPECT_EQ(undo.getHistory().getCursor(), 1);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(owner.settings.getFreshProjectUndoCount(), 2);
}

// The undo and redo buttons follow the history: the owner hears of every
// change, by then able to tell which way the history can step.
TEST(UndoController, TellsItsOwnerOfEveryStepWhichWaysAreOpen)
{
    StackOwner owner;
    UndoController undo(owner);
    std::string heard;
    owner.onHistoryChanged = [&]
    {
        heard += undo.getHistory().canUndo() ? "<" : ".";
        heard += undo.getHistory().canRedo() ? ">" : ".";
        heard += " ";
    };
    undo.reset();
    owner.addBackgroundLayer();
    undo.saveUndoState();
    owner.addBackgroundLayer();
    undo.saveUndoState();
    undo.undo();
    undo.redo();
    // One pair for each change, in order: reset, first save, second save, undo, redo. After the
    // first save there is still nothing to go back to, so it reads the same as the reset.
    EXPECT_EQ(heard, ".. .. <. .> <. ");

    heard.clear();
    owner.rendering = true;
    undo.undo();
    EXPECT_EQ(heard, "") << "a refused step changes nothing";
    owner.rendering = false;
    undo.reset();
    EXPECT_EQ(heard, ".. ") << "a new photo's history";
}

namespace
{
    class NamedEffect : public Layer
    {
    public:
        // A new instance takes over the display name alone. A layer name given with setLayerName
        // has to come from the history.
        explicit NamedEffect(const juce::String& name) : name(name) {}
        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<NamedEffect>(name); }
        juce::String getDisplayName() const override { return name; }

    private:
        const juce::String name;
    };
} // namespace

// Without layers a step holds the effect above the photo: its settings and
// its name, which chooses the effect again on the way back.
TEST(UndoController, WithoutLayersStepsTheEffectAboveThePhotoByItsName)
{
    StackOwner owner;
    owner.layered = false;
    NamedEffect first("First"), second("Second");
    owner.categoryEffects = { &second, &first };
    UndoController undo(owner);
    // Looks the layer up on each use, since replacing the effect puts another object in its place
    // and a kept pointer would be stale.
    const auto effect = [&] { return owner.stack.getFirstEffectLayer(); };
    owner.stack.appendLayer(first.createInstance())->setLayerName("one");
    undo.saveUndoState();
    effect()->setLayerName("two");
    undo.saveUndoState();
    owner.stack.replaceFirstEffectLayer(second.createInstance());
    effect()->setLayerName("three");
    undo.saveUndoState();
    ASSERT_EQ(owner.stack.getNumLayers(), 2);

    undo.undo();
    EXPECT_EQ(effect()->getDisplayName(), "First");
    EXPECT_EQ(effect()->getLayerName(), "two");
    // The step goes from "Second" back to "First", which sits at index 1 of categoryEffects. The
    // effect lies above the photo, hence the panels of layer 1.
    EXPECT_EQ(owner.calls, (std::vector<std::string> { "select 1", "panels of 1" }));
    undo.undo();
    EXPECT_EQ(effect()->getDisplayName(), "First");
    EXPECT_EQ(effect()->getLayerName(), "one");
    undo.redo();
    // The first redo stays within "First" and restores "two"; the second crosses to the other
    // effect and restores "three".
    undo.redo();
    EXPECT_EQ(effect()->getDisplayName(), "Second");
    EXPECT_EQ(effect()->getLayerName(), "three");
    EXPECT_EQ(owner.stack.getNumLayers(), 2) << "never more than the photo and the effect";
    EXPECT_EQ(owner.settings.getFreshProjectUndoCount(), 3);
}
