/*
 * Tests the control panels of the jigsaw and background layers, first alone and then in the
 * program window. The JigsawPanels tests build panels on a FakeHost and check their size, layout,
 * captions and the names they pass to an owner. The fixture tests open a photo, fetch a layer,
 * show its panels, work its controls or call its handlers, and then read the layer's fields, the
 * undo history and the render state. Renders and clicks finish later on the message loop, so those
 * tests wait for them before reading results.
 */
#include "BackgroundLayer.h"
#include "BackgroundLayerControls.h"
#include "BackgroundLayerMainUI.h"
#include "ComponentSearch.h"
#include "ControlChangeWitness.h"
#include "FakeHost.h"
#include "GenericImageList.h"
#include "JigsawPanels.h"
#include "MessagePump.h"
#include "ProgramWindowFixture.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesControls.h"
#include "ScriptedChooser.h"
#include "SxCheckbox.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxLabelSliderPro.h"
#include "SxLayoutComponent.h"
#include "SxLightTool.h"
#include "SxMainTabComponent.h"
#include "SxRoundRectangleButton.h"
#include "SxSegmentButtons.h"
#include "SxSlider.h"
#include "SxSliderComposites.h"
#include "SxTool.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

    // Maps a number to a panel class. The numbers 0 to 4 are also the row indices of panelCases,
    // so both have to change together; a number outside 0 to 3 gives the background panel.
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

    // What one panel is expected to show: its size when newly built, the main tab's bounds after
    // the last resize, and the sender names its owner hears.
    struct PanelCase
    {
        juce::Point<int> size;
        juce::Rectangle<int> mainTabAt256x300;
        // Names passed on when the panel's buttons, apart from the colour chips, and its sliders
        // report a change. Controls the panel keeps to itself are missing here on purpose.
        std::set<std::string> forwarded;
        std::set<std::string> colourChips;
    };

    // The rows stand in makePanel()'s order: photo joiner, multiple selection, single piece,
    // jigsaw settings, background.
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
        // The first size is far too small for the controls, the second is roomy. The roomy one
        // must come last, because the main tab's bounds are compared after the loop with values
        // for 256 by 300.
        for (juce::Point<int> odd : { juce::Point<int>(77, 13), juce::Point<int>(256, 300) })
        {
            panel->setSize(odd.x, odd.y);
            juce::Component& mainTab = panel->getMainTab();
            EXPECT_EQ(mainTab.getHeight(), odd.y);
            int placed = 0;
            for (juce::Component* child : mainTab.getChildren())
            {
                const juce::String bounds = sx::boundsExpression(*child);
                // A child without a bounds text would have nothing to be checked against, so its
                // absence is a failure in itself.
                ASSERT_TRUE(bounds.isNotEmpty()) << child->getName();
                EXPECT_EQ(child->getBounds(), boundsTextRectangle(bounds)) << child->getName();
                ++placed;
            }
            // Without this count, a panel with no children would pass the loop unchecked.
            EXPECT_GT(placed, 0);
        }
        EXPECT_EQ(panel->getMainTab().getBounds(), expected.mainTabAt256x300);

        RecordingOwner owner;
        panel->uiCallback = &owner;
        std::set<std::string> heard;
        // The handler is called with each button found, whether or not the panel passes it on, so
        // a name forwarded by mistake shows up too. Colour chips are buttons as well, but they
        // report through colorChanged() and have their own loop below.
        for (juce::Button* button : descendantsOf<juce::Button>(*panel))
            if (dynamic_cast<SxColorPicker*>(button) == nullptr)
                panel->buttonClicked(button);
        for (juce::Slider* slider : descendantsOf<juce::Slider>(*panel))
            panel->sliderValueChanged(slider);
        // Collecting the names in a set ignores their order and repeats; the question here is
        // which names get through.
        heard.insert(owner.names.begin(), owner.names.end());
        EXPECT_EQ(heard, expected.forwarded);

        // The list is emptied so that the colour check does not see the names from the buttons and
        // sliders.
        owner.names.clear();
        for (SxColorPicker* chip : descendantsOf<SxColorPicker>(*panel))
            panel->colorChanged(chip, packColor(255, 1, 2, 3));
        EXPECT_EQ(std::set<std::string>(owner.names.begin(), owner.names.end()), expected.colourChips);
        // The set above would hide a name reported twice. Comparing the number of reports catches
        // that.
        EXPECT_EQ(owner.names.size(), expected.colourChips.size()) << "each colour change is passed on";
    }
}

