#include "CanvasTool.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "PresetFiles.h"
#include "PresetImageList.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "ProgramWindowFixture.h"
#include "SxComponentTree.h"
#include "SxNamingDialog.h"
#include "SxOkCancelAlert.h"
#include "SxPopoverComboBox.h"
#include "SxPropertySet.h"
#include "SxUndo.h"
#include "TestFiles.h"
#include "TestEvidence.h"
#include "TestImages.h"
#include "TestPhotos.h"
#include "TinyFileSizeLimit.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;

namespace
{
    class MainComponentLayersTest : public ProgramWindowFixture
    {
    protected:
        SxImageRgbaBytes shown() { return SxImageRgbaBytes(*component().getCanvas().getShownImage()); }
        // Whether the canvas comes to show that picture (renders run on their thread);
        // when it does not, the expected picture and the shown one are kept.
        testing::AssertionResult showsSoon(const SxImageRgbaBytes& picture)
        {
            if (dispatchMessagesUntil([&] { return samePixels(shown(), picture); }))
                return testing::AssertionSuccess();
            const juce::File kept = keepEvidence("expected", asImage(picture));
            keepEvidence("shown", asImage(shown()));
            return testing::AssertionFailure() << "the canvas shows another picture; expected.png and shown.png are in "
                                               << kept.getFullPathName();
        }
        static juce::Image asImage(SxImageRgbaBytes picture)
        {
            juce::Image image;
            picture.toImage(image);
            return image;
        }

        LayerController& panel() { return dynamic_cast<LayerController&>(*component().getScreen()->layersPanel); }
        juce::Component* find(const juce::String& name) { return sx::findDescendantByName(*window, name); }
        // Chooses "Save Layer Preset" in the panel's duplicate popover and waits
        // for the naming dialog to come to rest.
        SxNamingDialog* openLayerPresetDialog()
        {
            panel().controlChanged(panel().getDuplicateButton());
            if (panel().getPopover() == nullptr)
                return nullptr;
            panel().itemSelected(panel().getPopover(), 2);
            return restingDialog("PresetLayersSaveDialog");
        }
        // The naming dialog of that name once it has come to rest; null when none comes.
        SxNamingDialog* restingDialog(const char* name)
        {
            SxNamingDialog* dialog = nullptr;
            dispatchMessagesUntil(
                [&]
                {
                    dialog = dynamic_cast<SxNamingDialog*>(find(name));
                    return dialog != nullptr && !dialog->isSliding();
                });
            return dialog;
        }
        // Clicks the question's OK (or Cancel) button once the question has come to rest.
        bool answerOk(bool ok = true)
        {
            SxOkCancelAlert* question = nullptr;
            if (!dispatchMessagesUntil(
                    [&]
                    {
                        auto* ok = find("okCancelAlertOkButton");
                        question = ok != nullptr ? ok->findParentComponentOfClass<SxOkCancelAlert>() : nullptr;
                        return question != nullptr && !question->isSliding();
                    }))
                return false;
            question->buttonClicked(ok ? question->getOkButton() : question->getCancelButton());
            return true;
        }
        PresetImageList& strip()
        {
            return *dynamic_cast<PresetManager&>(*component().getScreen()->styleBrowser).getImageList();
        }
        bool stripShows(const juce::File& preset)
        {
            const int index = strip().getPresetFiles().indexOf(preset);
            return index >= 0 && strip().getThumbnail(index) != nullptr;
        }
    };
} // namespace

