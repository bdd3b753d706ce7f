#include "BackgroundLayer.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "SubLayer.h"
#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxOkCancelAlert.h"
#include "SxPopoverComboBox.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace
{
    const juce::Colour selectedRow(81, 196, 212);
    const juce::Colour inactiveRow(206, 206, 206);
    const juce::Colour selectedSubRow(130, 212, 224);
    const juce::Colour inactiveSubRow(214, 214, 214);

    // An effect that does nothing except carry a name, so that tests can tell layers apart and
    // read the order of the stack from the names.
    class EffectLayer : public Layer
    {
    public:
        explicit EffectLayer(const juce::String& name) : displayName(name) {}
        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<EffectLayer>(displayName); }
        juce::String getDisplayName() const override { return displayName; }

    private:
        juce::String displayName;
    };

    struct SubLayerLog
    {
        int added = 0;
        int refreshed = 0;
    };

    // Reports to a log outside the layer. Instances made by createInstance share the log of their
    // prototype, so a sub-layer the panel creates from the registry is counted too.
    class TestSubLayer : public SubLayer
    {
    public:
        TestSubLayer(const juce::String& name, SubLayerLog& subLog) : displayName(name), log(subLog) {}
        std::unique_ptr<Layer> createInstance() const override
        {
            return std::make_unique<TestSubLayer>(displayName, log);
        }
        juce::String getDisplayName() const override { return displayName; }
        void subLayerAdded() override { ++log.added; }
        void refreshSubLayer() override
        {
            ++log.refreshed;
            // The base call keeps the normal refresh going, so the parent's render request can be
            // counted as well.
            SubLayer::refreshSubLayer();
        }

    private:
        juce::String displayName;
        SubLayerLog& log;
    };

    // The application and document as the panel sees them: six rows at most,
    // a photo while `hasPhoto`, and a count of undo steps.
    struct Application : public LayerApplication, public LayerCallback
    {
        // The earlier instance is read before it is replaced, and the destructor puts it back.
        // Scenes that are built one after another therefore leave the global pointer as they found
        // it.
        Application() : previous(LayerApplication::getInstance()) { LayerApplication::setInstance(this); }
        ~Application() override { LayerApplication::setInstance(previous); }
        int getMaxLayerCount() const override { return 6; }
        LayerCallback* getLayerCallback() override { return this; }
        std::unique_ptr<LayerItemView> createLayerItem(Layer& layer) override
        {
            return std::make_unique<LayerItem>(layer);
        }
        // A null preview is how the panel sees that no photo is open; clearing hasPhoto switches
        // its buttons and gestures off.
        SxImageRgbaBytes* getPreviewImage() override { return hasPhoto ? &preview : nullptr; }
        void saveUndoState() override { ++undoSteps; }

        LayerApplication* previous;
        SxImageRgbaBytes preview { 4, 4 };
        bool hasPhoto = true;
        int undoSteps = 0;
    };

    // Stands in for the owner of the panel. The list `told` also keeps null entries, which mean
    // that no single layer is chosen. A style picked from the popover is passed back to the panel
    // as a new layer, so the whole path from the add button to the stack is run.
    struct Delegate : public LayerControllerDelegate
    {
        void layerSelected(Layer* layer) override { told.push_back(layer); }
        void fillLayerStyles(SxPopoverComboBox& popover) override { popover.addItem("Effect"); }
        void addLayerStyle(SxPopoverComboBox&, int) override
        {
            // The index -1 leaves the position to the panel, which puts the layer directly above
            // the chosen row.
            panel->addLayer(std::make_unique<EffectLayer>("Added"), -1);
        }
        void resetLayers() override { ++resets; }
        void focusCanvas() override { ++canvasFocus; }
        void skipBusyOnce() override { ++quietRenders; }

        LayerController* panel = nullptr;
        std::vector<Layer*> told;
        int resets = 0;
        int canvasFocus = 0;
        int quietRenders = 0;
    };

    struct RenderRequests : public LayerManagerCallback
    {
        void layerStackChanged(bool, const SxBounds*) override { ++count; }
        int count = 0;
    };

    // The panel in a window over a stack of photo, background and effects
    // named "A", "B", ... (bottom to top).
    struct PanelScene
    {
        // Builds the photo, the background and then effects "A", "B" and so on: the default of two
        // effects gives stack indexes 0 to 3 and three rows. The rows exist only after the final
        // update, so the stack, the delegate and the bounds are set first.
        explicit PanelScene(int effects = 2, int height = 300)
        {
            stack.setCallback(&renders);
            stack.appendLayer(std::make_unique<Layer>());
            stack.appendLayer(std::make_unique<BackgroundLayer>());
            for (int i = 0; i < effects; ++i)
                stack.appendLayer(
                    std::make_unique<EffectLayer>(juce::String::charToString((juce::juce_wchar)('A' + i))));
            for (Layer* layer : stack.getLayers())
                layer->setCallback(&application);
            delegate.panel = &panel;
            panel.panelDelegate = &delegate;
            panel.layerManager = &stack;
            panel.setBounds(0, 0, 300, height);
            host.mainComponent.addAndMakeVisible(panel);
            panel.update();
        }

        Layer& layer(int index) const { return *stack.getLayer(index); }
        // The row is looked up again at each call, because an update of the panel may replace the
        // row objects. The layer must have a row; index 0 has none.
        LayerItem& rowOf(int stackIndex) const { return *panel.findItem(stack.getLayer(stackIndex)); }
        // A point of the row's empty area, in panel coordinates.
        juce::Point<int> bodyOf(int stackIndex, int dy = 0) const
        {
            // x = 240 lies to the right of the name pill and the padlock, so a click there reaches
            // the row itself. dy moves the point for the end of a drag.
            return panel.getLocalPoint(&rowOf(stackIndex), juce::Point<int>(240, 20 + dy));
        }
        void click(int stackIndex) { mouse.click(panel, bodyOf(stackIndex)); }
        std::vector<Layer*> rowLayers() const
        {
            std::vector<Layer*> layers;
            for (LayerItem* row : panel.getRows())
                layers.push_back(&row->getLayer());
            return layers;
        }
        // Rows are kept bottom to top, like the stack, so this list can be compared directly with
        // rowLayers once the photo is taken off.
        std::vector<Layer*> stackAbovePhoto() const
        {
            std::vector<Layer*> layers = stack.getLayers();
            layers.erase(layers.begin());
            return layers;
        }
        std::vector<juce::String> stackNames() const
        {
            std::vector<juce::String> names;
            for (Layer* layer : stackAbovePhoto())
                names.push_back(layer->getName());
            return names;
        }
        // Gives the layer at the stack index the sub-layers "S0", "S1", ...
        // (bottom up) and rebuilds the rows.
        std::vector<Layer*> giveSubLayers(int stackIndex, int count)
        {
            std::vector<Layer*> made;
            for (int i = 0; i < count; ++i)
            {
                auto subLayer = std::make_unique<TestSubLayer>("S" + juce::String(i), subLog);
                // The sub-layer is added straight to the layer and not through its row, so nothing
                // else sets the parent here and the rows know nothing of it until the update
                // below.
                subLayer->setParentLayer(&layer(stackIndex));
                made.push_back(subLayer.get());
                layer(stackIndex).addSubLayer(std::move(subLayer));
            }
            panel.update();
            return made;
        }
        // Waits until the row's sub-rows stand in their places, the last one on top.
        bool subRowsSettle(int stackIndex) const
        {
            return pumpUntil(
                [&]
                {
                    const std::vector<SubLayerItem*>& subRows = rowOf(stackIndex).getSubItems();
                    // Sub-row 0 is the lowest. With two sub-rows, k = 0 belongs at 1 + 26 * 1 = 27
                    // and k = 1 at 1. The positions are animated, so they have to be polled before
                    // a test clicks on them.
                    for (size_t k = 0; k < subRows.size(); ++k)
                        if (subRows[k]->getY() != 1 + 26 * (int)(subRows.size() - 1 - k))
                            return false;
                    return true;
                });
        }
        SubLayerItem& subRowOf(int stackIndex, int k) const { return *rowOf(stackIndex).getSubItems()[(size_t)k]; }
        juce::Point<int> bodyOfSubRow(int stackIndex, int k) const
        {
            return panel.getLocalPoint(&subRowOf(stackIndex, k), juce::Point<int>(240, 13));
        }
        std::vector<Layer*> subRowLayers(int stackIndex) const
        {
            std::vector<Layer*> layers;
            for (SubLayerItem* subRow : rowOf(stackIndex).getSubItems())
                layers.push_back(&subRow->getSubLayer());
            return layers;
        }
        // Entry 0 duplicates the selection and entry 1 asks about a reset. An ASSERT in here
        // leaves this helper only, not the test that called it.
        void chooseFromDuplicatePopover(int index)
        {
            panel.controlChanged(panel.getDuplicateButton());
            ASSERT_NE(panel.getPopover(), nullptr);
            panel.itemSelected(panel.getPopover(), index);
        }

        // The order of these members matters, since they are destroyed from the bottom up. The
        // window and the panel go before the stack the panel points to, and the stack goes before
        // the render counter and the application that its callbacks refer to.
        FakeHost host;
        Application application;
        RenderRequests renders;
        LayerManager stack;
        Delegate delegate;
        SubLayerLog subLog;
        LayerController panel;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };

    // Ctrl held for the scene's clicks while it lives.
    struct CtrlHeld
    {
        // Clicks read the held keys from the scene's mouse driver, so the scope of this object
        // decides which clicks count as Ctrl-clicks. Releasing clears every held key.
        explicit CtrlHeld(PanelScene& scene) : mouse(scene.mouse)
        {
            mouse.heldKeys = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
        }
        ~CtrlHeld() { mouse.heldKeys = juce::ModifierKeys(); }
        MouseDriver& mouse;
    };
} // namespace