TEST(JigsawPanels, CaptionsShowTheirTextInTheirStyleAndAreNotEditable)
{
    FakeHost host;
    struct Caption
    {
        int kind;
        const char* name;
        const char* text;
        float height;
        juce::Justification justification;
        juce::Colour colour;
    };
    const juce::Colour title(250, 250, 250);
    // The first number is makePanel()'s kind. Two rows use kind 2 because that panel carries two
    // captions, told apart by component name.
    const Caption captions[] = {
        { 1, "label", "Multiple Photo Selection Variation", 15.0f, juce::Justification::centred, title },
        { 2, "label", "Photo Settings", 15.0f, juce::Justification::centred, title },
        { 2, "label2", "Exp. Color", 12.0f, juce::Justification::topRight, juce::Colours::white },
        { 3, "label2", "Item Background", 12.0f, juce::Justification::centredRight, title },
    };
    for (const Caption& caption : captions)
    {
        SCOPED_TRACE(caption.text);
        std::unique_ptr<EffectPanel> panel = makePanel(caption.kind);
        auto* label = dynamic_cast<juce::Label*>(sx::findDescendantByName(*panel, caption.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), caption.text);
        EXPECT_EQ(label->getFont().getHeight(), caption.height);
        EXPECT_EQ(label->getJustificationType(), caption.justification);
        EXPECT_EQ(label->findColour(juce::Label::textColourId), caption.colour);
        EXPECT_EQ(label->findColour(juce::Label::textWhenEditingColourId), juce::Colours::black);
        EXPECT_EQ(label->findColour(juce::TextEditor::backgroundColourId), juce::Colours::transparentBlack);
        EXPECT_FALSE(label->isEditable());
    }
}

TEST(JigsawPanels, UpdateShowsTheBoundValuesOfTheControlsInsideMainTab)
{
    FakeHost host;
    PuzzlePiecesMainUI2 panel;
    float bevel = 0.5f;
    PackedColor background = packColor(255, 255, 255, 255);
    panel.bevelSizeSlider.innerSlider->boundFloat = &bevel;
    panel.tileBackgroundColorPicker.boundColor = &background;
    // The variables change without the controls being told, so the slider and the chip can show
    // the new values just through update(), which has to reach the controls nested in the main
    // tab.
    bevel = 0.3f;
    background = packColor(255, 10, 20, 30);
    panel.update();
    // A tolerance is needed because 0.3 stored as a float is not exactly the double 0.3.
    EXPECT_NEAR(panel.bevelSizeSlider.innerSlider->getValue(), 0.3, 1e-6);
    EXPECT_EQ(panel.tileBackgroundColorPicker.getChipColour(), juce::Colour(10, 20, 30));
}

namespace
{
    class JigsawAdjustTabTest : public ProgramWindowFixture
    {
    protected:
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            // A fatal assertion in the base SetUp() returns from that function alone, so this one
            // has to check for it before opening a photo in a window that may not be there.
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

    // The order is that of the rows on the page, and the checks below rely on it: 0 is the main
    // panel, 1 the multiple selection, 2 the single piece and 3 the settings.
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
    // The two pieces get different curls so that the average, (0.2 + 0.6) / 2 = 0.4, matches
    // neither of them.
    first.curl = 0.2f;
    second.curl = 0.6f;
    // The channels average to (254 + 255) / 2 = 254.5, and the chip is expected to show 254: the
    // fraction is dropped, not rounded up.
    first.paperFadeColor = packColor(254, 254, 254, 254);
    second.paperFadeColor = packColor(255, 255, 255, 255);
    pieces->selectTile(0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return sx::isVisible(*panels[2]); }));
    EXPECT_FALSE(sx::isVisible(*panels[1]));
    // Setting the flag tells nobody, so the layer is informed by the call that follows.
    second.isSelected = true;
    pieces->placementSelectionChanged(nullptr);
    // This has to be checked before messages are dispatched, since the delayed layout change would
    // show the panel.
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
    // Had the sliders reported the average they were set to, both pieces would now hold 0.4.
    EXPECT_FLOAT_EQ(first.curl, 0.2f) << "showing the averages reports nothing";
    EXPECT_FLOAT_EQ(second.curl, 0.6f);

    // Moving "Bevel": the layer's field holds the new value when the layer hears of it.
    std::vector<float> seen;
    // The witness reads the field at the moment it hears of the change. A report sent before the
    // write would record the old value, and a second report would make the list longer than the
    // one 0.8 expected below.
    pieces->addAddon(
        std::make_unique<ControlChangeWitness>(*pieces, [&](juce::Component*) { seen.push_back(pieces->bevelSize); }));
    // Renders still running are finished first, so that they do not overlap the change under test.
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

