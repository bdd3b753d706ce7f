#include "BackgroundLayer.h"
#include "BackgroundLayerControls.h"
#include "BackgroundLayerMainUI.h"
#include "ControlChangeWitness.h"
#include "FakeHost.h"
#include "GenericImageList.h"
#include "JigsawPanels.h"
#include "MessagePump.h"
#include "ProgramWindowFixture.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesControls.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxLabelSliderPro.h"
#include "SxMainTabComponent.h"
#include "SxRoundRectangleButton.h"
#include "SxSegmentButtons.h"
#include "SxTool.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <set>

using namespace testing_support;

namespace
{
    // Every control and colour report a panel passes on, by sender name.
    struct RecordingOwner : SxUIComponentCallback
    {
        void controlChanged(juce::Component* control) override { names.push_back(control->getName().toStdString()); }
        std::vector<std::string> names;
    };

    std::unique_ptr<EffectPanel> makePanel(int kind)
    {
        switch (kind)
        {
        case 0:
            return std::make_unique<PhotoJoinerMainUI>();
        case 1:
            return std::make_unique<PuzzlePiecesMultiSelectUI>();
        case 2:
            return std::make_unique<PuzzlePiecesSelectUI>();
        case 3:
            return std::make_unique<PuzzlePiecesMainUI2>();
        default:
            return std::make_unique<BackgroundLayerMainUI>();
        }
    }

    struct PanelCase
    {
        juce::Point<int> size;
        juce::Rectangle<int> mainTabAt256x300;
        std::set<std::string> forwarded;
        std::set<std::string> colourChips;
    };

    const PanelCase panelCases[] = {
        { { 256, 58 }, { 0, 0, 235, 300 }, { "autoGenerateButton" }, {} },
        { { 235, 144 },
          { 0, 0, 235, 300 },
          { "tileRotationSlider", "imageShiftSlider", "tileLocationSlider", "tileRotationSliderButton",
            "imageShiftSliderButton", "tileLocationSliderButton" },
          {} },
        { { 235, 288 },
          { 0, 0, 256, 300 },
          { "bringToFrontButton", "sendToBackButton", "gridButton", "contrastSliderPro", "colorSliderPro", "curlSlider",
            "saturationSlider", "paperFadeSlider", "grainSlider" },
          { "paperFadeColorPicker" } },
        { { 256, 162 },
          { 6, 4, 256, 300 },
          { "textureStrengthSlider", "textureScaleSlider", "bevelSizeSlider" },
          { "tileBackgroundColorPicker" } },
        { { 256, 110 },
          { 6, 4, 256, 300 },
          { "backgroundColorStrengthSlider", "imageBackgroundColorSlider" },
          { "tileBackgroundColorPicker2", "paperTintColorPicker" } },
    };

    template <typename Type> std::vector<Type*> descendantsOf(juce::Component& panel)
    {
        juce::Array<juce::Component*> all;
        sx::collectDescendants(panel, all);
        std::vector<Type*> found;
        for (juce::Component* component : all)
            if (auto* typed = dynamic_cast<Type*>(component))
                found.push_back(typed);
        return found;
    }
} // namespace