// Rows are 41 high and start 42 apart, so the three of them stand at 0, 42 and 84 from the top
// layer down. Their names count from the bottom and leave out the photo: stack index 3 is
// "Layer2".
TEST(LayersPanel, ShowsOneRowPerLayerTopFirstWithTitleBarAndSelectionLook)
{
    PanelScene scene;
    scene.stack.selectLayer(&scene.layer(3), true);
    scene.panel.update();

    ASSERT_EQ(scene.panel.getRows().size(), 3u);
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_EQ(scene.rowOf(3).getY(), 0);
    EXPECT_EQ(scene.rowOf(2).getY(), 42);
    EXPECT_EQ(scene.rowOf(1).getY(), 84);
    EXPECT_EQ(scene.rowOf(3).getHeight(), 41);
    EXPECT_EQ(scene.rowOf(3).getName(), "Layer2");
    EXPECT_EQ(scene.rowOf(1).getName(), "Layer0");

    const juce::Image picture = snapshotOf(scene.panel);
    EXPECT_TRUE(pixelNear(picture, 150, 15, juce::Colour(65, 65, 65)));
    EXPECT_TRUE(pixelNear(picture, 150, 250, juce::Colour(77, 77, 77)));
    // The title bar takes the first 30 pixels, so row positions are shifted by that much in the
    // picture. The three rows end at 30 + 126 = 156, which makes the sample at y = 250 the empty
    // panel.
    const int rowTop = 30;
    EXPECT_TRUE(pixelNear(picture, 60, rowTop + 0 + 36, selectedRow, 3));
    EXPECT_TRUE(pixelNear(picture, 60, rowTop + 42 + 36, inactiveRow, 3));

    // The padlock only in the background row, at (190, 10).
    for (int index = 1; index <= 3; ++index)
    {
        LayerItem& row = scene.rowOf(index);
        const bool background = index == 1;
        ASSERT_EQ(row.getPadlock() != nullptr, background) << index;
        if (background)
        {
            EXPECT_EQ(row.getPadlock()->getBounds(), juce::Rectangle<int>(190, 10, 20, 20));
        }
        // The area of the padlock is searched for a pixel that differs from the row's colour. One
        // is enough to show that something is painted there, and none may differ in the other
        // rows.
        const juce::Colour look = index == 3 ? selectedRow : inactiveRow;
        bool drawn = false;
        for (int y = 10; y < 30; ++y)
            for (int x = 190; x < 210; ++x)
                drawn = drawn || !pixelNear(picture, 1 + x, rowTop + row.getY() + y, look, 3);
        EXPECT_EQ(drawn, background) << index;
    }
}

// The first click changes the selection and is told once. The second finds the row selected alone
// already, so the delegate must not be bothered and the row must not lose its selection.
TEST(LayersPanel, PlainClickOnTheSoleSelectionTellsNobody)
{
    PanelScene scene;
    scene.click(2);
    ASSERT_EQ(scene.delegate.told, std::vector<Layer*> { &scene.layer(2) });
    scene.click(2);
    EXPECT_EQ(scene.delegate.told.size(), 1u);
    EXPECT_TRUE(scene.layer(2).isSelected());
}

// The first Ctrl-click leaves one layer selected, and that layer is told. The second makes it two,
// which the delegate hears as null, because it handles one layer or none.
TEST(LayersPanel, CtrlClicksToldTheOneLayerThenNone)
{
    PanelScene scene;
    {
        CtrlHeld ctrl(scene);
        scene.click(2);
        scene.click(3);
    }
    EXPECT_EQ(scene.delegate.told, (std::vector<Layer*> { &scene.layer(2), nullptr }));
    EXPECT_TRUE(scene.layer(2).isSelected());
    EXPECT_TRUE(scene.layer(3).isSelected());
}

// The remove button follows plain clicks, so it can be enabled while the background is part of the
// selection. Removal itself has to leave the background out, which the last step checks.
TEST(LayersPanel, CtrlClicksKeepTheRemoveButtonAndRemovalSparesTheBackground)
{
    PanelScene scene;
    scene.click(1);
    EXPECT_FALSE(scene.panel.getRemoveButton()->isEnabled());
    {
        CtrlHeld ctrl(scene);
        scene.click(2);
    }
    EXPECT_FALSE(scene.panel.getRemoveButton()->isEnabled()) << "a Ctrl-click leaves the button as it was";

    scene.click(2);
    EXPECT_TRUE(scene.panel.getRemoveButton()->isEnabled());
    {
        CtrlHeld ctrl(scene);
        // The selection is now the background and "A", with the button still enabled by the plain
        // click on "A".
        scene.click(1);
    }
    ASSERT_TRUE(scene.panel.getRemoveButton()->isEnabled());
    ASSERT_TRUE(scene.layer(1).isSelected() && scene.layer(2).isSelected());
    scene.panel.controlChanged(scene.panel.getRemoveButton());
    EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "B" }));
}

