#include "GenericImageList.h"
#include "GuiHarness.h"
#include "JigsawPanels.h"
#include "LayerRegistry.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerControls.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "ProgramWindowFixture.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxLabelSliderPro.h"
#include "SxLayoutComponent.h"
#include "SxMainTabComponent.h"
#include "SxRoundRectangleButton.h"
#include "SxSegmentButtons.h"
#include "SxSlideInComponent.h"
#include "SxThreeImageButton.h"
#include "TileEffectPanels.h"
#include "TileSelectPanels.h"
#include "TileWizardPanels.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The program's window with a photo and a tile collage on top, its Adjust tab shown.
    class TileAdjustTabTest : public ProgramWindowFixture
    {
    protected:
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            if (HasFatalFailure())
                return;
            openPhoto();
            if (HasFatalFailure())
                return;
            if (LayerRegistry::layers().findPrototype("PhotoJoiner") == nullptr)
                LayerRegistry::layers().addPrototype(std::make_unique<PhotoJoiner>());
            layer = dynamic_cast<PhotoJoiner*>(
                component().getDocument().addEffectLayer(*LayerRegistry::layers().findPrototype("PhotoJoiner"), true));
            ASSERT_NE(layer, nullptr);
            ASSERT_TRUE(waitForRenders());
            component().showLayerPanels(layer);
            controls = dynamic_cast<PhotoJoinerControls*>(layer->getLayerControls());
            ASSERT_NE(controls, nullptr);
        }

        // Two 90 x 90 tiles side by side, each showing the photo whole, none selected.
        void giveTwoTiles()
        {
            layer->needsTileGeneration = false;
            layer->selectFirstPending = false;
            layer->tiles.clear();
            for (int i = 0; i < 2; ++i)
            {
                std::unique_ptr<PhotoJoinerPlacement> tile = layer->createPlacement();
                tile->center = { 60.0f + 100.0f * static_cast<float>(i), 80.0f };
                tile->size = { 90.0f, 90.0f };
                tile->imagePlacement = SxPlacement({ 119.5f, 79.5f }, { 240.0f, 160.0f }, 0.0);
                tile->updateCorners();
                layer->tiles.push_back(std::move(tile));
            }
        }

        int undoTop() { return component().getUndoController().getHistory().getTop(); }
        bool rendering() { return component().isRenderInProgress() || layer->needsRender(); }

        PhotoJoiner* layer = nullptr;
        PhotoJoinerControls* controls = nullptr;
    };

    juce::Colour centreOf(juce::Component& component)
    {
        const juce::Image picture = snapshotOf(component);
        return picture.getPixelAt(component.getWidth() / 2, component.getHeight() / 2);
    }
} // namespace

TEST_F(TileAdjustTabTest, FourPanelsInOrderAndTheTileBackgroundPanelShowsTheStylesColours)
{
    const std::vector<juce::Component*> panels { controls->getMainUI(), controls->getMultiSelectUI(),
                                                 controls->getSelectUI(), controls->getMainUI2() };
    auto* page = dynamic_cast<SxMainTabComponent*>(layer->getUIComponents().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        std::vector<juce::Component*>(page->getController()->getRows().begin(), page->getController()->getRows().end()),
        panels);
    // Built at 256 x 58, 235 x 180, 235 x 348 and 256 x 144; the page gives every row its width.
    const std::vector<int> heights { 58, 180, 348, 144 };
    for (size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i]->getHeight(), heights[i]) << i;
    EXPECT_NE(dynamic_cast<PhotoJoinerSelectUI*>(controls->getSelectUI()), nullptr);

    layer->background.color = packColor(255, 200, 30, 30);
    layer->background.paperColor = packColor(255, 30, 30, 200);
    layer->background.styleMode = 1;
    layer->updateUI();
    PhotoJoinerMainUI2& background = *controls->getMainUI2();
    EXPECT_TRUE(pixelNear(snapshotOf(background), 218, 84, juce::Colour(200, 30, 30)));

    ASSERT_TRUE(waitForRenders());
    const int before = undoTop();
    background.styleSegments.getSegments().getButtons()[2]->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return layer->background.styleMode == 2; }));
    EXPECT_EQ(undoTop(), before + 1);
    EXPECT_TRUE(rendering());
    EXPECT_EQ(background.styleSegments.getLabel().getText(), "Background Style : Paper");
    EXPECT_TRUE(pixelNear(snapshotOf(background), 218, 84, juce::Colour(30, 30, 200)));

    ASSERT_TRUE(waitForRenders());
    controls->setItemNames(
        [](const juce::String& group)
        {
            return group == "ScrapbookPapers"
                       ? juce::StringArray { "PaperTexture_01", "PaperTexture_02", "PaperTexture_03" }
                       : juce::StringArray();
        });
    background.imageListItemChosen(&background.paperList, 2);
    EXPECT_EQ(layer->background.paper, "PaperTexture_03");
    EXPECT_EQ(undoTop(), before + 2);
    EXPECT_TRUE(rendering());
    ASSERT_TRUE(waitForRenders());

    // Any other list with no wizard open: no undo state, no render.
    juce::Component other("shapeImageList");
    controls->imageListItemChosen(&other, 1);
    EXPECT_EQ(undoTop(), before + 2);
    EXPECT_FALSE(rendering());
}

