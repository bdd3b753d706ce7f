/*
 * Works the Adjust tab of the tile layers in the program's real window: the collage, the mosaic,
 * the strips and the fragments. The fixture opens a photo, puts a collage on top and keeps its
 * controls; tests lay tiles of known values, act on a control and then read the layer, the undo
 * history, the render state and pixels of the panels. Most checks compare with an undo count taken
 * just before, and each waits for earlier renders to end, so that a new step or render can only
 * come from the action under test.
 */
#include "GenericImageList.h"
#include "GuiHarness.h"
#include "JigsawPanels.h"
#include "LayerRegistry.h"
#include "PhotoFragment.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerControls.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "PhotoStrips.h"
#include "PhotoTile.h"
#include "PhotoTileControls.h"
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
        // A failed ASSERT returns only from the function it stands in, so the failure is asked for
        // after each step that could have one.
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            if (HasFatalFailure())
                return;
            openPhoto();
            if (HasFatalFailure())
                return;
            layer = addLayer<PhotoJoiner>("PhotoJoiner");
            ASSERT_NE(layer, nullptr);
            controls = dynamic_cast<PhotoJoinerControls*>(layer->getLayerControls());
            ASSERT_NE(controls, nullptr);
        }

        // A layer of the class on top of the stack, its prototype registered, its Adjust tab shown.
        template <typename Type> Type* addLayer(const char* className)
        {
            // The registry is shared between tests, so the prototype is added only when it is not
            // there yet.
            if (LayerRegistry::layers().findPrototype(className) == nullptr)
                LayerRegistry::layers().addPrototype(std::make_unique<Type>());
            auto* added = dynamic_cast<Type*>(
                component().getDocument().addEffectLayer(*LayerRegistry::layers().findPrototype(className), true));
            // A render that does not end also gives null, so callers need just one check.
            if (added == nullptr || !waitForRenders())
                return nullptr;
            // Shown before returning, as callers go straight on to the layer's controls.
            component().showLayerPanels(added);
            return added;
        }

        // Tiles of 90 x 90 side by side, each showing the photo whole, none selected.
        static void giveTiles(PhotoJoiner& tiles, int count)
        {
            // Nothing stays pending that would lay other tiles or select one, so the tests find
            // exactly those made below.
            tiles.needsTileGeneration = false;
            tiles.selectFirstPending = false;
            tiles.tiles.clear();
            for (int i = 0; i < count; ++i)
            {
                // The layer makes its own kind of tile, which is why the mosaic test can treat
                // them as PhotoTilePlacement.
                std::unique_ptr<PhotoJoinerPlacement> tile = tiles.createPlacement();
                // Centres lie 100 apart for tiles 90 wide, leaving 10 between them: tile 0 covers
                // x from 15 to 105, tile 1 from 115 to 205.
                tile->center = { 60.0f + 100.0f * static_cast<float>(i), 80.0f };
                tile->size = { 90.0f, 90.0f };
                tile->imagePlacement = SxPlacement({ 119.5f, 79.5f }, { 240.0f, 160.0f }, 0.0);
                // Called after the centre and size are set, since the corners follow from them.
                tile->updateCorners();
                tiles.tiles.push_back(std::move(tile));
            }
        }

        // Tests compare this with an earlier reading, as opening the photo and adding layers leave
        // steps of their own.
        int undoTop() { return component().getUndoController().getHistory().getTop(); }
        bool rendering() { return rendering(*layer); }
        // True also when a render is due but not yet begun, so a check made right after an action
        // does not miss it.
        bool rendering(Layer& shown) { return component().isRenderInProgress() || shown.needsRender(); }

        PhotoJoiner* layer = nullptr;
        PhotoJoinerControls* controls = nullptr;
    };

    // Reads the painted pixel and not the stored colour, so it also proves that the control was
    // redrawn.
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
    // Compares the pointers themselves, so both the order and the identity of the rows count.
    EXPECT_EQ(
        std::vector<juce::Component*>(page->getController()->getRows().begin(), page->getController()->getRows().end()),
        panels);
    // Built at 256 x 58, 235 x 180, 235 x 348 and 256 x 144; the page gives every row its width.
    const std::vector<int> heights { 58, 180, 348, 144 };
    for (size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i]->getHeight(), heights[i]) << i;
    EXPECT_NE(dynamic_cast<PhotoJoinerSelectUI*>(controls->getSelectUI()), nullptr);

    // Two colours that cannot be confused, so one pixel tells which of them the style shows.
    layer->background.color = packColor(255, 200, 30, 30);
    layer->background.paperColor = packColor(255, 30, 30, 200);
    layer->background.styleMode = 1;
    layer->updateUI();
    PhotoJoinerMainUI2& background = *controls->getMainUI2();
    // This point lies on the colour chip, which shows the colour in style 1 and the paper colour
    // in style 2.
    EXPECT_TRUE(pixelNear(snapshotOf(background), 218, 84, juce::Colour(200, 30, 30)));

    // Lets the earlier render end, so the one seen after the click belongs to the click.
    ASSERT_TRUE(waitForRenders());
    const int before = undoTop();
    // triggerClick only posts the click; the style changes once messages are dispatched.
    background.styleSegments.getSegments().getButtons()[2]->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return layer->background.styleMode == 2; }));
    EXPECT_EQ(undoTop(), before + 1);
    EXPECT_TRUE(rendering());
    EXPECT_EQ(background.styleSegments.getLabel().getText(), "Background Style : Paper");
    EXPECT_TRUE(pixelNear(snapshotOf(background), 218, 84, juce::Colour(30, 30, 200)));

    ASSERT_TRUE(waitForRenders());
    // Only the paper group gets names, so the index chosen below can be resolved without the real
    // pack.
    controls->setItemNames(
        [](const juce::String& group)
        {
            return group == "ScrapbookPapers"
                       ? juce::StringArray { "PaperTexture_01", "PaperTexture_02", "PaperTexture_03" }
                       : juce::StringArray();
        });
    background.imageListItemChosen(&background.paperList, 2);
    // Index 2 counts from zero and so means the third name.
    EXPECT_EQ(layer->background.paper, "PaperTexture_03");
    // One step for the style and one for the paper.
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
    giveTiles(*layer, 2);
    // Tells the layer about tiles that were put in behind its back.
    layer->layerChanged(nullptr);
    ASSERT_TRUE(waitForRenders());
    ASSERT_TRUE(dispatchPendingMessages());
    juce::Component& multi = *controls->getMultiSelectUI();
    juce::Component& tile = *controls->getSelectUI();

    PhotoJoinerPlacement& first = *layer->tiles[0];
    PhotoJoinerPlacement& second = *layer->tiles[1];
    // The averages to be shown are (0.2 + 0.6) / 2 = 0.4 for this value and (0 + 255) / 2, cut to
    // 127, for each part of the fade colour.
    first.contrastVariation = 0.2f;
    second.contrastVariation = 0.6f;
    first.paperFadeColor = packColor(255, 0, 0, 0);
    second.paperFadeColor = packColor(255, 255, 255, 255);
    layer->selectTile(0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(tile); }));
    EXPECT_FALSE(sx::isVisible(multi));
    // Sets the flag directly, which tells nobody; placementSelectionChanged below makes the
    // controls take notice.
    second.isSelected = true;
    // Taken after the first selection, so the count covers just the showing of the averages.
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
    // A slider that reported the value it was given would have written 0.4 into both tiles.
    EXPECT_FLOAT_EQ(first.contrastVariation, 0.2f) << "showing the averages reports nothing";
    EXPECT_EQ(undoTop(), before);

    // A tile whose photo does not reach its edges shows the tile background; all inside hide it.
    {
        PhotoJoinerMainUI2& background = *controls->getMainUI2();
        // The image now covers 40 by 40 around the tile's centre at (60, 80), well inside the 90
        // by 90 tile.
        first.imagePlacement = SxPlacement({ 60.0f, 80.0f }, { 40.0f, 40.0f }, 0.0);
        first.imagePlacement.updateCorners();
        layer->layerChanged(nullptr);
        ASSERT_TRUE(waitForRenders());
        EXPECT_TRUE(dispatchMessagesUntil([&] { return background.tileBackgroundLabel.isVisible(); }));
        EXPECT_TRUE(background.tileBackgroundColorPicker.isVisible());
        // Back to the placement from giveTiles, which hides the label and picker again.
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
    // Set before the wizard opens, because its chip takes the colour at that moment.
    layer->autoTileData->paperFadeColor = packColor(255, 40, 160, 90);
    ASSERT_TRUE(waitForRenders());
    const int before = undoTop();
    // Auto Generate's report and Apply's click are handled before the calls return, as
    // the buttons hand them on: the program's schedule is read before a busy machine
    // could let any of it pass.
    controls->controlChanged(&controls->getMainUI()->autoGenerateButton);
    ASSERT_NE(controls->getWizard(), nullptr);
    auto* slideIn = dynamic_cast<SxSlideInComponent*>(sx::findDescendantByName(component(), "textSxSlideInComponent"));
    ASSERT_NE(slideIn, nullptr);
    // Read before any message is dispatched, while the timer still has its first interval.
    EXPECT_EQ(slideIn->getTimerInterval(SxSlideInComponent::slideInTimer), 100) << "the slide begins after 100 ms";
    // At x = 0 the panel has arrived.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return slideIn->getX() == 0; }));
    // Sliding in the wizard changes no layer setting, so it adds no undo step and starts no
    // render.
    EXPECT_EQ(undoTop(), before);
    EXPECT_FALSE(rendering());

    TileWizardPanel& panel = *controls->getWizard()->getPopover();
    // A cast to a reference throws if the control has another type, so no null check is needed
    // here.
    auto& chip = dynamic_cast<SxColorPicker&>(*panel.findControl("paperFadeColorPicker"));
    EXPECT_EQ(chip.getChipColour(), juce::Colour(40, 160, 90));
    dynamic_cast<juce::Button&>(*panel.findControl("resetImageButton")).triggerClick();
    // The reset goes through a posted click, so the layer's colour is waited for.
    ASSERT_TRUE(
        dispatchMessagesUntil([&] { return layer->autoTileData->paperFadeColor == packColor(255, 255, 255, 255); }));
    EXPECT_EQ(chip.getChipColour(), juce::Colour(40, 160, 90)) << "the chip keeps its colour";
    ASSERT_TRUE(waitForRenders());

    const int afterReset = undoTop();
    const size_t tilesBefore = layer->tiles.size();
    auto& volume = dynamic_cast<SxLabelSliderPro&>(*panel.findControl("extraTilesSlider"));
    // Picks a value far from the present one so that the number of tiles must change: from 0.7 it
    // goes to 0.1, from 0.3 to 0.9.
    volume.innerSlider->setValue(layer->autoTileData->extraTiles > 0.5f ? 0.1 : 0.9, juce::sendNotificationSync);
    // setValue alone brings no end of a drag, so it is reported by hand. Value and end together
    // make one undo step.
    volume.sliderDragEnded(volume.innerSlider);
    EXPECT_EQ(undoTop(), afterReset + 1);
    EXPECT_NE(layer->tiles.size(), tilesBefore);
    ASSERT_TRUE(waitForRenders());

    // This pointer turns null when the wizard is deleted, which lets the test see a deletion that
    // comes later.
    juce::Component::SafePointer<juce::Component> wizard(controls->getWizard());
    auto* apply = dynamic_cast<SxThreeImageButton*>(sx::findDescendantByName(*slideIn, "closeButton"));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->getLabelText(), "Apply");
    // Called directly and not through triggerClick, so that the closing state and the timer can be
    // read before messages run.
    slideIn->buttonClicked(apply);
    ASSERT_TRUE(slideIn->isClosing());
    EXPECT_EQ(slideIn->getTimerInterval(SxSlideInComponent::deleteTimer), 1000) << "gone a second after Apply";
    // The wizard lives on until the delete timer fires, so its end has to be pumped for.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    EXPECT_EQ(controls->getWizard(), nullptr);
    ASSERT_TRUE(waitForRenders());
}