TEST_F(JigsawAdjustTabTest, TheBoundControlsWriteTheLayersOwnFieldsAndThePiecePanelNone)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    auto* controls = dynamic_cast<PuzzlePiecesControls*>(pieces->getLayerControls());
    ASSERT_NE(controls, nullptr);
    PuzzlePiecesMultiSelectUI& multi = *controls->getMultiSelectUI();
    PuzzlePiecesMainUI2& settings = *controls->getMainUI2();
    // Pairs a slider row with the layer field it must be bound to. The rows come from the multiple
    // selection panel and the settings panel.
    const std::pair<SxSlider*, float*> sliders[] = {
        { &multi.tileRotationSlider, &pieces->selectionRotationShift },
        { &multi.tileLocationSlider, &pieces->selectionLocationShift },
        { &multi.imageShiftSlider, &pieces->selectionImageShift },
        { &settings.textureStrengthSlider, &pieces->paperTexture },
        { &settings.textureScaleSlider, &pieces->paperTextureScale },
        { &settings.bevelSizeSlider, &pieces->bevelSize },
    };
    for (const auto& [row, field] : sliders)
    {
        SCOPED_TRACE(row->getName());
        // The addresses are compared, so a slider bound to a copy or to a neighbouring field with
        // the same value fails.
        EXPECT_EQ(row->innerSlider->boundFloat, field);
        // The synchronous notification means that the field already holds the value when
        // setValue() returns.
        row->innerSlider->setValue(0.37, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ(*field, 0.37f);
    }
    EXPECT_EQ(settings.tileBackgroundColorPicker.boundColor, &pieces->tileBackgroundColor);
    // The single piece panel shows averages over the selected pieces, so its sliders are bound to
    // no one field.
    for (SxSlider* row : descendantsOf<SxSlider>(*controls->getSelectUI()))
        EXPECT_EQ(row->innerSlider->boundFloat, nullptr) << row->getName().toStdString();
    EXPECT_TRUE(waitForRenders());
}

TEST_F(JigsawAdjustTabTest, TheMoveImageToolAndThePieceOptionsCanBeUsedOnlyWhileAPieceIsSelected)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    auto* moveImage = dynamic_cast<SxTool*>(pieces->moveImageTool);
    auto* placement = dynamic_cast<SxTool*>(pieces->placementTool);
    ASSERT_NE(moveImage, nullptr);
    ASSERT_NE(placement, nullptr);
    giveTwoPieces(*pieces);
    std::vector<juce::Component*> options;
    for (const char* name : { "editImageToolButton", "deleteImageButton", "shouldCloseImageListCheckbox" })
        options.push_back(sx::findDescendantByName(*placement->getOptionPanel(), name));
    // The options are used through their pointers below, so the test stops here if one was not
    // found.
    ASSERT_EQ(std::count(options.begin(), options.end(), nullptr), 0);

    // The selection as the placement tool reports it: nothing, one piece, both, nothing again.
    const std::vector<std::pair<std::vector<bool>, bool>> cases {
        { { false, false }, false }, { { true, false }, true }, { { true, true }, true }, { { false, false }, false }
    };
    for (const auto& [selection, enabled] : cases)
    {
        for (size_t i = 0; i < selection.size(); ++i)
            pieces->tiles[i]->isSelected = selection[i];
        // The flags are set directly, so the layer learns of them through this call, with the
        // placement tool as the sender.
        pieces->placementSelectionChanged(pieces->placementTool);
        EXPECT_EQ(moveImage->getToolButton().isEnabled(), enabled) << selection[0] << selection[1];
        for (juce::Component* option : options)
            EXPECT_EQ(option->isEnabled(), enabled) << option->getName() << selection[0] << selection[1];
        EXPECT_TRUE(placement->getToolButton().isEnabled()) << "the piece tool selects pieces";
    }
}

namespace
{
    // A 60 x 20 picture to load as a piece's own image.
    juce::File writeWideImage(const std::filesystem::path& path)
    {
        const juce::File file(juce::String(path.string()));
        juce::Image wide(juce::Image::ARGB, 60, 20, true);
        wide.clear(wide.getBounds(), juce::Colours::red);
        juce::FileOutputStream out(file);
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(wide, out));
        return file;
    }
} // namespace