TEST(JigsawPanels, ResizedPanelsKeepEveryControlAtItsBoundsTextAndPassOnOnlyTheirNames)
{
    FakeHost host;
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(kind);
        const PanelCase& expected = panelCases[kind];
        std::unique_ptr<EffectPanel> panel = makePanel(kind);
        EXPECT_EQ(panel->getWidth(), expected.size.x);
        EXPECT_EQ(panel->getHeight(), expected.size.y);
        for (juce::Point<int> odd : { juce::Point<int>(77, 13), juce::Point<int>(256, 300) })
        {
            panel->setSize(odd.x, odd.y);
            juce::Component& mainTab = panel->getMainTab();
            EXPECT_EQ(mainTab.getHeight(), odd.y);
            int placed = 0;
            for (juce::Component* child : mainTab.getChildren())
            {
                const juce::String bounds = sx::boundsExpression(*child);
                ASSERT_TRUE(bounds.isNotEmpty()) << child->getName();
                EXPECT_EQ(child->getBounds(), boundsTextRectangle(bounds)) << child->getName();
                ++placed;
            }
            EXPECT_GT(placed, 0);
        }
        EXPECT_EQ(panel->getMainTab().getBounds(), expected.mainTabAt256x300);

        RecordingOwner owner;
        panel->uiCallback = &owner;
        std::set<std::string> heard;
        for (juce::Button* button : descendantsOf<juce::Button>(*panel))
            if (dynamic_cast<SxColorPicker*>(button) == nullptr)
                panel->buttonClicked(button);
        for (juce::Slider* slider : descendantsOf<juce::Slider>(*panel))
            panel->sliderValueChanged(slider);
        heard.insert(owner.names.begin(), owner.names.end());
        EXPECT_EQ(heard, expected.forwarded);

        owner.names.clear();
        for (SxColorPicker* chip : descendantsOf<SxColorPicker>(*panel))
            panel->colorChanged(chip, packColor(255, 1, 2, 3));
        EXPECT_EQ(std::set<std::string>(owner.names.begin(), owner.names.end()), expected.colourChips);
        EXPECT_EQ(owner.names.size(), expected.colourChips.size()) << "each colour change is passed on";
    }
}

namespace
{
    class JigsawAdjustTabTest : public ProgramWindowFixture
    {
    protected:
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            if (!HasFatalFailure())
                openPhoto();
        }
    };
} // namespace

TEST_F(JigsawAdjustTabTest, ThePhotosJigsawShowsItsFourPanelsFollowsTheSelectionAndWritesBeforeItHears)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    auto* controls = dynamic_cast<PuzzlePiecesControls*>(pieces->getLayerControls());
    ASSERT_NE(controls, nullptr);
    giveTwoPieces(*pieces);

    const std::vector<juce::Component*> panels { controls->getMainUI(), controls->getMultiSelectUI(),
                                                 controls->getSelectUI(), controls->getMainUI2() };
    auto* page = dynamic_cast<SxMainTabComponent*>(pieces->getUIComponents().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        std::vector<juce::Component*>(page->getController()->getRows().begin(), page->getController()->getRows().end()),
        panels);
    EXPECT_TRUE(panels[0]->isShowing());
    EXPECT_TRUE(panels[3]->isShowing());
    EXPECT_FALSE(controls->getMainUI2()->itemBackgroundLabel.isVisible()) << "the new pieces cover their photo";
    EXPECT_FALSE(controls->getMainUI2()->tileBackgroundColorPicker.isVisible());

    // One piece: the piece panel; a second: the multi panel follows after the layout delay.
    auto& first = pieces->getPiece(0);
    auto& second = pieces->getPiece(1);
    first.curl = 0.2f;
    second.curl = 0.6f;
    first.paperFadeColor = packColor(254, 254, 254, 254);
    second.paperFadeColor = packColor(255, 255, 255, 255);
    pieces->selectTile(0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(*panels[2]); }));
    EXPECT_FALSE(sx::isVisible(*panels[1]));
    second.isSelected = true;
    pieces->placementSelectionChanged(nullptr);
    EXPECT_FALSE(sx::isVisible(*panels[1])) << "the multi panel waits for the layout change";
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(*panels[1]); }));

    auto* curl = dynamic_cast<SxLabelSliderPro*>(sx::findDescendantByName(*panels[2], "curlSlider"));
    ASSERT_NE(curl, nullptr);
    EXPECT_NEAR(curl->innerSlider->getValue(), 0.4, 1e-6);
    auto* fade = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(*panels[2], "paperFadeColorPicker"));
    ASSERT_NE(fade, nullptr);
    const juce::Colour shown = fade->getChipColour();
    EXPECT_EQ(std::vector<int>({ shown.getRed(), shown.getGreen(), shown.getBlue() }),
              std::vector<int>({ 254, 254, 254 }));
    EXPECT_FLOAT_EQ(first.curl, 0.2f) << "showing the averages reports nothing";
    EXPECT_FLOAT_EQ(second.curl, 0.6f);

    // Moving "Bevel": the layer's field holds the new value when the layer hears of it.
    std::vector<float> seen;
    pieces->addAddon(
        std::make_unique<ControlChangeWitness>(*pieces, [&](juce::Component*) { seen.push_back(pieces->bevelSize); }));
    ASSERT_TRUE(waitForRenders());
    SxLabelSliderPro& bevel = controls->getMainUI2()->bevelSizeSlider;
    bevel.innerSlider->setValue(0.8, juce::sendNotificationSync);
    bevel.sliderDragEnded(bevel.innerSlider);
    EXPECT_EQ(seen, std::vector<float> { 0.8f });
    EXPECT_TRUE(waitForRenders());

    // The Auto Generate button follows the layer's visibility.
    pieces->setVisible(false);
    EXPECT_FALSE(controls->getMainUI()->autoGenerateButton.isEnabled());
    pieces->setVisible(true);
    EXPECT_TRUE(controls->getMainUI()->autoGenerateButton.isEnabled());
}

