/*
 * Builds the puzzle's Adjust panels, applies what they report to the layer and runs the wizard
 * that edits the cut shapes. Panel events go to the layer, and what it hands on arrives in
 * controlChanged or imageListItemChosen. controlChanged tries the puzzle's own buttons first and
 * then the dispatch shared with the tile effects. openWizard starts the layer's cut preview, which
 * the destructor ends if a wizard is still there. Shapes taken from a list or a loaded image also
 * decide whether the wizard's invert controls are shown.
 */
#include "PuzzlePiecesControls.h"

#include "AdjustPage.h"
#include "CanvasCopy.h"
#include "GenericImageList.h"
#include "JigsawPanels.h"
#include "LayerApplication.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesWizard.h"
#include "PuzzlePiecesWizardPopoverUI.h"
#include "PuzzleSlideInComponent.h"
#include "ResourcePack.h"
#include "SxAppHost.h"
#include "SxColorPicker.h"
#include "SxImageResources.h"
#include "SxLabelSliderPro.h"
#include "SxRoundRectangleButton.h"
#include "SxScaleToFillImageButton.h"
#include "SxSliderComposites.h"
#include "TileControlDispatch.h"

namespace
{
    // The info wizard that tells the user a shape file has no usable shape.
    void showRefusedShape()
    {
        // Without an app host, or when the picture cannot be loaded, no notice appears.
        auto* host = SxAppHost::getInstance();
        const SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(loadUIImage("Shape_AlertWizard_jpg"));
        if (host != nullptr && picture)
            host->showInfoWizard({ makeCanvasCopy(picture.get()) }, "failedToLoadCustomShapeWizard", {},
                                 { 680.0f, 477.0f }, [] {});
    }
} // namespace

PuzzlePiecesControls::PuzzlePiecesControls(PuzzlePieces& owner)
    : layer(owner), reports(owner), toolOptions(owner),
      itemNames([](const juce::String& group) { return getResourcePackItemNames(group, false); })
{
}

PuzzlePiecesControls::~PuzzlePiecesControls()
{
    // An open wizard outlives these controls: it leaves without reaching the layer again, so the
    // layer's cut preview ends here (a pending Apply is dropped with it).
    if (wizard != nullptr)
    {
        wizard->forgetDelegate();
        if (auto* slideIn =
                dynamic_cast<PuzzleSlideInComponent*>(findAncestorComponentByName(wizard, "puzzleSlideInComponent")))
            slideIn->slideOut();
        layer.endCutPreview();
    }
}

void PuzzlePiecesControls::PanelReports::controlChanged(juce::Component* control)
{
    layer.controlChanged(control);
}

void PuzzlePiecesControls::PanelReports::imageListItemChosen(GenericImageList* list, int index)
{
    layer.imageListItemChosen(list, index);
}

void PuzzlePiecesControls::build()
{
    page = dressAdjustPage(layer);
    if (page == nullptr)
        return;

    mainUI = addPanelRow(*page, std::make_unique<PhotoJoinerMainUI>());
    mainUI->uiCallback = &reports;

    auto multi = std::make_unique<PuzzlePiecesMultiSelectUI>();
    multi->uiCallback = &reports;
    multi->setAlpha(0.0f);
    multi->tileRotationSlider.innerSlider->boundFloat = &layer.selectionRotationShift;
    multi->tileLocationSlider.innerSlider->boundFloat = &layer.selectionLocationShift;
    multi->imageShiftSlider.innerSlider->boundFloat = &layer.selectionImageShift;
    multiSelectUI = addPanelRow(*page, std::move(multi));

    selectUI = addPanelRow(*page, std::make_unique<PuzzlePiecesSelectUI>());
    selectUI->uiCallback = &reports;

    auto settings = std::make_unique<PuzzlePiecesMainUI2>();
    settings->uiCallback = &reports;
    settings->textureStrengthSlider.innerSlider->boundFloat = &layer.paperTexture;
    settings->textureScaleSlider.innerSlider->boundFloat = &layer.paperTextureScale;
    settings->bevelSizeSlider.innerSlider->boundFloat = &layer.bevelSize;
    settings->tileBackgroundColorPicker.boundColor = &layer.tileBackgroundColor;
    mainUI2 = addPanelRow(*page, std::move(settings));
    page->setItemSpaceAbove(mainUI2, -10);

    page->layoutItems();
    // Sets the rows for the selection as it stands now, since the layer may already have selected
    // pieces when the page is built.
    enablePanelsForSelection(true);
    // The layer's controls view is the tool options object here, not the controls themselves as in
    // the collage, so the layer's move-image flag goes straight to the check box.
    layer.setControls(&toolOptions);
    layer.updateUI();
}