TEST_F(JigsawAdjustTabTest, TheToolsOptionsSitInTheirPanelsAndReachTheLayer)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    auto* placement = dynamic_cast<SxTool*>(pieces->placementTool);
    auto* moveImage = dynamic_cast<SxTool*>(pieces->moveImageTool);
    auto* light = dynamic_cast<SxLightTool*>(pieces->lightTool);
    ASSERT_NE(placement, nullptr);
    ASSERT_NE(moveImage, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(dispatchPendingMessages()) << "the new tools' selection of the first piece";
    giveTwoPieces(*pieces);
    pieces->selectFirstPending = false; // no cut to select the first piece of after the next render
    // The second piece is the selected one, which is why the checks below expect changes in
    // tiles[1] and none in tiles[0].
    pieces->selectTile(1);

    struct Placed
    {
        SxTool* tool;
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // The bounds are relative to the option panel of the tool in the same row.
    const Placed placed[] = {
        { placement, "editImageToolButton", { 0, 4, 24, 24 } },
        { placement, "deleteImageButton", { 40, 4, 24, 24 } },
        { placement, "shouldCloseImageListCheckbox", { 80, 3, 160, 24 } },
        { moveImage, "imagePlacementResetToolButton", { 0, 3, 24, 24 } },
        { light, "resetLightButton", { 0, 3, 24, 24 } },
    };
    for (const Placed& option : placed)
    {
        juce::Component* control = sx::findDescendantByName(*option.tool->getOptionPanel(), option.name);
        ASSERT_NE(control, nullptr) << option.name;
        EXPECT_EQ(control->getBounds(), option.bounds) << option.name;
        EXPECT_TRUE(control->isVisible()) << option.name;
    }

    // The check box starts at the layer's flag and writes it alone: no undo state, no render.
    auto* checkbox = dynamic_cast<SxCheckbox*>(
        sx::findDescendantByName(*placement->getOptionPanel(), "shouldCloseImageListCheckbox"));
    ASSERT_NE(checkbox, nullptr);
    EXPECT_EQ(checkbox->getLabel().getText(), "Move Image");
    EXPECT_EQ(checkbox->isChecked(), pieces->moveImageChecked);
    // The running renders end and the history is emptied first. Its top index is then -1, and a
    // single undo step would raise it to 0.
    ASSERT_TRUE(waitForRenders());
    component().getUndoController().reset();
    const bool before = pieces->moveImageChecked;
    checkbox->getButton().triggerClick();
    // triggerClick() posts the click instead of running it, so the flag changes after messages
    // have been dispatched.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return pieces->moveImageChecked != before; }));
    EXPECT_EQ(checkbox->isChecked(), pieces->moveImageChecked);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), -1);
    EXPECT_FALSE(component().isRenderInProgress());

    // A new cut sets the flag; the check box shows it once the message thread runs, reporting nothing.
    pieces->moveImageChecked = before;
    (new PuzzlePiecesAdjustMoveImageCheckboxCallback(*pieces))->post();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return checkbox->isChecked() == before; }));
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), -1);

    // The image buttons act on the selected piece, each as one undo step.
    const auto click = [&](SxTool* tool, const char* name)
    {
        ASSERT_TRUE(waitForRenders());
        component().getUndoController().reset();
        auto* button = dynamic_cast<juce::Button*>(sx::findDescendantByName(*tool->getOptionPanel(), name));
        ASSERT_NE(button, nullptr) << name;
        button->triggerClick();
    };
    PhotoJoinerPlacement& chosen = *pieces->tiles[1];
    {
        // The scripted answer applies within this block, so the wait for the picture has to be
        // inside it too.
        ChooserScope chooser(writeWideImage(folder / "wide.png"));
        click(placement, "editImageToolButton");
        ASSERT_TRUE(dispatchMessagesUntil([&] { return static_cast<bool>(chosen.customImage); }));
    }
    EXPECT_FALSE(pieces->tiles[0]->customImage) << "only the selected piece";
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), 0);

    // The reset covers the preview with the piece's picture at its own ratio, as loading it did; the
    // angle stays.
    const SxPlacement covering = chosen.imagePlacement;
    const juce::Point<float> preview = pieces->getPreviewImageSize();
    EXPECT_EQ(covering.size.y, preview.y);
    // The file is 60 by 20, a ratio of 3, so at the preview's full height the picture is three
    // times that height wide.
    EXPECT_EQ(covering.size.x, preview.y * 3.0f) << "the 3:1 picture is as high as the preview";
    // Centre, size and angle are all set to something else. The reset must bring back the first
    // two and leave the angle of 0.25 alone.
    chosen.imagePlacement = SxPlacement({ 10.0f, 10.0f }, { 50.0f, 50.0f }, 0.25);
    click(moveImage, "imagePlacementResetToolButton");
    ASSERT_TRUE(dispatchMessagesUntil([&] { return chosen.imagePlacement.size == covering.size; }));
    EXPECT_EQ(chosen.imagePlacement.center, covering.center);
    EXPECT_EQ(chosen.imagePlacement.orientation, 0.25);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), 0);

    click(placement, "deleteImageButton");
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !chosen.customImage; }));
    // Without an image of its own the piece goes back to a placement of the preview's size.
    EXPECT_EQ(chosen.imagePlacement.size, preview);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), 0);

    // The light reset leaves one default light, as one undo step, and the light's controls, built
    // into a control host here, are bound to it.
    ASSERT_TRUE(waitForRenders());
    // A second light is added so that the reset has something to remove.
    light->addLight();
    ASSERT_EQ(pieces->shading->lights.size(), 2u);
    SxLayoutComponent controlHost(true);
    controlHost.setSize(250, 165);
    light->setControlHost(&controlHost);
    light->buildLightCallout(light->getSelectedLight());
    ASSERT_EQ(light->getControlCount(), 4);
    click(light, "resetLightButton");
    ASSERT_TRUE(dispatchMessagesUntil([&] { return pieces->shading->lights.size() == 1; }));
    // The reference is taken after the reset, so it refers to the light that is left and not to
    // one of the earlier two.
    SxLight& reset = *pieces->shading->lights.front();
    EXPECT_TRUE(reset.selected);
    EXPECT_EQ(reset.shadowHeight, 5.0f);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), 0);
    // The slider is looked up again because the reset replaces the rows built before; a pointer
    // kept from then would be stale.
    auto* height = dynamic_cast<SxSlider*>(sx::findDescendantByName(controlHost, "shadowHeightSlider"));
    ASSERT_NE(height, nullptr) << "the light's rows are built again";
    // The slider must point into the new light. One still bound to a removed light would write to
    // memory that is gone.
    EXPECT_EQ(height->innerSlider->boundFloat, &reset.shadowHeight);
    EXPECT_EQ(height->innerSlider->getValue(), 5.0);
    // The control host is a local, while the tool belongs to the layer and outlives this test
    // body, so the tool has to let go of it before it is destroyed.
    light->setControlHost(nullptr);
    EXPECT_TRUE(waitForRenders());
}