// Selecting nothing or every row changes the selection, not the remove button:
// it stays as the last plain click set it.
TEST(LayersPanel, SelectingNothingOrEverythingKeepsTheRemoveButton)
{
    struct Case
    {
        const char* name;
        std::function<void(LayerController&)> select;
    };
    const Case cases[] = {
        { "nothing", [](LayerController& panel) { panel.selectItem(nullptr, false, false); } },
        { "everything", [](LayerController& panel) { panel.selectAllItems(); } },
    };
    for (const Case& c : cases)
        for (const int clicked : { 1, 2 })
        {
            SCOPED_TRACE(testing::Message() << c.name << " after a click on row " << clicked);
            PanelScene scene;
            // Row 1 is the background and leaves the button disabled; row 2 leaves it enabled.
            // Both states have to survive the change of selection.
            scene.click(clicked);
            const bool enabled = scene.panel.getRemoveButton()->isEnabled();
            ASSERT_EQ(enabled, clicked != 1) << "the background row alone disables it";
            c.select(scene.panel);
            EXPECT_EQ(scene.panel.getRemoveButton()->isEnabled(), enabled);
        }
}

// Five rows need 210 pixels, but the panel is only 110 high. The background row starts at 4 * 42 =
// 168, with its centre at 168 + 20 = 188, so selecting it has to move the view down until 188 is
// inside.
TEST(LayersPanel, SelectedRowOutOfViewIsScrolledTo)
{
    PanelScene scene(4, 110);
    SxScroller& scroller = *scene.panel.getScroller();
    ASSERT_EQ(scroller.getViewPositionY(), 0);
    EXPECT_EQ(scene.panel.getRowContainer()->getHeight(), 5 * 42);

    scene.panel.selectItemForLayer(&scene.layer(1), false);
    const LayerItem& row = scene.rowOf(1);
    const int centre = row.getY() + row.getHeight() / 2;
    EXPECT_GT(scroller.getViewPositionY(), 0);
    EXPECT_TRUE(scroller.getViewArea().contains(0, centre));
}

// Toggling the top layer leaves nothing above it to render, so the delegate is asked to skip the
// busy display once. Toggling "A" has "B" above it and gets no such call. Both cases cost one undo
// step and one render request.
TEST(LayersPanel, VisibilityToggleRendersQuietlyOnlyWithoutARenderingLayerAbove)
{
    struct Case
    {
        int stackIndex;
        bool quiet;
    };
    for (const Case& c : { Case { 3, true }, Case { 2, false } })
    {
        PanelScene scene;
        // Flags left from building the stack would look like pending renders, so they are cleared
        // before the toggle.
        for (Layer* layer : scene.stack.getLayers())
            layer->setNeedsRender(false);
        juce::Button& toggle = *scene.rowOf(c.stackIndex).getVisibilityToggle();
        scene.mouse.click(toggle, { 10, 10 });

        EXPECT_FALSE(scene.layer(c.stackIndex).isVisible()) << c.stackIndex;
        EXPECT_EQ(scene.delegate.quietRenders, c.quiet ? 1 : 0) << c.stackIndex;
        EXPECT_EQ(scene.application.undoSteps, 1) << c.stackIndex;
        EXPECT_EQ(scene.renders.count, 1) << c.stackIndex;
        EXPECT_TRUE(scene.delegate.told.empty()) << "the toggle selects nothing";
    }
}

// A click on the pill of an unselected row only selects it; the next one opens the editor. That
// way a user who is picking a layer does not start renaming it by accident.
TEST(LayersPanel, NamePillSelectsFirstThenEditsAndRenamingRecordsNoUndo)
{
    PanelScene scene;
    LayerCenterItem& pill = *scene.rowOf(2).getCenterItem();
    SxLabel& label = *pill.getLabel();
    scene.mouse.click(pill, { 50, 10 });
    EXPECT_TRUE(scene.layer(2).isSelected());
    EXPECT_FALSE(label.isBeingEdited());

    scene.mouse.click(pill, { 50, 10 });
    ASSERT_TRUE(label.isBeingEdited());
    label.getCurrentTextEditor()->setText("Sky", false);
    // False keeps the typed text; true would throw it away.
    label.hideEditor(false);
    EXPECT_EQ(scene.layer(2).getName(), "Sky");
    EXPECT_EQ(scene.application.undoSteps, 0);

    // With its own name cleared the layer shows its display name again, "A" and not "Sky".
    scene.layer(2).setLayerName({});
    scene.panel.update();
    EXPECT_EQ(scene.rowOf(2).getCenterItem()->getLabel()->getText(), "A");
}

// A row body adds to the selection under Ctrl, but the pill does not: the earlier choice is
// dropped and its own row is selected alone.
TEST(LayersPanel, PillClickWithCtrlNeverExtendsTheSelection)
{
    PanelScene scene;
    scene.click(3);
    {
        CtrlHeld ctrl(scene);
        scene.mouse.click(*scene.rowOf(2).getCenterItem(), { 50, 10 });
    }
    EXPECT_TRUE(scene.layer(2).isSelected());
    EXPECT_FALSE(scene.layer(3).isSelected());
}

// With "A" chosen at index 2, the new layer takes index 3 and pushes "B" up to 4. It becomes the
// selected layer and costs one undo step.
TEST(LayersPanel, AddedStyleLandsAboveTheSelectedMiddleRowAndFadesIn)
{
    PanelScene scene;
    scene.click(2);
    scene.panel.controlChanged(scene.panel.getAddButton());
    ASSERT_NE(scene.panel.getPopover(), nullptr);
    scene.panel.itemSelected(scene.panel.getPopover(), 0);

    EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "A", "Added", "B" }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    // The new row is second from the top, so it comes to rest at y = 42. Its alpha is read
    // straight after the insertion, while the fade is still running.
    LayerItem& added = scene.rowOf(3);
    EXPECT_TRUE(added.getLayer().isSelected());
    EXPECT_EQ(scene.application.undoSteps, 1);
    EXPECT_LT(added.getAlpha(), 1.0f);
    EXPECT_TRUE(pumpUntil([&] { return added.getAlpha() == 1.0f && added.getY() == 42; }));
}

// Four effects and the background make five rows, so one addition reaches the maximum of six. From
// there the add button and the duplicate entry are off, while the other two entries still work.
// Removing one row enables adding again.
TEST(LayersPanel, AtSixRowsAddIsDisabledAndDuplicateGreyed)
{
    PanelScene scene(4);
    scene.click(5);
    scene.panel.controlChanged(scene.panel.getAddButton());
    scene.panel.itemSelected(scene.panel.getPopover(), 0);
    ASSERT_EQ(scene.panel.getRows().size(), 6u);
    EXPECT_FALSE(scene.panel.getAddButton()->isEnabled());

    scene.panel.controlChanged(scene.panel.getDuplicateButton());
    ASSERT_NE(scene.panel.getPopover(), nullptr);
    const auto& items = scene.panel.getPopover()->getItems();
    EXPECT_FALSE(items[0].button->isEnabled());
    EXPECT_TRUE(items[1].button->isEnabled());
    EXPECT_TRUE(items[2].button->isEnabled());

    scene.panel.controlChanged(scene.panel.getRemoveButton());
    EXPECT_TRUE(scene.panel.getAddButton()->isEnabled());
}