void PuzzlePiecesControls::update()
{
    // Each panel is tested on its own, because both stay null when build has not run or has found
    // no page.
    if (mainUI2 != nullptr)
    {
        mainUI2->tileBackgroundColorPicker.setVisible(layer.tileBackgroundShown);
        mainUI2->itemBackgroundLabel.setVisible(layer.tileBackgroundShown);
    }
    // Keeps a wizard from being opened for a hidden layer.
    if (mainUI != nullptr)
        mainUI->autoGenerateButton.setEnabled(layer.isVisible());
}

void PuzzlePiecesControls::selectionChanged()
{
    enablePanelsForSelection(false);
    showSelectionAverages();
    if (page != nullptr)
        toolOptions.enableForSelection(!layer.getSelectedTiles().empty());
}

void PuzzlePiecesControls::toolsCreated()
{
    toolOptions.addToTools();
}

void PuzzlePiecesControls::enablePanelsForSelection(bool immediate)
{
    if (page != nullptr && multiSelectUI != nullptr && selectUI != nullptr)
        TileControlDispatch::showRowsForSelection(*page, *multiSelectUI, *selectUI, layer.getSelectedTiles().size(),
                                                  immediate);
}

void PuzzlePiecesControls::showSelectionAverages()
{
    if (selectUI != nullptr)
        TileControlDispatch::showSelectionAverages(layer, *selectUI);
}

void PuzzlePiecesControls::controlChanged(juce::Component* sender)
{
    // A null sender carries no operation, so only the common ending runs, as in the collage.
    if (sender == nullptr)
    {
        layer.finishChange();
        return;
    }
    const juce::String name = sender->getName();
    // The order matters: handleJigsawControl answers false for a button it has dealt with
    // completely, and && then skips both the shared dispatch and finishChange. For "gridButton" it
    // puts the selected pieces back and answers true, so the dispatch still gets the button and
    // decides about the ending.
    if (handleJigsawControl(name) && TileControlDispatch::apply(layer, toolOptions, *sender))
        layer.finishChange();
}

// Returns whether the shared dispatch should still see the control. A name it does not know gives
// true, so the ordinary sliders pass through untouched.
bool PuzzlePiecesControls::handleJigsawControl(const juce::String& name)
{
    if (name == "autoGenerateButton")
    {
        openWizard();
        return false;
    }
    if (name == "inverseButton")
    {
        layer.invertSelectedShapes();
        return false;
    }
    // The slider buttons mark the pieces as moved before the shared dispatch sees the same press.
    if (name == "tileRotationSliderButton" || name == "tileLocationSliderButton")
        layer.markSelectedMoved();
    else if (name == "gridButton")
        layer.putBackSelected();
    return true;
}

// Works in a fixed order: an earlier wizard hands over, the layer gets its layout tool and a
// selected shape, the new wizard is filled and shown, and the cut preview starts last. An earlier
// wizard blocks a new one only while its slide-in is found and not closing.
void PuzzlePiecesControls::openWizard()
{
    // A second press while the wizard is still sliding in opens no second one.
    if (wizard != nullptr)
        if (auto* shown =
                dynamic_cast<PuzzleSlideInComponent*>(findAncestorComponentByName(wizard, "puzzleSlideInComponent"));
            shown != nullptr && !shown->isClosing())
            return;
    // The wizard sliding out is done with the layer before the next one opens.
    if (wizard != nullptr)
        wizard->handOver();
    // The tool is requested only while the layer has none; without an application instance the
    // wizard opens without it.
    if (layer.layoutPlacementTool == nullptr)
        if (LayerApplication* application = LayerApplication::getInstance())
            layer.adoptLayoutTool(application->createPlacementTool("layoutPlacementTool", layer));
    layer.selectFirstShape();

    auto opened = std::make_unique<PuzzlePiecesWizard>(&layer);
    opened->setAutoTileData(&layer.getPuzzleData());
    // Set before the slide-in is made, because showInvertControls reaches the popover through this
    // member.
    wizard = opened.get();
    showInvertControls(layer.hasShapes());

    auto slideIn = std::make_unique<PuzzleSlideInComponent>("puzzleSlideInComponent", opened.get());
    slideIn->showContent("Auto Generate", opened.get());
    if (slideIn->getParentComponent() == nullptr)
        return;        // no column to show it in
    opened.release();  // the slide-in deletes it with itself
    slideIn.release(); // deletes itself once it has slid out
    // Started only once the slide-in has a parent. On the early return above the local owners
    // delete the slide-in and then the wizard, and no preview is left running.
    layer.beginCutPreview();
}