TEST_F(TileAdjustTabTest, TheMosaicsBorderControlsWriteTheSelectedTilesAndShowTheirAverages)
{
    // Goes on top of the collage from SetUp; the collage and its controls play no part from here.
    auto* mosaic = addLayer<PhotoTile>("PhotoTile");
    ASSERT_NE(mosaic, nullptr);
    auto* mosaicControls = dynamic_cast<PhotoTileControls*>(mosaic->getLayerControls());
    ASSERT_NE(mosaicControls, nullptr);
    ASSERT_NE(dynamic_cast<PhotoTileSelectUI*>(mosaicControls->getSelectUI()), nullptr);
    EXPECT_EQ(mosaicControls->getSelectUI()->getHeight(), 412);
    giveTiles(*mosaic, 4);
    mosaic->layerChanged(nullptr);
    ASSERT_TRUE(waitForRenders());
    // Gives the mosaic's own fields, which the common tile type lacks. It relies on giveTiles
    // having made the tiles through the mosaic.
    const auto bordered = [&](size_t i) -> PhotoTilePlacement&
    { return static_cast<PhotoTilePlacement&>(*mosaic->tiles[i]); };
    juce::Component& panel = *mosaicControls->getSelectUI();

    // Two selected tiles with borders (255, 200, 0, 0) and (255, 100, 0, 0): the chip shows their mean.
    bordered(0).borderColor = packColor(255, 200, 0, 0);
    // The mean of the reds is (200 + 100) / 2 = 150; green and blue stay 0.
    bordered(1).borderColor = packColor(255, 100, 0, 0);
    bordered(1).borderImage = "1_Scallops";
    // Set straight on the tiles, then announced once for both.
    mosaic->tiles[0]->isSelected = mosaic->tiles[1]->isSelected = true;
    mosaic->placementSelectionChanged(nullptr);
    auto* chip = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(panel, "borderColorPicker"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(panel); }));
    EXPECT_EQ(centreOf(*chip), juce::Colour(150, 0, 0));

    // "Border Size" with three selected sets all three; with none, no tile changes, one undo step and a render.
    mosaic->tiles[2]->isSelected = true;
    auto* size = dynamic_cast<SxSlider*>(sx::findDescendantByName(panel, "borderSizeSlider"));
    ASSERT_NE(size, nullptr);
    // With the synchronous notification the tiles have their value when setValue returns, so no
    // pumping is needed.
    size->innerSlider->setValue(0.66, juce::sendNotificationSync);
    // The comparison must be true for tiles 0, 1 and 2 and false for tile 3, which is not
    // selected.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bordered(i).borderSize == 0.66f, i < 3) << i;
    ASSERT_TRUE(waitForRenders());
    for (auto& tile : mosaic->tiles)
        tile->isSelected = false;
    // Taken after the render of the first change, so the step and render below come from the
    // change with nothing selected.
    const int before = undoTop();
    size->innerSlider->setValue(0.2, juce::sendNotificationSync);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(bordered(i).borderSize, 0.2f) << i;
    EXPECT_EQ(undoTop(), before + 1);
    EXPECT_TRUE(rendering(*mosaic));
    ASSERT_TRUE(waitForRenders());

    // The third border thumbnail gives the selected tiles "2_ZigZag"; the list shows the first one's border.
    mosaic->setPackItemNames(
        [](const juce::String& group) {
            return group == "Borders" ? juce::StringArray { "0_Square", "1_Scallops", "2_ZigZag" }
                                      : juce::StringArray();
        });
    // The unselected tile gets a border of its own, so that a change reaching it would show.
    bordered(3).borderImage = "0_Square";
    // Tile 0 stays unselected since the loop above cleared all the flags.
    mosaic->tiles[1]->isSelected = mosaic->tiles[2]->isSelected = true;
    auto* borders = dynamic_cast<GenericImageList*>(sx::findDescendantByName(panel, "borderImageList"));
    ASSERT_NE(borders, nullptr);
    dynamic_cast<TileSelectUI&>(panel).imageListItemChosen(borders, 2);
    EXPECT_EQ(bordered(1).borderImage, "2_ZigZag");
    EXPECT_EQ(bordered(2).borderImage, "2_ZigZag");
    EXPECT_EQ(bordered(3).borderImage, "0_Square");
    ASSERT_TRUE(waitForRenders());

    // Auto Generate opens the mosaic's wizard with its border list.
    mosaicControls->getMainUI()->autoGenerateButton.triggerClick();
    // The click is posted, so the wizard does not exist yet when triggerClick returns.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return mosaicControls->getWizard() != nullptr; }));
    EXPECT_NE(mosaicControls->getWizard()->getPopover()->findList("borderImageList"), nullptr);
    juce::Component::SafePointer<juce::Component> wizard(mosaicControls->getWizard());
    auto* slideIn = dynamic_cast<SxSlideInComponent*>(sx::findDescendantByName(component(), "textSxSlideInComponent"));
    ASSERT_NE(slideIn, nullptr);
    slideIn->close();
    // Waits for the wizard's deletion, so the test does not end with a panel half closed.
    EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
}