TEST_F(JigsawAdjustTabTest, TheMoveImageToolCanBeChosenOnlyWhileAPieceIsSelected)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    auto* moveImage = dynamic_cast<SxTool*>(pieces->moveImageTool);
    auto* placement = dynamic_cast<SxTool*>(pieces->placementTool);
    ASSERT_NE(moveImage, nullptr);
    ASSERT_NE(placement, nullptr);
    giveTwoPieces(*pieces);

    // The selection as the placement tool reports it: nothing, one piece, both, nothing again.
    const std::vector<std::pair<std::vector<bool>, bool>> cases {
        { { false, false }, false }, { { true, false }, true }, { { true, true }, true }, { { false, false }, false }
    };
    for (const auto& [selection, enabled] : cases)
    {
        for (size_t i = 0; i < selection.size(); ++i)
            pieces->tiles[i]->isSelected = selection[i];
        pieces->placementSelectionChanged(pieces->placementTool);
        EXPECT_EQ(moveImage->getToolButton().isEnabled(), enabled) << selection[0] << selection[1];
        EXPECT_TRUE(placement->getToolButton().isEnabled()) << "the piece tool selects pieces";
    }
}

TEST_F(JigsawAdjustTabTest, TheBackgroundPanelsStyleAndPaperReachTheLayer)
{
    auto* background = findLayer<BackgroundLayer>();
    ASSERT_NE(background, nullptr);
    const PackedColor white = packColor(255, 255, 255, 255);
    background->getSettings().styleMode = BackgroundSettings::imageStyle;
    background->layerChanged(nullptr);
    ASSERT_TRUE(waitForRenders());
    ASSERT_NE(background->getBackgroundImage(), nullptr);
    ASSERT_NE(background->getBackgroundImage()->getPixel(0, 0), white) << "the photo is not white";
    component().showLayerPanels(background);
    auto* controls = dynamic_cast<BackgroundLayerControls*>(background->getLayerControls());
    ASSERT_NE(controls, nullptr);
    BackgroundLayerMainUI& panel = *controls->getMainUI();
    EXPECT_TRUE(panel.isShowing());
    EXPECT_FALSE(panel.strengthSlider.isVisible()) << "the image style shows no colour controls";

    const int undoTop = component().getUndoController().getHistory().getTop();
    panel.styleSegments.getSegments().getButtons()[1]->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return background->getSettings().styleMode == 1; }));
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), undoTop + 1);
    EXPECT_TRUE(panel.strengthSlider.isVisible());
    EXPECT_TRUE(panel.colorPicker.isVisible());
    EXPECT_EQ(panel.styleSegments.getLabel().getText(), "Background Style : Color");
    // The layer renders again: its picture becomes the opaque white of the colour style.
    EXPECT_TRUE(dispatchMessagesUntil(
        [&]
        {
            const SxImageRgbaBytes* picture = background->getBackgroundImage();
            return !component().isRenderInProgress() && picture != nullptr && picture->getPixel(0, 0) == white;
        }));

    // A paper choice reaches the layer as a choice from its own list: an undo step and a render.
    panel.imageListItemChosen(&panel.paperList, 0);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), undoTop + 2);
    ASSERT_TRUE(waitForRenders());
}