TEST_F(JigsawAdjustTabTest, EachNameTakesItsRowOfTheDispatchAndTheCommonEndingOrNone)
{
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    ASSERT_NE(pieces->getLayerControls(), nullptr);

    struct Case
    {
        const char* name;
        // Whether the name ends in the shared closing steps, seen as one undo step and a render
        // that is started or requested.
        bool commonEnding;
        // What the name's operation did to the two pieces A and B, of which B alone is selected;
        // none when the name has no operation of its own or the layer's tests cover it.
        std::function<bool(PuzzlePieces&)> done;
    };
    // Spells the layer's order by the seeds set in the loop below: seed 0 is A and seed 1 is B. A
    // clone keeps its seed, so cloning B gives "ABB".
    const auto order = [](PuzzlePieces& layer)
    {
        std::string names;
        for (const auto& tile : layer.tiles)
            names += static_cast<char>('A' + tile->seed);
        return names;
    };
    const auto movedB = [](PuzzlePieces& layer) { return layer.getPiece(1).hasTileBeenMoved; };
    // The slider names leave neither an undo step nor a render here, while their "Button"
    // counterparts do. A name without an operation, like the last one, still takes the common
    // ending. In the order checks the last tile is the front one, so sending B to the back gives
    // "BA".
    const Case cases[] = {
        { "tileSizeSlider", false, {} },
        { "tileRotationSlider", false, {} },
        { "tileLocationSlider", false, {} },
        { "imageShiftSlider", false, {} },
        { "saturateShiftSlider", false, {} },
        { "addTilesSlider", false, {} },
        { "inverseButton", false, {} },
        { "bringToFrontButton", true, [&](PuzzlePieces& layer) { return order(layer) == "AB"; } },
        { "sendToBackButton", true, [&](PuzzlePieces& layer) { return order(layer) == "BA"; } },
        { "cloneImageButton", true, [&](PuzzlePieces& layer) { return order(layer) == "ABB"; } },
        { "tileSizeSliderButton", true, {} },
        { "tileRotationSliderButton", true, movedB },
        { "tileLocationSliderButton", true, movedB },
        { "imageShiftSliderButton", true, {} },
        { "gridButton", true,
          [](PuzzlePieces& layer) { return layer.getPiece(1).center == layer.getPiece(1).originalCenter; } },
        { "resetLightButton", true, [](PuzzlePieces& layer) { return layer.shading->lights.size() == 1; } },
        { "deleteImageButton", true, {} },
        { "imagePlacementResetToolButton", true, {} },
        { "groupButton", true, {} },
        { "tileBackgroundColorPicker", true, {} },
        { "someOtherName", true, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitForRenders());
        // Some operations reorder, clone or move the pieces, so a case starts from two new ones.
        giveTwoPieces(*pieces);
        for (int i = 0; i < 2; ++i)
        {
            pieces->getPiece(static_cast<size_t>(i)).seed = i;
            // Both pieces get a known original centre, so the grid case can tell that B was put
            // back on it.
            pieces->getPiece(static_cast<size_t>(i)).originalCenter = { 30.0f, 30.0f };
        }
        pieces->tiles[1]->isSelected = true;
        // The extra light gives the light reset something to remove; a layer with a single light
        // would pass that case unchanged.
        pieces->shading->addLight(std::make_unique<SxLight>(0.2f, 0.1f, packColor(255, 1, 2, 3)));
        // The preparation above may have asked for a render. Clearing the request and the history
        // leaves the effects of controlChanged() alone to be seen.
        pieces->setNeedsRender(false);
        component().getUndoController().reset();

        // A bare component with the right name is enough, because the layer picks the operation by
        // the sender's name.
        juce::Component sender(c.name);
        pieces->controlChanged(&sender);
        EXPECT_EQ(component().getUndoController().getHistory().getTop(), c.commonEnding ? 0 : -1);
        // The render may have started already or may just be requested, so either sign counts, and
        // for the first seven names both must be absent.
        EXPECT_EQ(component().isRenderInProgress() || pieces->needsRender(), c.commonEnding);
        if (c.done)
        {
            EXPECT_TRUE(c.done(*pieces));
        }
    }

    // A list of no wizard's, with no wizard open, changes nothing: no undo state, no render.
    ASSERT_TRUE(waitForRenders());
    component().getUndoController().reset();
    pieces->setNeedsRender(false);
    juce::Component list("tileStyleImageList");
    pieces->imageListItemChosen(&list, 0);
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), -1);
    EXPECT_FALSE(component().isRenderInProgress() || pieces->needsRender());
    EXPECT_TRUE(waitForRenders());
}