void PuzzlePiecesControls::showInvertControls(bool shown)
{
    // Callers such as customShapeLoaded and layoutSelectionChanged do not check for an open
    // wizard, so this does it for them.
    if (wizard == nullptr || wizard->getPopover() == nullptr)
        return;
    wizard->getPopover()->inverseButton.setVisible(shown);
    wizard->getPopover()->inverseLabel.setVisible(shown);
}

void PuzzlePiecesControls::imageListItemChosen(juce::Component* list, int index)
{
    const juce::String name = list != nullptr ? list->getName() : juce::String();
    if (name == "addShapeImageList" || name == "conformShapeImageList")
    {
        // The list's name picks both the group and the operation: index 2 in "addShapeImageList"
        // takes the third name of "Puzzle_Cutout" and adds it as a cutout, while index 2 in the
        // other list takes the third name of "Puzzle_Conform" and makes it the conform shape.
        const bool cutout = name == "addShapeImageList";
        const juce::String item = itemName(cutout ? "Puzzle_Cutout" : "Puzzle_Conform", index);
        if (item.isEmpty())
            return;
        if (cutout)
            layer.addCutoutShape(item);
        else
            layer.chooseConformShape(item);
        showInvertControls(layer.hasShapes());
    }
    else if (name == "backgroundPaperImageList")
    {
        if (const juce::String paper = itemName("ScrapbookPapers", index); paper.isNotEmpty())
            layer.background.paper = paper;
        layer.saveUndoState();
        layer.layerChanged(nullptr);
    }
}

void PuzzlePiecesControls::customShapeLoaded(SxRef<SxImageAlphaByte> image, juce::Component* sender)
{
    const juce::String name = sender != nullptr ? sender->getName() : juce::String();
    // Holds the layer's answer for the two known buttons; a null sender or another name leaves the
    // method before it is looked at.
    bool taken = false;
    if (name == "addCustomShapeButton")
        taken = layer.addCustomCutoutShape(std::move(image));
    else if (name == "addCustomShapeButton2")
        taken = layer.setCustomConformShape(std::move(image));
    else
        return;
    // A refused shape brings up the notice and leaves the invert controls as they were.
    if (!taken)
    {
        showRefusedShape();
        return;
    }
    showInvertControls(layer.hasShapes());
}

juce::String PuzzlePiecesControls::getChosenConformShape() const
{
    // An empty string means no wizard or popover, and equally no valid entry chosen, since
    // itemName turns an index out of range into one.
    if (wizard == nullptr || wizard->getPopover() == nullptr)
        return {};
    return itemName("Puzzle_Conform", wizard->getPopover()->conformShapeImageList.getSelectedIndex());
}

void PuzzlePiecesControls::layoutSelectionChanged()
{
    // Here the selected shape counts, whereas after adding a shape it is enough that the layer has
    // some: with shapes present but none selected, the invert controls are hidden.
    showInvertControls(layer.hasSelectedShape());
}

juce::String PuzzlePiecesControls::itemName(const juce::String& group, int index) const
{
    // The names are fetched on each call, so the index is checked against the list as it is now;
    // in a group of five, 0 to 4 give a name, and -1 or 5 gives an empty string.
    const juce::StringArray names = itemNames(group);
    return juce::isPositiveAndBelow(index, names.size()) ? names[index] : juce::String();
}