TEST_F(MainComponentLayersTest, ThePanelFollowsTheDocumentThroughAddHideAndUndo)
{
    auto* panel = dynamic_cast<LayerController*>(component().getScreen()->layersPanel.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty());

    ASSERT_NO_FATAL_FAILURE(openPhoto());
    ASSERT_EQ(panel->getRows().size(), 2u);
    EXPECT_TRUE(panel->getRows()[0]->isBackgroundRow);
    Layer* jigsaw = &panel->getRows()[1]->getLayer();
    EXPECT_EQ(jigsaw, component().getLayerStack()->getLayer(2));
    const SxImageRgbaBytes withOneJigsaw = shown();

    panel->controlChanged(panel->getAddButton());
    ASSERT_NE(panel->getPopover(), nullptr);
    ASSERT_EQ(panel->getPopover()->getItems().size(), 1u);
    panel->itemSelected(panel->getPopover(), 0);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return panel->getRows().size() == 3u; }));
    ASSERT_TRUE(waitForRenders());
    LayerManager& stack = *component().getLayerStack();
    ASSERT_EQ(stack.getNumLayers(), 4);
    Layer* added = stack.getLayer(3);
    EXPECT_EQ(&panel->getRows()[2]->getLayer(), added);
    EXPECT_TRUE(added->isSelected());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return added->getOutputImage() != nullptr && !added->needsRender(); }));
    ASSERT_TRUE(waitForRenders());
    const SxImageRgbaBytes withTwo = shown();

    panel->getRows()[2]->getVisibilityToggle()->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !added->isVisible(); }));
    EXPECT_TRUE(showsSoon(withOneJigsaw)) << "the canvas shows the stack without the hidden layer";
    ASSERT_TRUE(waitForRenders());

    // Undo waits for the end of the render that the toggle asked for.
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            if (!component().isRenderInProgress())
                component().undo();
            return panel->getRows().size() == 3u && panel->getRows()[2]->getLayer().isVisible();
        }));
    EXPECT_TRUE(showsSoon(withTwo));
}

// A stack restored from its stored form, as a host's replay of the recorded steps restores it,
// replaces every layer: the panel has rows of the restored layers and none of the ones that went,
// which a later layout of the panel (the window's own end among them) would read.
TEST_F(MainComponentLayersTest, AStackRestoredFromItsStoredFormGetsRowsOfItsOwnLayers)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    LayerManager& stack = *component().getLayerStack();
    // The stored form of a stack with a second jigsaw, then back to one.
    panel().controlChanged(panel().getAddButton());
    ASSERT_NE(panel().getPopover(), nullptr);
    panel().itemSelected(panel().getPopover(), 0);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return panel().getRows().size() == 3u; }));
    ASSERT_TRUE(waitForRenders());
    SxPropertySet stored;
    stack.saveLayersToPropertySet(stored, LayerSaveOptions());
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            if (!component().isRenderInProgress())
                component().undo();
            return panel().getRows().size() == 2u;
        }));
    ASSERT_TRUE(waitForRenders());

    bool restored = false;
    component().changeDocument([&] { restored = component().getDocument().restoreStack(stored); });
    ASSERT_TRUE(restored);
    ASSERT_EQ(stack.getNumLayers(), 4);
    ASSERT_EQ(panel().getRows().size(), 3u);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(&panel().getRows()[size_t(row)]->getLayer(), stack.getLayer(row + 1)) << "row " << row;
    EXPECT_TRUE(waitForRenders());
}

TEST_F(MainComponentLayersTest, SaveLayerPresetWritesTheSelectedLayersAsALayerPresetInTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    ASSERT_EQ(panel().getRows().size(), 2u);
    LayerManager& stack = *component().getLayerStack();
    Layer* jigsaw = stack.getLayer(2);
    ASSERT_TRUE(jigsaw->isSelected());
    const juce::File presets = PresetLibrary::effectFolder(component().getProductName());
    const juce::File mine = presets.getChildFile("Mine.prel");

    // Cancel writes nothing.
    SxNamingDialog* dialog = openLayerPresetDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->buttonClicked(dialog->getCancelButton());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return find("PresetLayersSaveDialog") == nullptr; }));
    EXPECT_FALSE(mine.exists());

    dialog = openLayerPresetDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getEditor()->setText("Mine");
    dialog->buttonClicked(dialog->getDoneButton());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return mine.existsAsFile() && stripShows(mine); }));
    juce::MemoryBlock written;
    ASSERT_TRUE(mine.loadFileAsData(written));
    EXPECT_EQ(juce::String::createStringFromData(written.getData(), 4), "VER3");
    EXPECT_TRUE(PresetFiles::readEmbeddedPicture(mine).isValid());
    EXPECT_FALSE(presets.getChildFile("Mine.pre").exists());
    EXPECT_FALSE(PresetLibrary::layerFolder(component().getProductName()).getChildFile("Mine.prel").exists())
        << "saved presets go to the effect-preset folder";

    // Chosen from the strip, it adds the one selected layer on top.
    component().presetChosen(mine);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return stack.getNumLayers() == 4; }));
    EXPECT_EQ(stack.getLayer(3)->getDisplayName(), jigsaw->getDisplayName());
    ASSERT_TRUE(waitForRenders());

    // A save that cannot be written says so and keeps the earlier file.
    dialog = openLayerPresetDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getEditor()->setText("Mine");
    dialog->buttonClicked(dialog->getDoneButton());
    std::optional<TinyFileSizeLimit> noRoom;
    noRoom.emplace();
    ASSERT_TRUE(answerOk());
    const bool told = dispatchMessagesUntil([&] { return find("PresetNotSaved") != nullptr; });
    noRoom.reset();
    EXPECT_TRUE(told);
    juce::MemoryBlock after;
    ASSERT_TRUE(mine.loadFileAsData(after));
    EXPECT_EQ(after, written);
}