TEST(LayersPanel, TheAddButtonFollowsEveryRebuildOfTheStackAndAddingRefusesPastTheMaximum)
{
    PanelScene scene(4);
    ASSERT_EQ(scene.panel.getRows().size(), 5u);
    ASSERT_TRUE(scene.panel.getAddButton()->isEnabled());

    // An undo, a preset or a new photo rebuilds the stack, then the rows.
    scene.stack.appendLayer(std::make_unique<EffectLayer>("F"));
    scene.panel.update();
    ASSERT_EQ(scene.panel.getRows().size(), 6u);
    EXPECT_FALSE(scene.panel.getAddButton()->isEnabled()) << "six rows, as after an undo back to them";
    EXPECT_EQ(scene.panel.addLayer(std::make_unique<EffectLayer>("G"), -1), nullptr);
    // Seven layers are the photo plus six rows. The limit counts rows, and it holds for direct
    // calls to addLayer as well as for the button.
    EXPECT_EQ(scene.stack.getNumLayers(), 7) << "nothing is added past the maximum";

    // Layers are taken from the top until the photo, the background and "A" are left, which makes
    // two rows.
    while (scene.stack.getNumLayers() > 3)
        scene.stack.deleteLayer(scene.stack.getLayer(scene.stack.getNumLayers() - 1));
    scene.panel.update();
    EXPECT_TRUE(scene.panel.getAddButton()->isEnabled()) << "two rows, as after a reset";
}

// The copy of "A" lands at index 3, between "A" and "B", and is the only layer selected
// afterwards. Keyboard focus is handed to the canvas once.
TEST(LayersPanel, DuplicatePutsTheSelectedCopyDirectlyAboveWithOneUndoStep)
{
    PanelScene scene;
    scene.click(2);
    scene.chooseFromDuplicatePopover(0);

    EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "A", "A copy", "B" }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_EQ(scene.stack.getSelectedLayers(), std::vector<Layer*> { &scene.layer(3) });
    EXPECT_EQ(scene.application.undoSteps, 1);
    EXPECT_EQ(scene.delegate.canvasFocus, 1);
}

TEST(LayersPanel, DuplicateOfBackgroundOrNothingDoesNothing)
{
    // 0 means that no row is clicked, and 1 clicks the background. In both cases the stack keeps
    // its four layers and no undo step is recorded.
    for (int selected : { 0, 1 })
    {
        PanelScene scene;
        if (selected != 0)
            scene.click(selected);
        scene.chooseFromDuplicatePopover(0);
        EXPECT_EQ(scene.stack.getNumLayers(), 4) << selected;
        EXPECT_EQ(scene.application.undoSteps, 0) << selected;
    }
}

// Removing one row chooses the one beneath it: without "B" that is "A", without "A" the
// background. After a multiple selection the top remaining row is chosen. In the case { 1, 3 } the
// background is spared, so only "B" goes and "A" is on top. Each removal is one undo step, however
// many rows it takes.
TEST(LayersPanel, RemovalSelectsTheRowBelowOrTheTopRowAfterSeveral)
{
    struct Case
    {
        std::vector<int> selected; // stack indexes, Ctrl-clicked
        std::vector<juce::String> left;
        juce::String chosen;
    };
    const Case cases[] = {
        { { 2 }, { "Background Layer", "B" }, "Background Layer" },
        { { 3 }, { "Background Layer", "A" }, "A" },
        { { 1, 3 }, { "Background Layer", "A" }, "A" },
        { { 2, 3 }, { "Background Layer" }, "Background Layer" },
    };
    for (const Case& c : cases)
    {
        PanelScene scene;
        {
            CtrlHeld ctrl(scene);
            for (int index : c.selected)
                scene.click(index);
        }
        scene.panel.controlChanged(scene.panel.getRemoveButton());
        EXPECT_EQ(scene.stackNames(), c.left);
        EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
        ASSERT_EQ(scene.stack.getSelectedLayers().size(), 1u);
        EXPECT_EQ(scene.stack.getSelectedLayers().front()->getName(), c.chosen);
        EXPECT_EQ(scene.application.undoSteps, 1);
    }
}

// The delegate hears null three times, once for each row, although nothing is told about the
// layers themselves. The remove button is enabled because of the plain click on "A" at the start,
// not because of selecting all.
TEST(LayersPanel, SelectAllMarksEveryRowAndTellsTheDelegateNoneOncePerRow)
{
    PanelScene scene;
    scene.click(2);
    scene.delegate.told.clear();

    scene.panel.selectAllItems();

    EXPECT_EQ(scene.stack.getSelectedLayers(), scene.stackAbovePhoto());
    EXPECT_EQ(scene.delegate.told, std::vector<Layer*>(3, nullptr));
    const juce::Image picture = snapshotOf(scene.panel);
    for (int index = 1; index <= 3; ++index)
        EXPECT_TRUE(pixelNear(picture, 60, 30 + scene.rowOf(index).getY() + 36, selectedRow, 3)) << index;
    EXPECT_TRUE(scene.panel.getRemoveButton()->isEnabled());
}

// Row indexes count from the bottom and start with the background at 0, so index 1 is "A" and
// index 2 is "B". Indexes outside the rows, the photo and null are ignored without an undo step;
// the size of the expected list tells the two outcomes apart.
TEST(LayersPanel, RemovingByIndexOrByLayerRemovesThatRowAloneOrNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(PanelScene&)> remove;
        std::vector<juce::String> left;
    };
    const Case cases[] = {
        { "index 1 (A)", [](PanelScene& s) { s.panel.removeItemAt(1); }, { "Background Layer", "B" } },
        { "index 2 (B, the top row)", [](PanelScene& s) { s.panel.removeItemAt(2); }, { "Background Layer", "A" } },
        { "index 3, past the rows", [](PanelScene& s) { s.panel.removeItemAt(3); }, { "Background Layer", "A", "B" } },
        { "index -1", [](PanelScene& s) { s.panel.removeItemAt(-1); }, { "Background Layer", "A", "B" } },
        { "layer B", [](PanelScene& s) { s.panel.removeItemForLayer(&s.layer(3)); }, { "Background Layer", "A" } },
        { "the photo layer, which no row shows",
          [](PanelScene& s) { s.panel.removeItemForLayer(&s.layer(0)); }, { "Background Layer", "A", "B" } },
        { "no layer", [](PanelScene& s) { s.panel.removeItemForLayer(nullptr); }, { "Background Layer", "A", "B" } },
    };
    for (const Case& c : cases)
    {
        PanelScene scene;
        c.remove(scene);
        EXPECT_EQ(scene.stackNames(), c.left) << c.name;
        EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto()) << c.name;
        EXPECT_EQ(scene.application.undoSteps, c.left.size() == 3 ? 0 : 1) << c.name;
    }
}

// Five rows leave room for one more, so of the three selected layers only the lowest, "A", is
// copied. The copy goes to the top of the stack here, not directly above its source as with a
// single selection.
TEST(LayersPanel, ThreeSelectedWithRoomForOneMakeOneCopy)
{
    PanelScene scene(4);
    {
        CtrlHeld ctrl(scene);
        for (int index : { 2, 3, 4 })
            scene.click(index);
    }
    scene.chooseFromDuplicatePopover(0);
    EXPECT_EQ(scene.panel.getRows().size(), 6u);
    EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "A", "B", "C", "D", "A copy" }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_FALSE(scene.panel.getAddButton()->isEnabled());
    EXPECT_EQ(scene.application.undoSteps, 1);
}

