/*
 * Works the controls of the tile, fragment and strip layers by hand and checks what reaches the
 * layer: settings, undo states and render requests. OpenWizard pairs a layer with its controls and
 * opens the wizard; StripsTab builds the whole Adjust tab through an application object.
 * PreviewOwner is the layer's callback and counts undo states, which tells a reported change from
 * a quiet one. A closed slide-in is deleted later by a message, so tests and fixtures watch it
 * through safe pointers and dispatch until these turn null.
 */
#include "PhotoJoinerControls.h"
#include "AdjustTabPage.h"
#include "BackgroundSettings.h"
#include "FakeHost.h"
#include "GenericImageList.h"
#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerControlsFactory.h"
#include "MessagePump.h"
#include "PhotoFragment.h"
#include "PhotoFragmentTilesWizard.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "PhotoStrips.h"
#include "PhotoStripsControls.h"
#include "PhotoTile.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxLabelSliderPro.h"
#include "SxSlideInComponent.h"
#include "SxSliderComposites.h"
#include "TestImages.h"
#include "TileEffectPanels.h"
#include "TileSelectPanels.h"
#include "TileWizardPanels.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Must outlive its use by the layer, which is why the fixtures and tests set the layer's
    // callback back to null before the owner goes.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        void saveUndoState() override { ++undoStates; }

        SxRef<SxImageRgbaBytes> preview = makeImage(120, 80, packColor(255, 90, 90, 90));
        int undoStates = 0;
    };

    std::unique_ptr<PhotoJoinerControls> controlsFor(PhotoJoiner& layer)
    {
        std::unique_ptr<LayerControls> made = createLayerControlsFor(layer);
        // The type is checked while the pointer still owns the controls, so controls of another
        // type are deleted on the early return. Only after that is ownership released and taken
        // over under the narrower type.
        if (dynamic_cast<PhotoJoinerControls*>(made.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<PhotoJoinerControls>(static_cast<PhotoJoinerControls*>(made.release()));
    }

    // A tile layer with the controls the factory gives it and the wizard opened from "Auto Generate".
    struct OpenWizard
    {
        explicit OpenWizard(std::unique_ptr<PhotoJoiner> tiles = std::make_unique<PhotoJoiner>())
            : layer(std::move(tiles)), controls(controlsFor(*layer))
        {
            layer->setCallback(&owner);
            // Clears the flag before the press, so that a test can see whether opening the wizard
            // asked for a render.
            layer->setNeedsRender(false);
            // A bare component with the right name is enough, as the controls go by the name of
            // what changed.
            juce::Component button("autoGenerateButton");
            controls->controlChanged(&button);
        }
        // An open slide-in is closed, and the rig waits for its deletion: it is deleted by a message
        // after it has slid out, which no later code of the process might ever dispatch.
        ~OpenWizard()
        {
            // The safe pointer turns null when the slide-in is deleted. With no slide-in open it
            // starts as null, and the wait below ends at once.
            juce::Component::SafePointer<SxSlideInComponent> open(slideIn());
            if (open != nullptr)
                open->close();
            // A test may have deleted the layer already. Otherwise the callback is cleared here,
            // because messages are still dispatched below while the rig is coming apart.
            if (layer != nullptr)
                layer->setCallback(nullptr);
            dispatchMessagesUntil([&] { return open == nullptr; });
        }
        SxSlideInComponent* slideIn() const
        {
            // Gives null when no slide-in is open, which the destructor counts on.
            return dynamic_cast<SxSlideInComponent*>(
                sx::findDescendantByName(*host.getEffectControlComponent(), "textSxSlideInComponent"));
        }
        // Needs an open wizard. The cast to a reference throws if the control has another type, so
        // a renamed or replaced slider fails loudly.
        SxLabelSliderPro& curl() const
        {
            return dynamic_cast<SxLabelSliderPro&>(*controls->getWizard()->getPopover()->findControl("curlSlider"));
        }

        // The order of these members matters. The controls are built from the layer and go before
        // it, and the host and owner outlast both. The host is mutable so that the const slideIn()
        // can ask it for its component.
        mutable FakeHost host;
        PreviewOwner owner;
        std::unique_ptr<PhotoJoiner> layer;
        std::unique_ptr<PhotoJoinerControls> controls;
    };

    // The application's side of the Adjust tab: its pages and the controls the factory picks.
    class AdjustTabApplication : public LayerApplication
    {
    public:
        // Registers itself as the one application for as long as it lives. It has to exist before
        // a layer builds its panels, since the pages and controls come from here.
        AdjustTabApplication() { LayerApplication::setInstance(this); }
        ~AdjustTabApplication() override { LayerApplication::setInstance(nullptr); }

        std::unique_ptr<LayerPanel> createTabPage(bool showsScrollBar) override
        {
            return std::make_unique<AdjustTabPage>(showsScrollBar);
        }
        std::unique_ptr<LayerControls> createLayerControls(Layer& layer) override
        {
            return createLayerControlsFor(layer);
        }
    };

    // A tile layer whose "Tile Background" panel keeps its style controls hidden.
    class StyleFixedTiles : public PhotoJoiner
    {
    public:
        bool showsTileBackgroundControls() const override { return false; }
    };

    // Gives every tile layer the tile collage's controls.
    class CollageTabApplication : public AdjustTabApplication
    {
    public:
        std::unique_ptr<LayerControls> createLayerControls(Layer& layer) override
        {
            auto* tiles = dynamic_cast<PhotoJoiner*>(&layer);
            // Builds the controls directly and not through the factory, so a subclass such as
            // StyleFixedTiles gets the same controls. Any layer that is not a PhotoJoiner gets
            // none.
            return tiles != nullptr ? std::make_unique<PhotoJoinerControls>(*tiles) : nullptr;
        }
    };

    // A strip layer with three strips (edge curls 0.2, 0.6 and 0.9) and its Adjust tab built.
    struct StripsTab
    {
        StripsTab()
        {
            layer.setCallback(&owner);
            // Both flags are cleared so that the strips added below stay the layer's only tiles
            // and none of them is selected unasked.
            layer.needsTileGeneration = false;
            layer.selectFirstPending = false;
            for (const float edgeCurl : { 0.2f, 0.6f, 0.9f })
            {
                auto strip = std::make_unique<PhotoStripsPlacement>();
                strip->center = { 60.0f, 40.0f };
                strip->size = { 100.0f, 20.0f };
                strip->edgeCurl = edgeCurl;
                strip->updateCorners();
                layer.tiles.push_back(std::move(strip));
            }
            // Comes after the strips are in place, so the panels are built for a layer that
            // already has its tiles.
            layer.createAdjustPanels();
            // Null when the factory picked other controls, so the tests assert this pointer before
            // they use it.
            controls = dynamic_cast<PhotoStripsControls*>(layer.getLayerControls());
        }
        // The tab goes as the layer's teardown takes it; an open wizard slides out and is deleted.
        ~StripsTab()
        {
            // Taken before destroyUI, while the slide-in can still be found by name. Without an
            // open wizard it is null and the wait below ends at once.
            juce::Component::SafePointer<juce::Component> slideIn(
                sx::findDescendantByName(*host.getEffectControlComponent(), "textSxSlideInComponent"));
            layer.destroyUI();
            layer.setCallback(nullptr);
            dispatchMessagesUntil([&] { return slideIn == nullptr; });
        }
        // The cast is unchecked and holds because the fixture adds nothing but
        // PhotoStripsPlacement objects.
        float edgeCurl(size_t i) const { return static_cast<const PhotoStripsPlacement&>(*layer.tiles[i]).edgeCurl; }
        SxLabelSliderPro& selectSlider(const char* name) const
        {
            return dynamic_cast<SxLabelSliderPro&>(*sx::findDescendantByName(*controls->getSelectUI(), name));
        }
        void openWizard() const
        {
            juce::Component button("autoGenerateButton");
            controls->controlChanged(&button);
        }
        // Valid only while a wizard is open.
        TileWizardPanel& wizardPanel() const { return *controls->getWizard()->getPopover(); }

        // Members go in reverse order, so the layer is destroyed while its owner, the application
        // and the host still stand.
        FakeHost host;
        AdjustTabApplication application;
        PreviewOwner owner;
        PhotoStrips layer;
        PhotoStripsControls* controls = nullptr;
    };

    void moveTo(SxLabelSliderPro& slider, double value)
    {
        // The synchronous notification makes the listeners run before the call returns. The drag
        // end then completes the gesture, and the tests count the two together as one undo state.
        slider.innerSlider->setValue(value, juce::sendNotificationSync);
        slider.sliderDragEnded(slider.innerSlider);
    }
} // namespace

// Opening the wizard is no change to the layer, so no undo state is recorded.
TEST(PhotoJoinerControls, AutoGenerateOpensTheWizardInItsSlideInWithoutUndoOrRender)
{
    OpenWizard rig;
    ASSERT_NE(rig.controls->getWizard(), nullptr);
    ASSERT_NE(rig.slideIn(), nullptr);
    EXPECT_TRUE(rig.slideIn()->isParentOf(rig.controls->getWizard()));
    EXPECT_EQ(rig.owner.undoStates, 0);

    // A second press while it is open opens no second wizard.
    juce::Component button("autoGenerateButton");
    // The rig has already pressed the button once, so the press below is the second.
    PhotoJoinerGenerateTilesWizard* first = rig.controls->getWizard();
    rig.controls->controlChanged(&button);
    EXPECT_EQ(rig.controls->getWizard(), first);

    // The slide-in's button closes it: the controls forget the wizard, which goes with the slide-in.
    juce::Component::SafePointer<juce::Component> wizard(first);
    rig.slideIn()->close();
    // The controls let go during close() itself, while the wizard still exists until the messages
    // are dispatched.
    EXPECT_EQ(rig.controls->getWizard(), nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    rig.layer->setCallback(nullptr);
}

// A reset may put another settings block in place of the one the wizard was opened on. The value
// is read back through the layer after the reset, so a slider still writing to an old block would
// be caught.
TEST(PhotoJoinerControls, AResetOfTheLayerWithTheWizardOpenLeavesTheSlidersWritingTheCurrentBlock)
{
    // Factories and not layers, because each pass needs a fresh layer that its rig can own. The
    // plain PhotoJoiner gets its own pass after the loop.
    const std::function<std::unique_ptr<PhotoJoiner>()> layers[] = {
        [] { return std::make_unique<PhotoTile>(); },
        [] { return std::make_unique<PhotoFragment>(); },
    };
    for (const auto& make : layers)
    {
        OpenWizard rig(make());
        SCOPED_TRACE(rig.layer->getDisplayName());
        ASSERT_NE(rig.controls->getWizard(), nullptr);
        rig.layer->resetToDefaults();
        moveTo(rig.curl(), 0.61);
        EXPECT_FLOAT_EQ(rig.layer->autoTileData->curl, 0.61f);
        // One undo state for reset and drag together.
        EXPECT_EQ(rig.owner.undoStates, 1);
        rig.slideIn()->close();
        rig.layer->setCallback(nullptr);
    }

    OpenWizard rig;
    ASSERT_NE(rig.controls->getWizard(), nullptr);
    rig.layer->resetToDefaults();
    moveTo(rig.curl(), 0.61);
    EXPECT_FLOAT_EQ(rig.layer->autoTileData->curl, 0.61f);
    EXPECT_EQ(rig.owner.undoStates, 1) << "the wizard's change regenerates the tiles";
    // 0 is the first item of the list. -1 covers two cases, a list the wizard does not have and,
    // after the close below, no wizard at all.
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), 0);
    EXPECT_EQ(rig.controls->getWizardListSelection("noSuchList"), -1);
    rig.slideIn()->close();
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), -1);
    rig.layer->setCallback(nullptr);
}