// The "Replace Preset?" question takes the pointer away from the canvas: once
// it is answered, either way, the current canvas tool builds its brush anew.
TEST_F(MainComponentLayersTest, AnsweringTheReplaceQuestionRebuildsTheCanvasToolsBrush)
{
    struct BrushCounter : public CanvasTool
    {
        void buildBrush() override { ++brushes; }
        int brushes = 0;
    } tool;
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    const juce::File sunset = PresetLibrary::effectFolder(component().getProductName()).getChildFile("Sunset.pre");
    ASSERT_TRUE(sunset.create());
    // The canvas lets go of the tool however the test ends.
    struct CurrentTool
    {
        CurrentTool(GenericAppDocument& canvas, CanvasTool& tool) : canvas(canvas) { canvas.setCurrentTool(&tool); }
        ~CurrentTool() { canvas.setCurrentTool(nullptr); }
        GenericAppDocument& canvas;
    } current(component().getCanvas(), tool);

    for (const bool replace : { false, true })
    {
        SCOPED_TRACE(replace ? "replaced" : "declined");
        if (!replace)
            component().askForPresetName(false);
        SxNamingDialog* dialog = restingDialog("PresetSaveDialog"); // declining reopens it
        ASSERT_NE(dialog, nullptr);
        dialog->getEditor()->setText("Sunset");
        dialog->buttonClicked(dialog->getDoneButton());
        const int before = tool.brushes;
        ASSERT_TRUE(answerOk(replace));
        ASSERT_TRUE(dispatchMessagesUntil([&] { return tool.brushes > before; })) << "once the question has gone";
        EXPECT_EQ(tool.brushes, before + 1);
    }
    ASSERT_TRUE(dispatchMessagesUntil([&] { return sunset.getSize() > 0; }, 20000)) << "the preset was written";
}

TEST_F(MainComponentLayersTest, TheRandomiseRoadsChangeTheDocumentInOneUndoStepWithinTheMaximumOfRows)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    LayerManager& layers = *component().getLayerStack();
    const SxUndo& history = component().getUndoController().getHistory();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return history.getCursor() >= 0; })) << "the photo's first snapshot";
    const auto settingsOf = [](Layer& layer)
    {
        SxPropertySet set;
        layer.saveToPropertySet(set, LayerSaveOptions());
        return set.createXml()->toString();
    };

    // The Adjust column's randomise button, through the style browser: the selected layer only.
    Layer* jigsaw = layers.getSelectedLayer();
    ASSERT_NE(jigsaw, nullptr);
    const juce::String before = settingsOf(*jigsaw);
    const int undoBefore = history.getCursor();
    component().getScreen()->styleBrowser->randomizeEffect();
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(layers.getSelectedLayer(), jigsaw);
    EXPECT_NE(settingsOf(*jigsaw), before);
    EXPECT_EQ(history.getCursor(), undoBefore + 1);

    // The top bar's randomise: a new random jigsaw on top, one undo step, until the rows are full.
    const int rowsBefore = layers.getNumLayers() - 1;
    component().applyRandomEffect();
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(layers.getNumLayers() - 1, rowsBefore + 1);
    EXPECT_EQ(history.getCursor(), undoBefore + 2);
    for (int i = 0; i < 8; ++i)
    {
        component().applyRandomEffect();
        ASSERT_TRUE(waitForRenders());
    }
    EXPECT_EQ(layers.getNumLayers() - 1, component().getMaxLayerCount());
}