// Choosing the entry only opens a question; the delegate hears of the reset after OK and not after
// Cancel.
TEST(LayersPanel, ResetAsksFirstAndOnlyOkResets)
{
    for (bool ok : { true, false })
    {
        PanelScene scene;
        scene.chooseFromDuplicatePopover(1);
        SxOkCancelAlert* alert = nullptr;
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                juce::Array<juce::Component*> all;
                sx::collectDescendants(scene.host.mainComponent, all);
                for (juce::Component* component : all)
                    if (auto* found = dynamic_cast<SxOkCancelAlert*>(component))
                        alert = found;
                return alert != nullptr;
            }));
        juce::Component::SafePointer<SxOkCancelAlert> question(alert);
        // The question slides in, so a click is sent only once it rests at y = -25. Before that
        // the buttons are still moving away from under the pointer.
        ASSERT_TRUE(pumpUntil([&] { return !question->isSliding() && question->getY() == -25; }));
        scene.mouse.click(ok ? *question->getOkButton() : *question->getCancelButton(), { 40, 15 });
        ASSERT_TRUE(pumpUntil([&] { return question == nullptr; }));
        EXPECT_EQ(scene.delegate.resets, ok ? 1 : 0);
        // The delegate here only counts resets, so the stack itself keeps its layers after either
        // answer.
        EXPECT_EQ(scene.stack.getNumLayers(), 4);
    }
}

// The row is clicked while the photo is still there, so the remove button has something it could
// remove. After that the missing photo alone must stop the popovers, the removal and the drag.
TEST(LayersPanel, WithoutAPhotoButtonsAndRowsDoNothing)
{
    PanelScene scene;
    scene.click(2);
    scene.application.hasPhoto = false;
    scene.panel.controlChanged(scene.panel.getAddButton());
    EXPECT_EQ(scene.panel.getPopover(), nullptr);
    scene.panel.controlChanged(scene.panel.getDuplicateButton());
    EXPECT_EQ(scene.panel.getPopover(), nullptr);
    scene.panel.controlChanged(scene.panel.getRemoveButton());
    EXPECT_EQ(scene.stack.getNumLayers(), 4);

    scene.mouse.press(scene.panel, scene.bodyOf(3));
    // Firing the timer by hand would normally arm the drag, so this shows that the gesture is
    // refused even then.
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, scene.bodyOf(3, 60));
    scene.mouse.release(scene.panel, scene.bodyOf(3, 60));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_EQ(&scene.rowOf(3), scene.panel.getRows().back());
}

// The timer that arms a drag never fires here, so moving the pointer counts as scrolling. The row
// at index 4 is second from the top: its point is at 30 + 42 + 20 = 92, which is still inside the
// 110 high panel. A scroll must not end as a click, so the delegate hears nothing.
TEST(LayersPanel, QuickMoveScrollsAndSelectsNothing)
{
    PanelScene scene(4, 110);
    const juce::Point<int> start = scene.bodyOf(4);
    scene.mouse.press(scene.panel, start);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 9));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 9));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_TRUE(scene.delegate.told.empty());
    EXPECT_FALSE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));
    for (LayerItem* row : scene.panel.getRows())
        EXPECT_FALSE(row->isMovedFlag);
}

// Pressing, arming and then moving 45 pixels takes "B" just past one row distance of 42, so it
// changes places with "A". The stack follows at once, while the rendering waits for the reorder
// timer that the release starts.
TEST(LayersPanel, ArmedDragSwapsRowsAndStackFollows)
{
    PanelScene scene;
    Layer* a = &scene.layer(2);
    Layer* b = &scene.layer(3);
    const juce::Point<int> start = scene.bodyOf(3);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 45));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 45));

    EXPECT_EQ(scene.stackAbovePhoto(), (std::vector<Layer*> { &scene.layer(1), b, a }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    EXPECT_TRUE(scene.delegate.told.empty()) << "a moved row does not select";
    EXPECT_TRUE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));
    // The displaced row slides to its new place, so its position has to be polled.
    EXPECT_TRUE(pumpUntil([&] { return scene.panel.findItem(a)->getY() == 0; }));
}

// No timer is fired in this test. The press is 3 pixels above the point (120, 6) of the row
// container, and the first movement onto that point arms the drag, so the next 45 pixels already
// move the row.
TEST(LayersPanel, FirstDragInsideThePickUpZoneArmsAtOnce)
{
    PanelScene scene;
    Layer* a = &scene.layer(2);
    Layer* b = &scene.layer(3);
    const juce::Point<int> zone = scene.panel.getLocalPoint(scene.panel.getRowContainer(), juce::Point<int>(120, 6));
    scene.mouse.press(scene.panel, zone + juce::Point<int>(0, -3));
    scene.mouse.dragTo(scene.panel, zone);
    scene.mouse.dragTo(scene.panel, zone + juce::Point<int>(0, 45));
    scene.mouse.release(scene.panel, zone + juce::Point<int>(0, 45));
    EXPECT_EQ(scene.stackAbovePhoto(), (std::vector<Layer*> { &scene.layer(1), b, a }));
}

// "A" and "C" are selected with "B" between them. Dragging "C" down by 43 pulls "A" directly
// beneath it, 42 pixels lower, and the pair moves as a unit. "B" ends up above both, and the block
// keeps its inner order, with "C" over "A".
TEST(LayersPanel, SelectedRowsMoveAsOneBlock)
{
    PanelScene scene(3); // rows bottom to top: background, A, B, C
    Layer* background = &scene.layer(1);
    Layer* a = &scene.layer(2);
    Layer* b = &scene.layer(3);
    Layer* c = &scene.layer(4);
    {
        CtrlHeld ctrl(scene);
        scene.click(2);
        scene.click(4);
    }
    const juce::Point<int> start = scene.bodyOf(4);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 43));
    EXPECT_EQ(scene.panel.findItem(a)->getY(), scene.panel.findItem(c)->getY() + 42) << "glued under the dragged row";
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 43));

    EXPECT_EQ(scene.stackAbovePhoto(), (std::vector<Layer*> { background, a, c, b }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
}

// "A" starts at y = 42 and is dragged to 92, past the background at 84, so for a while it really
// is the lowest row. The release restores the rule that the background stays at the bottom.
TEST(LayersPanel, EffectDroppedUnderTheBackgroundGoesBackAboveIt)
{
    PanelScene scene;
    Layer* background = &scene.layer(1);
    Layer* a = &scene.layer(2);
    Layer* b = &scene.layer(3);
    const juce::Point<int> start = scene.bodyOf(2);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 50));
    EXPECT_EQ(scene.stack.getLayer(1), a) << "the stack follows the rows while dragging";
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 50));

    EXPECT_EQ(scene.stackAbovePhoto(), (std::vector<Layer*> { background, a, b }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
    ASSERT_TRUE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));

    // The flags are cleared so that only those set by the timer remain. Rendering has to start
    // again at the lowest layer that moved: "A" and "B" are marked, and the background beneath
    // them is not.
    for (Layer* layer : scene.stack.getLayers())
        layer->setNeedsRender(false);
    scene.panel.timerCallback(LayerController::reorderDoneTimer);
    EXPECT_FALSE(background->needsRender());
    EXPECT_TRUE(a->needsRender());
    EXPECT_TRUE(b->needsRender());
    EXPECT_EQ(scene.application.undoSteps, 1);
}

// The row moves 12 pixels away and comes back to within 2 of its start. The order is unchanged, so
// starting the timer would only cost a needless render and undo step.
TEST(LayersPanel, DropOnItsOwnSlotStartsNoRender)
{
    PanelScene scene;
    const std::vector<Layer*> before = scene.stackAbovePhoto();
    const juce::Point<int> start = scene.bodyOf(3);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 12));
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 2));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 2));
    EXPECT_EQ(scene.stackAbovePhoto(), before);
    EXPECT_FALSE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));
}

// The row is moved up by 60, more than one row distance, with the drag armed. An ordinary row
// would have changed places by then.
TEST(LayersPanel, BackgroundRowCannotBeDragged)
{
    PanelScene scene;
    const std::vector<Layer*> before = scene.stackAbovePhoto();
    const juce::Point<int> start = scene.bodyOf(1);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, -60));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, -60));
    EXPECT_EQ(scene.stackAbovePhoto(), before);
    EXPECT_EQ(scene.rowLayers(), before);
}