TEST_F(TileAdjustTabTest, EachTileEffectAddedInTurnShowsItsOwnPerTilePanelAndOpensItsOwnWizard)
{
    // The layer type is a template argument and cannot stand in a table, so each case carries a
    // function that adds its own layer.
    struct Case
    {
        const char* className;
        std::function<PhotoJoiner*()> add;
        int perTileHeight;
        const char* wizardControl;
    };
    const Case cases[] = {
        { "PhotoTile", [&] { return addLayer<PhotoTile>("PhotoTile"); }, 412, "borderImageList" },
        { "PhotoStrips", [&] { return addLayer<PhotoStrips>("PhotoStrips"); }, 440, "edgeCurlSlider" },
        { "PhotoFragment", [&] { return addLayer<PhotoFragment>("PhotoFragment"); }, 440, "seedSlider" },
    };
    // The layers pile up: each turn adds one on top of those before it.
    for (const Case& c : cases)
    {
        // Names the effect in each failure message of this turn.
        SCOPED_TRACE(c.className);
        PhotoJoiner* added = c.add();
        ASSERT_NE(added, nullptr);
        auto* shown = dynamic_cast<PhotoJoinerControls*>(added->getLayerControls());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getSelectUI()->getBounds().getWidth(), 235);
        EXPECT_EQ(shown->getSelectUI()->getHeight(), c.perTileHeight);
        // Without this, a render left from adding the layer could be taken for one started by the
        // button.
        ASSERT_TRUE(waitForRenders());

        // "Auto Generate" only slides the layer's wizard in: no undo state, no render.
        const int before = undoTop();
        shown->getMainUI()->autoGenerateButton.triggerClick();
        ASSERT_TRUE(dispatchMessagesUntil([&] { return shown->getWizard() != nullptr; }));
        auto* slideIn =
            dynamic_cast<SxSlideInComponent*>(sx::findDescendantByName(component(), "textSxSlideInComponent"));
        ASSERT_NE(slideIn, nullptr);
        // Makes sure the panel found by name holds this layer's wizard and not one from an earlier
        // turn.
        EXPECT_TRUE(slideIn->isParentOf(shown->getWizard()));
        EXPECT_NE(shown->getWizard()->getPopover()->findControl(c.wizardControl), nullptr);
        EXPECT_EQ(undoTop(), before);
        EXPECT_FALSE(rendering(*added));

        juce::Component::SafePointer<juce::Component> wizard(shown->getWizard());
        slideIn->close();
        // The next turn looks for the slide-in by the same name, so this one must be gone first.
        EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
        ASSERT_TRUE(waitForRenders());
    }
}