// The wizard lives on for a while after layer and controls are gone, because it slides out first.
// Moving its sliders in that time must reach nothing.
TEST(PhotoJoinerControls, ALayerDeletedWithItsWizardOpenIsNeverReachedAgain)
{
    OpenWizard rig;
    juce::Component::SafePointer<PhotoJoinerGenerateTilesWizard> wizard(rig.controls->getWizard());
    juce::Component::SafePointer<SxSlideInComponent> slideIn(rig.slideIn());
    ASSERT_NE(wizard, nullptr);
    // Fetched now, as the way to it leads through the controls that are deleted below. The slider
    // itself lives as long as the wizard.
    SxLabelSliderPro& curl = rig.curl();

    // The layer goes first and its controls with it, as the layer's own teardown does.
    rig.layer.reset();
    rig.controls.reset();
    ASSERT_NE(wizard, nullptr) << "the wizard slides out with its slide-in";
    // Deleting the controls has already started the closing, so the close() below is a second one
    // and has to do no harm.
    EXPECT_TRUE(slideIn->isClosing());
    moveTo(curl, 0.2);
    slideIn->close();
    EXPECT_EQ(rig.owner.undoStates, 0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr; }));
}

// Escape takes the wizard out of its parent without deleting it. As a component without a parent
// it would no longer go with its parent's children, yet closing the slide-in must still delete it.
TEST(PhotoJoinerControls, AWizardTakenOutByEscapeIsDeletedWithItsSlideIn)
{
    OpenWizard rig;
    juce::Component::SafePointer<PhotoJoinerGenerateTilesWizard> wizard(rig.controls->getWizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(wizard->getParentComponent(), nullptr);
    rig.slideIn()->close();
    EXPECT_EQ(rig.controls->getWizard(), nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    rig.layer->setCallback(nullptr);
}

TEST(PhotoJoinerControls, TheFragmentLayerOpensItsOwnWizardAndGivesEveryOtherControlTheCommonEnding)
{
    OpenWizard rig(std::make_unique<PhotoFragment>());
    // The cast gives null for the common wizard, so this also checks which type was opened.
    auto* wizard = dynamic_cast<PhotoFragmentTilesWizard*>(rig.controls->getWizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(rig.slideIn()->isParentOf(wizard));
    EXPECT_EQ(rig.owner.undoStates, 0);
    // The rig cleared the flag before it pressed the button, so opening alone asked for no render.
    EXPECT_FALSE(rig.layer->needsRender());
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), -1) << "the panel has no shape list";

    // Fragments carry no border and no edge curl: those controls end as any other change.
    int undoStates = 0;
    for (const char* name : { "borderSizeSlider", "borderShapeSizeSlider", "borderColorPicker", "edgeCurlSlider" })
    {
        rig.layer->setNeedsRender(false);
        // A plain slider carries each name in turn, even the colour picker's, so the ending may
        // not depend on the control's type.
        juce::Slider control;
        control.setName(name);
        rig.controls->controlChanged(&control);
        // The expected count rises by one with each control, from 1 to 4, so a control that
        // records nothing or records twice is named in the failure.
        EXPECT_EQ(rig.owner.undoStates, ++undoStates) << name;
        EXPECT_TRUE(rig.layer->needsRender()) << name;
    }
    rig.slideIn()->close();
    rig.layer->setCallback(nullptr);
}

TEST(PhotoStripsControls, EdgeCurlShowsTheSelectionsMeanQuietlyAndSetsEverySelectedStrip)
{
    StripsTab tab;
    ASSERT_NE(tab.controls, nullptr) << "the factory gives a strip layer its own controls";
    ASSERT_NE(dynamic_cast<PhotoStripsSelectUI*>(tab.controls->getSelectUI()), nullptr);
    EXPECT_EQ(tab.controls->getSelectUI()->getHeight(), 440);

    // The mean covers the selected strips only: 0.2 and 0.6 give 0.4. With the unselected 0.9
    // counted in it would be about 0.57.
    tab.layer.tiles[0]->isSelected = tab.layer.tiles[1]->isSelected = true;
    tab.layer.placementSelectionChanged(nullptr);
    EXPECT_NEAR(tab.selectSlider("edgeCurlSlider").innerSlider->getValue(), 0.4, 1e-6);
    EXPECT_EQ(tab.owner.undoStates, 0) << "showing the mean reports nothing";
    // Showing the mean must not write it back; otherwise both strips would now hold 0.4.
    EXPECT_EQ(tab.edgeCurl(0), 0.2f);

    // One value goes to both selected strips, whatever they held before, and the third keeps its
    // 0.9.
    moveTo(tab.selectSlider("edgeCurlSlider"), 0.5);
    EXPECT_EQ(tab.edgeCurl(0), 0.5f);
    EXPECT_EQ(tab.edgeCurl(1), 0.5f);
    EXPECT_EQ(tab.edgeCurl(2), 0.9f);
    EXPECT_EQ(tab.owner.undoStates, 1) << "then the common ending";

    for (auto& strip : tab.layer.tiles)
        strip->isSelected = false;
    tab.layer.placementSelectionChanged(nullptr);
    moveTo(tab.selectSlider("edgeCurlSlider"), 0.1);
    EXPECT_EQ(tab.edgeCurl(0), 0.5f) << "none selected: no strip changes";
    EXPECT_EQ(tab.owner.undoStates, 2) << "and still the common ending";
}

TEST(PhotoStripsControls, TheWizardsShapeChoiceBecomesTheStripShape)
{
    StripsTab tab;
    ASSERT_NE(tab.controls, nullptr);
    // Set before the wizard opens, so that its shape list finds the names.
    tab.layer.setPackItemNames(
        [](const juce::String& group)
        {
            return group == "Shapes" ? juce::StringArray { "00_shape", "Checkered", "Vertical_Stripes" }
                                     : juce::StringArray();
        });
    // Starts on the second name, so that choosing index 2 is a real change.
    tab.layer.stripsData().tileShape = "Checkered";
    tab.openWizard();
    ASSERT_NE(dynamic_cast<PhotoStripsTilesWizard*>(tab.controls->getWizard()), nullptr);
    EXPECT_EQ(tab.owner.undoStates, 0) << "opening the wizard changes nothing";

    GenericImageList* shapes = tab.wizardPanel().findList("shapeImageList");
    ASSERT_NE(shapes, nullptr);
    // The test selects the row and then reports the choice itself. Indices count from 0, so 2 is
    // Vertical_Stripes, and the two steps together record one undo state.
    shapes->setSelectedIndex(2);
    tab.controls->getWizard()->imageListItemChosen(shapes, 2);
    EXPECT_EQ(tab.layer.stripsData().tileShape, "Vertical_Stripes");
    EXPECT_EQ(tab.owner.undoStates, 1);
}

TEST(PhotoStripsControls, AResetWithTheWizardOpenLeavesItsSlidersWritingTheCurrentBlock)
{
    StripsTab tab;
    ASSERT_NE(tab.controls, nullptr);
    tab.openWizard();
    ASSERT_NE(tab.controls->getWizard(), nullptr);
    tab.layer.resetToDefaults();
    // One slider belongs to the strips alone and the other is shared with the common wizard, so
    // both ways of writing to the block are covered after the reset.
    moveTo(dynamic_cast<SxLabelSliderPro&>(*tab.wizardPanel().findControl("edgeCurlSlider")), 0.35);
    EXPECT_FLOAT_EQ(tab.layer.stripsData().edgeCurl, 0.35f);
    moveTo(dynamic_cast<SxLabelSliderPro&>(*tab.wizardPanel().findControl("curlSlider")), 0.61);
    EXPECT_FLOAT_EQ(tab.layer.stripsData().curl, 0.61f);
}

// A choice in a list can be reported by a panel or through the layer. Both ways must end in the
// same setting, with one undo state for each choice.
TEST(PhotoTileControls, ListChoicesToldToTheLayerReachItsTab)
{
    FakeHost host;
    AdjustTabApplication application;
    PreviewOwner owner;
    PhotoTile layer;
    layer.setCallback(&owner);
    // Keeps the tile added below as the only one, with the selection it is given here.
    layer.needsTileGeneration = false;
    layer.selectFirstPending = false;
    auto tile = std::make_unique<PhotoTilePlacement>();
    tile->center = { 60.0f, 40.0f };
    tile->size = { 40.0f, 30.0f };
    tile->isSelected = true;
    tile->updateCorners();
    layer.tiles.push_back(std::move(tile));
    // The border names belong to the layer and are set before the panels are built. The paper
    // names go to the controls, which exist only after that.
    layer.setPackItemNames(
        [](const juce::String& group)
        {
            return group == "Borders" ? juce::StringArray { "0_Square", "1_Scallops", "2_ZigZag" }
                                      : juce::StringArray();
        });
    layer.createAdjustPanels();
    auto* controls = dynamic_cast<PhotoJoinerControls*>(layer.getLayerControls());
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->getMainUI2(), nullptr);
    controls->setItemNames(
        [](const juce::String& group)
        {
            return group == "ScrapbookPapers"
                       ? juce::StringArray { "PaperTexture_01", "PaperTexture_02", "PaperTexture_03" }
                       : juce::StringArray();
        });
    GenericImageList& papers = controls->getMainUI2()->paperList;
    auto* borders = dynamic_cast<GenericImageList*>(sx::findDescendantByName(*controls->getSelectUI(), "borderImageList"));
    ASSERT_NE(borders, nullptr);
    // Reads the tile anew at each call, so it shows the border after the latest choice.
    const auto border = [&] { return static_cast<const PhotoTilePlacement&>(*layer.tiles.front()).borderImage; };

    // The panels' reports and the layer's own image-list callback take the same road.
    controls->getMainUI2()->imageListItemChosen(&papers, 2);
    EXPECT_EQ(layer.background.paper, "PaperTexture_03");
    EXPECT_EQ(owner.undoStates, 1);
    layer.setNeedsRender(false);
    // Index 1 differs from the choice before it, so the new paper can only come from this call.
    layer.imageListItemChosen(&papers, 1);
    EXPECT_EQ(layer.background.paper, "PaperTexture_02");
    EXPECT_EQ(owner.undoStates, 2);
    EXPECT_TRUE(layer.needsRender());

    // The border goes to the selected tile; the paper checked below must stay as it was.
    dynamic_cast<TileSelectUI&>(*controls->getSelectUI()).imageListItemChosen(borders, 2);
    EXPECT_EQ(border(), "2_ZigZag");
    EXPECT_EQ(owner.undoStates, 3);
    EXPECT_EQ(layer.background.paper, "PaperTexture_02");

    // Another list with no wizard open changes nothing; with the wizard open it regenerates the tiles,
    // recording one undo state.
    juce::Component other("shapeImageList");
    layer.setNeedsRender(false);
    layer.imageListItemChosen(&other, 1);
    EXPECT_EQ(owner.undoStates, 3);
    EXPECT_FALSE(layer.needsRender());
    juce::Component button("autoGenerateButton");
    controls->controlChanged(&button);
    ASSERT_NE(controls->getWizard(), nullptr);
    // The same call as before, now with a wizard open. selectFirstPending was cleared at the
    // start, so finding it set shows that new tiles were made.
    layer.imageListItemChosen(&other, 1);
    EXPECT_EQ(owner.undoStates, 4);
    EXPECT_TRUE(layer.needsRender());
    EXPECT_TRUE(layer.selectFirstPending) << "the tiles were generated again";

    // Found before destroyUI takes the controls down, so that the wait at the end knows when the
    // slide-in is gone.
    juce::Component::SafePointer<juce::Component> slideIn(
        sx::findDescendantByName(*host.getEffectControlComponent(), "textSxSlideInComponent"));
    layer.destroyUI();
    layer.setCallback(nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr; }));
}