TEST_F(TileAdjustTabTest, TheRowsFollowTheSelectionAndThePerTilePanelShowsItsAverages)
{
    giveTwoTiles();
    layer->layerChanged(nullptr);
    ASSERT_TRUE(waitForRenders());
    ASSERT_TRUE(dispatchPendingMessages());
    juce::Component& multi = *controls->getMultiSelectUI();
    juce::Component& tile = *controls->getSelectUI();

    PhotoJoinerPlacement& first = *layer->tiles[0];
    PhotoJoinerPlacement& second = *layer->tiles[1];
    first.contrastVariation = 0.2f;
    second.contrastVariation = 0.6f;
    first.paperFadeColor = packColor(255, 0, 0, 0);
    second.paperFadeColor = packColor(255, 255, 255, 255);
    layer->selectTile(0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(tile); }));
    EXPECT_FALSE(sx::isVisible(multi));
    second.isSelected = true;
    const int before = undoTop();
    layer->placementSelectionChanged(nullptr);
    EXPECT_FALSE(sx::isVisible(multi)) << "the multi row waits for the layout";
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(multi); }));

    auto* exposure = dynamic_cast<SxLabelSliderPro*>(sx::findDescendantByName(tile, "contrastSliderPro"));
    auto* fade = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(tile, "paperFadeColorPicker"));
    ASSERT_NE(exposure, nullptr);
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(exposure->innerSlider->getValue(), 0.4, 1e-6);
    EXPECT_EQ(centreOf(*fade), juce::Colour(127, 127, 127));
    EXPECT_FLOAT_EQ(first.contrastVariation, 0.2f) << "showing the averages reports nothing";
    EXPECT_EQ(undoTop(), before);

    // A tile whose photo does not reach its edges shows the tile background; all inside hide it.
    {
        PhotoJoinerMainUI2& background = *controls->getMainUI2();
        first.imagePlacement = SxPlacement({ 60.0f, 80.0f }, { 40.0f, 40.0f }, 0.0);
        first.imagePlacement.updateCorners();
        layer->layerChanged(nullptr);
        ASSERT_TRUE(waitForRenders());
        EXPECT_TRUE(dispatchMessagesUntil([&] { return background.tileBackgroundLabel.isVisible(); }));
        EXPECT_TRUE(background.tileBackgroundColorPicker.isVisible());
        first.imagePlacement = SxPlacement({ 119.5f, 79.5f }, { 240.0f, 160.0f }, 0.0);
        first.imagePlacement.updateCorners();
        layer->layerChanged(nullptr);
        ASSERT_TRUE(waitForRenders());
        EXPECT_TRUE(dispatchMessagesUntil([&] { return !background.tileBackgroundLabel.isVisible(); }));
        EXPECT_FALSE(background.tileBackgroundColorPicker.isVisible());
    }
}

TEST_F(TileAdjustTabTest, AutoGenerateSlidesTheWizardInWhichLaysNewTilesUntilApplyTakesItAway)
{
    layer->autoTileData->paperFadeColor = packColor(255, 40, 160, 90);
    ASSERT_TRUE(waitForRenders());
    const int before = undoTop();
    controls->getMainUI()->autoGenerateButton.triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return controls->getWizard() != nullptr; }));
    const juce::uint32 opened = juce::Time::getMillisecondCounter();
    auto* slideIn = dynamic_cast<SxSlideInComponent*>(sx::findDescendantByName(component(), "textSxSlideInComponent"));
    ASSERT_NE(slideIn, nullptr);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return slideIn->getX() == 0; }));
    EXPECT_LE(juce::Time::getMillisecondCounter() - opened, 450u + 100u) << "in place by 450 ms";
    EXPECT_EQ(undoTop(), before);
    EXPECT_FALSE(rendering());

    TileWizardPanel& panel = *controls->getWizard()->getPopover();
    auto& chip = dynamic_cast<SxColorPicker&>(*panel.findControl("paperFadeColorPicker"));
    EXPECT_EQ(chip.getChipColour(), juce::Colour(40, 160, 90));
    dynamic_cast<juce::Button&>(*panel.findControl("resetImageButton")).triggerClick();
    ASSERT_TRUE(
        dispatchMessagesUntil([&] { return layer->autoTileData->paperFadeColor == packColor(255, 255, 255, 255); }));
    EXPECT_EQ(chip.getChipColour(), juce::Colour(40, 160, 90)) << "the chip keeps its colour";
    ASSERT_TRUE(waitForRenders());

    const int afterReset = undoTop();
    const size_t tilesBefore = layer->tiles.size();
    auto& volume = dynamic_cast<SxLabelSliderPro&>(*panel.findControl("extraTilesSlider"));
    volume.innerSlider->setValue(layer->autoTileData->extraTiles > 0.5f ? 0.1 : 0.9, juce::sendNotificationSync);
    volume.sliderDragEnded(volume.innerSlider);
    EXPECT_EQ(undoTop(), afterReset + 1);
    EXPECT_NE(layer->tiles.size(), tilesBefore);
    ASSERT_TRUE(waitForRenders());

    juce::Component::SafePointer<juce::Component> wizard(controls->getWizard());
    auto* apply = dynamic_cast<SxThreeImageButton*>(sx::findDescendantByName(*slideIn, "closeButton"));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->getLabelText(), "Apply");
    apply->triggerClick();
    const juce::uint32 closed = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    EXPECT_LE(juce::Time::getMillisecondCounter() - closed, 1000u + 150u);
    EXPECT_EQ(controls->getWizard(), nullptr);
    ASSERT_TRUE(waitForRenders());
}