// An update in the middle of a drag rebuilds the rows, so the row being dragged may no longer
// exist. The rest of the gesture must neither touch it nor reorder anything, and no render may
// follow from the release.
TEST(LayersPanel, UpdateDuringAGestureForgetsTheDraggedRow)
{
    PanelScene scene;
    const juce::Point<int> start = scene.bodyOf(3);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 20));
    scene.panel.update();
    // Taken after the update and not before the press, so the test does not depend on whether the
    // first 20 pixels had already changed the order.
    const std::vector<Layer*> afterUpdate = scene.stackAbovePhoto();
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 50));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 50));
    EXPECT_EQ(scene.stackAbovePhoto(), afterUpdate);
    EXPECT_EQ(scene.rowLayers(), afterUpdate);
    EXPECT_FALSE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));
}

TEST(LayersPanel, SelectionListenersHearEveryChoiceInTheOrderTheyWereAdded)
{
    // Stores its id with each layer in a list that both listeners share, so the list also shows
    // who was called first.
    struct Listener : public LayerSelectionListener
    {
        Listener(std::vector<std::pair<int, Layer*>>& heard, int id) : heard(heard), id(id) {}
        void layerChosen(Layer* layer) override { heard.emplace_back(id, layer); }
        std::vector<std::pair<int, Layer*>>& heard;
        const int id;
    };
    using Heard = std::vector<std::pair<int, Layer*>>;
    PanelScene scene;
    Heard heard;
    Listener first(heard, 1);
    Listener second(heard, 2);
    scene.panel.addSelectionListener(&first);
    scene.panel.addSelectionListener(&second);
    scene.panel.addSelectionListener(&first); // added again: moves to the end

    scene.click(2);
    EXPECT_EQ(heard, (Heard { { 2, &scene.layer(2) }, { 1, &scene.layer(2) } })) << "plain click";
    heard.clear();
    scene.click(2);
    EXPECT_TRUE(heard.empty()) << "the sole selection clicked again changes nothing";
    {
        CtrlHeld ctrl(scene);
        scene.click(3);
    }
    // Listeners hear the layer that was clicked, even though two are now selected and the delegate
    // is told null in that situation.
    EXPECT_EQ(heard, (Heard { { 2, &scene.layer(3) }, { 1, &scene.layer(3) } })) << "Ctrl-click";
    heard.clear();
    scene.panel.selectItem(nullptr, false, false);
    EXPECT_TRUE(heard.empty()) << "selecting nothing tells no listener";

    scene.panel.removeSelectionListener(&second);
    scene.panel.removeSelectionListener(&second); // not in the list: nothing
    scene.panel.selectAllItems();
    // Listeners hear a single call for the whole operation, where the delegate is told once for
    // every row.
    EXPECT_EQ(heard, (Heard { { 1, &scene.layer(1) } })) << "select all: the bottom row's layer";
    heard.clear();

    scene.click(2);
    heard.clear();
    LayerItem* added = scene.panel.addLayer(std::make_unique<EffectLayer>("Added"), -1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(heard, (Heard { { 1, &added->getLayer() }, { 1, &added->getLayer() } }))
        << "the new row is selected, then the addition is told";
    heard.clear();

    // The added layer is at index 3, directly above "A", so "A" is the row that will be chosen
    // when it is removed.
    Layer* below = &scene.layer(2);
    scene.panel.controlChanged(scene.panel.getRemoveButton());
    EXPECT_EQ(heard, (Heard { { 1, below }, { 1, nullptr } })) << "the row below is chosen, then the removal is told";
    heard.clear();

    {
        // "A" is still selected from the removal before, and this adds "B", which has moved back
        // down to index 3.
        CtrlHeld ctrl(scene);
        scene.click(3);
    }
    heard.clear();
    scene.panel.controlChanged(scene.panel.getRemoveButton());
    ASSERT_EQ(scene.stackNames(), std::vector<juce::String> { "Background Layer" });
    EXPECT_EQ(heard, (Heard { { 1, &scene.layer(1) }, { 1, nullptr } })) << "several rows removed";
}

// A row with two sub-rows is 41 + 2 * 26 = 93 high, so the row beneath it starts 94 further down,
// at 136. The container of the sub-rows begins at y = 40 inside the row and has no height when
// there are none.
TEST(LayersPanel, SubRowsStand26PixelsApartUnderTheirLayersRowAndFadeIn)
{
    PanelScene scene;
    LayerItem& plain = scene.rowOf(3);
    EXPECT_EQ(plain.getHeight(), 41);
    EXPECT_EQ(plain.getSubItemContainer()->getBounds(), juce::Rectangle<int>(0, 40, plain.getWidth(), 0));
    EXPECT_FALSE(plain.isTimerRunning(LayerItem::fadeInTimer));

    const std::vector<Layer*> subLayers = scene.giveSubLayers(2, 2);
    LayerItem& row = scene.rowOf(2);
    EXPECT_EQ(row.getHeight(), 41 + 2 * 26);
    EXPECT_EQ(row.getNumSubLayers(), 2);
    EXPECT_EQ(row.getY(), 42);
    EXPECT_EQ(scene.rowOf(1).getY(), 42 + 94) << "the row below makes room";
    EXPECT_EQ(row.getSubItemContainer()->getBounds(), juce::Rectangle<int>(0, 40, row.getWidth(), 52));
    EXPECT_EQ(scene.subRowLayers(2), subLayers);
    EXPECT_EQ(scene.subRowOf(2, 0).getName(), "SubLayer0");
    EXPECT_EQ(scene.subRowOf(2, 1).getName(), "SubLayer1");
    ASSERT_TRUE(scene.subRowsSettle(2));
    EXPECT_EQ(scene.subRowOf(2, 1).getBounds(), juce::Rectangle<int>(0, 1, row.getWidth(), 26));

    const juce::Image picture = snapshotOf(scene.panel);
    for (int k = 0; k < 2; ++k)
    {
        const juce::Point<int> body = scene.bodyOfSubRow(2, k);
        EXPECT_TRUE(pixelNear(picture, body.x, body.y, inactiveSubRow, 3)) << k;
    }
    const juce::Point<int> layerBody = scene.bodyOf(2);
    EXPECT_TRUE(pixelNear(picture, layerBody.x, layerBody.y, inactiveRow, 3));

    // A sub-row that is not fully shown fades in after the sub-rows were laid out.
    SubLayerItem& faded = scene.subRowOf(2, 0);
    // The sub-row is made transparent by hand, since laying out starts the fade timer only when
    // one of them is not fully visible.
    faded.setAlpha(0.0f);
    row.layoutSubLayerItems();
    EXPECT_TRUE(row.isTimerRunning(LayerItem::fadeInTimer));
    EXPECT_TRUE(pumpUntil([&] { return faded.getAlpha() == 1.0f && faded.isVisible(); }));
}

// Row 3 is selected first, so the click has to clear a selection on another row as well as set its
// own. A selected sub-layer counts as the current item and enables the remove button like an
// ordinary effect.
TEST(LayersPanel, ClickingASubRowChoosesItsSubLayerAlone)
{
    PanelScene scene;
    const std::vector<Layer*> subLayers = scene.giveSubLayers(2, 2);
    ASSERT_TRUE(scene.subRowsSettle(2));
    scene.click(3);
    scene.delegate.told.clear();

    SubLayerItem& top = scene.subRowOf(2, 1);
    scene.mouse.click(scene.panel, scene.bodyOfSubRow(2, 1));
    EXPECT_TRUE(subLayers[1]->isSelected());
    EXPECT_FALSE(scene.layer(3).isSelected());
    EXPECT_EQ(scene.delegate.told, std::vector<Layer*> { subLayers[1] });
    EXPECT_EQ(scene.panel.getCurrentItem(), &top);
    EXPECT_TRUE(scene.rowOf(2).hasSelectedSubLayer());
    EXPECT_TRUE(scene.panel.getRemoveButton()->isEnabled());
    const juce::Image picture = snapshotOf(scene.panel);
    const juce::Point<int> chosen = scene.bodyOfSubRow(2, 1);
    const juce::Point<int> other = scene.bodyOfSubRow(2, 0);
    EXPECT_TRUE(pixelNear(picture, chosen.x, chosen.y, selectedSubRow, 3));
    EXPECT_TRUE(pixelNear(picture, other.x, other.y, inactiveSubRow, 3));

    scene.mouse.click(scene.panel, scene.bodyOfSubRow(2, 1));
    // The first click goes to the body and this one to the pill. Both find the sub-layer already
    // selected alone, so neither is told.
    scene.mouse.click(*top.getCenterItem(), { 50, 10 });
    EXPECT_EQ(scene.delegate.told.size(), 1u) << "the sole selection clicked again changes nothing";

    scene.mouse.click(*scene.subRowOf(2, 0).getCenterItem(), { 50, 10 });
    EXPECT_EQ(scene.delegate.told, (std::vector<Layer*> { subLayers[1], subLayers[0] }));
    EXPECT_FALSE(subLayers[1]->isSelected());
}

// The down picture shows what a click would lead to: it equals the normal picture of the same case
// with the sub-layer's visibility reversed. For example, a visible sub-layer under a hidden parent
// is dim and goes to hide, and the hidden one goes back to dim.
TEST(LayersPanel, SubRowToggleFollowsTheParentsVisibilityAndRefreshesTheSubLayerAlone)
{
    struct Case
    {
        bool parentVisible;
        bool subVisible;
        const char* normal;
        const char* down;
        juce::Colour dot; // the middle of the toggle as painted
    };
    const juce::Colour hiddenDot(150, 150, 150);
    const Case cases[] = {
        { true, true, "layer_show", "layer_hide", selectedRow },
        { true, false, "layer_hide", "layer_show", hiddenDot },
        { false, true, "layer_dim", "layer_hide", juce::Colour(120, 120, 120) },
        { false, false, "layer_hide", "layer_dim", hiddenDot },
    };
    for (const Case& c : cases)
    {
        PanelScene scene;
        Layer& subLayer = *scene.giveSubLayers(2, 1).front();
        scene.layer(2).setVisible(c.parentVisible);
        subLayer.setVisible(c.subVisible);
        // Visibility is set directly on the layers, so the rows have to be rebuilt before their
        // toggles show it.
        scene.panel.update();
        ASSERT_TRUE(scene.subRowsSettle(2));
        auto& toggle = dynamic_cast<juce::ImageButton&>(*scene.subRowOf(2, 0).getVisibilityToggle());
        // Failures are labelled with two digits, parent first: "10" is a visible parent with a
        // hidden sub-layer.
        const juce::String which = juce::String((int)c.parentVisible) + juce::String((int)c.subVisible);
        EXPECT_TRUE(toggle.getNormalImage() == SxKitImages::get().getUIImage(c.normal)) << which;
        EXPECT_TRUE(toggle.getDownImage() == SxKitImages::get().getUIImage(c.down)) << which;
        const juce::Point<int> middle = scene.panel.getLocalPoint(&toggle, juce::Point<int>(10, 10));
        EXPECT_TRUE(pixelNear(snapshotOf(scene.panel), middle.x, middle.y, c.dot, 8)) << which;
    }

    PanelScene scene;
    Layer& subLayer = *scene.giveSubLayers(2, 1).front();
    ASSERT_TRUE(scene.subRowsSettle(2));
    juce::Button& toggle = *scene.subRowOf(2, 0).getVisibilityToggle();
    scene.mouse.click(toggle, { 10, 10 });
    EXPECT_FALSE(subLayer.isVisible());
    EXPECT_TRUE(scene.layer(2).isVisible());
    EXPECT_EQ(scene.subLog.refreshed, 1);
    EXPECT_EQ(scene.renders.count, 1) << "the parent layer renders again";
    // Unlike the toggle of a whole layer, which records one step, this one records none.
    EXPECT_EQ(scene.application.undoSteps, 0);
    EXPECT_TRUE(dynamic_cast<juce::ImageButton&>(toggle).getNormalImage() ==
                SxKitImages::get().getUIImage("layer_hide"));
    EXPECT_TRUE(scene.delegate.told.empty()) << "the toggle selects nothing";
}

// The top sub-row moves 30 pixels down, more than its height of 26, and so changes places with the
// middle one. Only the list inside "A" changes; the main stack keeps its order.
TEST(LayersPanel, DraggingASubRowReordersItsLayersSubLayersAndRendersFromThatLayer)
{
    PanelScene scene;
    const std::vector<Layer*> s = scene.giveSubLayers(2, 3);
    const std::vector<Layer*> stack = scene.stackAbovePhoto();
    ASSERT_TRUE(scene.subRowsSettle(2));

    const juce::Point<int> start = scene.bodyOfSubRow(2, 2);
    scene.mouse.press(scene.panel, start);
    scene.panel.timerCallback(LayerController::armDragTimer);
    scene.mouse.dragTo(scene.panel, start + juce::Point<int>(0, 30));
    scene.mouse.release(scene.panel, start + juce::Point<int>(0, 30));

    EXPECT_EQ(scene.layer(2).getSubLayers(), (std::vector<Layer*> { s[0], s[2], s[1] }));
    EXPECT_EQ(scene.subRowLayers(2), scene.layer(2).getSubLayers());
    EXPECT_EQ(scene.stackAbovePhoto(), stack);
    EXPECT_TRUE(scene.delegate.told.empty()) << "a moved sub-row does not select";

    ASSERT_TRUE(scene.panel.isTimerRunning(LayerController::reorderDoneTimer));
    for (Layer* layer : scene.stack.getLayers())
        layer->setNeedsRender(false);
    scene.panel.timerCallback(LayerController::reorderDoneTimer);
    // Sub-layers belong to the rendering of their layer, so the work begins at "A" and goes on to
    // "B" above it, leaving the background alone.
    EXPECT_FALSE(scene.layer(1).needsRender());
    EXPECT_TRUE(scene.layer(2).needsRender());
    EXPECT_TRUE(scene.layer(3).needsRender());
    EXPECT_EQ(scene.application.undoSteps, 1);
    EXPECT_TRUE(scene.subRowsSettle(2));
}

// The target index is the place after the move. Moving 0 to 2 puts S0 on top and gives S1, S2, S0.
// An index past the end, such as 7, means the top, and moving to the same index changes nothing.
// The row list and the layer's own list must agree each time.
TEST(LayersPanel, AddingAndMovingSubRowsKeepTheRowsAndTheLayersListInOneOrder)
{
    struct Case
    {
        int from;
        int to;
        std::vector<int> order; // the sub-layers "S0", "S1", "S2" from the bottom up
    };
    const Case cases[] = {
        { 0, 2, { 1, 2, 0 } },
        { 2, 0, { 2, 0, 1 } },
        { 1, 7, { 0, 2, 1 } },
        { 1, 1, { 0, 1, 2 } },
    };
    for (const Case& c : cases)
    {
        PanelScene scene;
        const std::vector<Layer*> s = scene.giveSubLayers(2, 3);
        LayerItem& row = scene.rowOf(2);
        row.moveSubLayerItem(c.to, &scene.subRowOf(2, c.from));
        std::vector<Layer*> expected;
        for (int k : c.order)
            expected.push_back(s[(size_t)k]);
        EXPECT_EQ(scene.layer(2).getSubLayers(), expected) << c.from << " to " << c.to;
        EXPECT_EQ(scene.subRowLayers(2), expected) << c.from << " to " << c.to;
    }

    PanelScene scene;
    const std::vector<Layer*> s = scene.giveSubLayers(2, 2);
    LayerItem& row = scene.rowOf(2);
    auto bottom = std::make_unique<TestSubLayer>("Low", scene.subLog);
    Layer* low = bottom.get();
    // Index 0 is the bottom. Going through the row, and not the layer, also sets the parent and
    // makes the sub-row at the same place in its list.
    SubLayerItem* made = row.addSubLayer(std::move(bottom), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scene.layer(2).getSubLayers(), (std::vector<Layer*> { low, s[0], s[1] }));
    EXPECT_EQ(scene.subRowLayers(2), scene.layer(2).getSubLayers());
    EXPECT_EQ(made->parentItem, &row);
    EXPECT_EQ(low->getParentLayer(), &scene.layer(2));
    EXPECT_EQ(row.getHeight(), 41 + 3 * 26);
    EXPECT_TRUE(scene.subRowsSettle(2));
    // The taller row is 41 + 78 = 119 high, so the background row has to come to rest at 42 + 119
    // + 1 = 162.
    EXPECT_TRUE(pumpUntil([&] { return scene.rowOf(1).getY() == 42 + 41 + 3 * 26 + 1; })) << "the rows below slide";
}

// Entry 0 is a sub-layer type and is added. Entry 1 is an ordinary effect offered in the same
// list, and choosing it changes neither the layer nor the undo count.
TEST(LayersPanel, ChoosingFromTheSubLayerListAddsOnlyASubLayerTypeOnTopOfTheChosenRow)
{
    struct Case
    {
        int entry;
        bool added;
    };
    for (const Case& c : { Case { 0, true }, Case { 1, false } })
    {
        PanelScene scene;
        LayerRegistry::subLayers().addPrototype(std::make_unique<TestSubLayer>("Glow", scene.subLog));
        LayerRegistry::subLayers().addPrototype(std::make_unique<EffectLayer>("Plain"));
        const std::unique_ptr<int, void (*)(int*)> clearTypes(nullptr, [](int*) { LayerRegistry::subLayers().clear(); });
        scene.giveSubLayers(2, 1);
        scene.click(2);
        // The button has no parent and so cannot be clicked with the mouse; the panel is told
        // about it directly.
        ASSERT_EQ(scene.panel.getAddSubLayerButton()->getParentComponent(), nullptr) << "made, never placed";

        scene.panel.controlChanged(scene.panel.getAddSubLayerButton());
        SxCallOutBox* list = scene.panel.getSubLayerCallOut();
        ASSERT_NE(list, nullptr);
        auto* label = dynamic_cast<juce::Label*>(sx::findDescendantByName(*list, "gSubLayerEffectRegistryLabel0"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), "Glow");
        juce::Component* entry = sx::findDescendantByName(*list, "gSubLayerEffectRegistry" + juce::String(c.entry));
        ASSERT_NE(entry, nullptr);
        scene.mouse.click(*entry, { 75, 16 });
        // The list closes after a choice, whether or not the choice added something.
        EXPECT_EQ(scene.panel.getSubLayerCallOut(), nullptr) << c.entry;

        const std::vector<Layer*> subLayers = scene.layer(2).getSubLayers();
        ASSERT_EQ(subLayers.size(), c.added ? 2u : 1u) << c.entry;
        EXPECT_EQ(scene.application.undoSteps, c.added ? 1 : 0) << c.entry;
        // Only additions made through the panel are announced to the sub-layer. The one from
        // giveSubLayers went straight to the layer and is not in this count.
        EXPECT_EQ(scene.subLog.added, c.added ? 1 : 0) << c.entry;
        if (!c.added)
            continue;
        Layer* added = subLayers.back();
        EXPECT_EQ(added->getDisplayName(), "Glow");
        EXPECT_TRUE(added->isSelected());
        EXPECT_FALSE(scene.layer(2).isSelected());
        EXPECT_EQ(scene.delegate.told.back(), added);
        EXPECT_EQ(scene.subRowLayers(2), subLayers);
        // Two sub-rows make the row 93 high, so the one beneath it slides to 42 + 93 + 1 = 136.
        EXPECT_TRUE(pumpUntil([&] { return scene.rowOf(1).getY() == 42 + 41 + 2 * 26 + 1; }));
    }
}

// The sub-row beneath is chosen next if there is one, so removing S1 selects S0. Removing the
// lowest selects the one above it, and removing the last selects the layer "A". The main stack is
// not changed in any case.
TEST(LayersPanel, RemoveTakesTheChosenSubLayerAndChoosesItsNeighbourOrItsLayer)
{
    struct Case
    {
        int count;
        int chosen;
        juce::String after;
        std::vector<juce::String> left;
    };
    const Case cases[] = {
        { 2, 1, "S0", { "S0" } },
        { 2, 0, "S1", { "S1" } },
        { 1, 0, "A", {} },
    };
    for (const Case& c : cases)
    {
        PanelScene scene;
        scene.giveSubLayers(2, c.count);
        ASSERT_TRUE(scene.subRowsSettle(2));
        scene.mouse.click(scene.panel, scene.bodyOfSubRow(2, c.chosen));
        // Counting starts here, so the render expected below can only come from the removal.
        scene.renders.count = 0;

        scene.panel.controlChanged(scene.panel.getRemoveButton());
        EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "A", "B" })) << c.chosen;
        std::vector<juce::String> left;
        for (Layer* subLayer : scene.layer(2).getSubLayers())
            left.push_back(subLayer->getName());
        EXPECT_EQ(left, c.left) << c.count << "/" << c.chosen;
        ASSERT_NE(scene.stack.getSelectedLayer(), nullptr);
        EXPECT_EQ(scene.stack.getSelectedLayer()->getName(), c.after) << c.count << "/" << c.chosen;
        EXPECT_EQ(scene.application.undoSteps, 1);
        EXPECT_EQ(scene.renders.count, 1);
        EXPECT_EQ(scene.rowOf(2).getHeight(), 41 + 26 * (c.count - 1));
    }
}

// The chosen item is a sub-row of "A", so there is no selected main row to insert above. The
// position is taken from the layer that owns the sub-layer, which puts the new one between "A" and
// "B".
TEST(LayersPanel, AStyleAddedWhileASubLayerIsChosenGoesDirectlyAboveItsLayer)
{
    PanelScene scene;
    scene.giveSubLayers(2, 1);
    ASSERT_TRUE(scene.subRowsSettle(2));
    scene.mouse.click(scene.panel, scene.bodyOfSubRow(2, 0));
    LayerItem* added = scene.panel.addLayer(std::make_unique<EffectLayer>("Added"), -1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(scene.stackNames(), (std::vector<juce::String> { "Background Layer", "A", "Added", "B" }));
    EXPECT_EQ(scene.rowLayers(), scene.stackAbovePhoto());
}