// Two rules meet here: the layer decides whether the style controls may show, and the style
// decides which controls belong to it. A control of the first kind needs both. In style 2 with the
// controls hidden, only the paper list remains of the six checked.
TEST(PhotoJoinerControls, ALayerWithoutBackgroundStyleControlsKeepsThemHiddenInEveryStyle)
{
    FakeHost host;
    CollageTabApplication application;
    for (const bool styleControls : { true, false })
        for (const int style : { 1, 2 })
        {
            SCOPED_TRACE(juce::String(styleControls ? "shown, style " : "hidden, style ") + juce::String(style));
            PreviewOwner owner;
            std::unique_ptr<PhotoJoiner> layer =
                styleControls ? std::make_unique<PhotoJoiner>() : std::make_unique<StyleFixedTiles>();
            layer->setCallback(&owner);
            layer->needsTileGeneration = false;
            layer->background.styleMode = style;
            layer->createAdjustPanels();
            auto* controls = dynamic_cast<PhotoJoinerControls*>(layer->getLayerControls());
            ASSERT_NE(controls, nullptr);
            ASSERT_NE(controls->getMainUI2(), nullptr);
            const PhotoJoinerMainUI2& panel = *controls->getMainUI2();
            // The first round checks the panel as built and the second checks it after updateUI,
            // which could bring hidden controls back.
            for (int round = 0; round < 2; ++round)
            {
                EXPECT_EQ(panel.styleSegments.isVisible(), styleControls);
                EXPECT_EQ(panel.strengthSlider.isVisible(), styleControls && style == 1);
                EXPECT_EQ(panel.paperTintSlider.isVisible(), styleControls && style == 2);
                EXPECT_EQ(panel.paperTintColorPicker.isVisible(), styleControls && style == 2);
                EXPECT_EQ(panel.colorPicker.isVisible(), style == 1) << "the style rule still picks the rest";
                EXPECT_EQ(panel.paperList.isVisible(), style == 2);
                layer->updateUI();
            }
            // Each pass takes its own panels down, since the owner and the layer live only for
            // that pass.
            layer->destroyUI();
            layer->setCallback(nullptr);
        }
}