TEST_F(JigsawAdjustTabTest, TheBackgroundPanelsStyleAndPaperReachTheLayer)
{
    auto* background = findLayer<BackgroundLayer>();
    ASSERT_NE(background, nullptr);
    const PackedColor white = packColor(255, 255, 255, 255);
    // The layer starts in the image style so that choosing the colour style below is a real
    // change, with a picture that turns white and controls that appear.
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

    // The history is not emptied here, so later steps are counted from this index.
    const int undoTop = component().getUndoController().getHistory().getTop();
    // The button at index 1 selects style mode 1, the colour style. The click is posted, hence the
    // wait that follows.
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
            // The picture is fetched again on each poll, since a render may replace it. Waiting
            // for the render to end as well keeps a half-finished state from being accepted.
            const SxImageRgbaBytes* picture = background->getBackgroundImage();
            return !component().isRenderInProgress() && picture != nullptr && picture->getPixel(0, 0) == white;
        }));

    // A paper choice reaches the layer as a choice from its own list: that entry's paper, an undo step
    // and a render.
    background->setPackItemNames(
        [](const juce::String& group) {
            return group == "ScrapbookPapers" ? juce::StringArray { "PaperA", "PaperB" } : juce::StringArray();
        });
    ASSERT_TRUE(waitForRenders());
    // Indices count from 0, so 1 picks the second name, "PaperB". The handler is called directly
    // and the setting is read straight afterwards, without dispatching messages.
    panel.imageListItemChosen(&panel.paperList, 1);
    EXPECT_EQ(background->getSettings().paper, "PaperB");
    EXPECT_EQ(component().getUndoController().getHistory().getTop(), undoTop + 2);
    // This is read before the wait below, which would let the render finish and remove the
    // evidence.
    EXPECT_TRUE(component().isRenderInProgress() || background->needsRender());
    ASSERT_TRUE(waitForRenders());
}
