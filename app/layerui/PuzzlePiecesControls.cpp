/*
 * Builds the adjust page of a puzzle pieces layer and turns its controls' changes into calls on
 * that layer. Panels report through PanelReports to the layer's own controlChanged, while
 * controlChanged here sorts a sender by its component name, so names are the contract between
 * panels and this code. Some sliders write straight into layer fields through bound pointers; the
 * others act on the selected pieces. In the other direction, selectionChanged shows the panels
 * that fit the selection and fills them with its averages.
 */
#include "PuzzlePiecesControls.h"

#include "AdjustPage.h"
#include "ImageChooser.h"
#include "JigsawPanels.h"
#include "LayerCallback.h"
#include "PuzzlePieces.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSliderPro.h"
#include "SxRoundRectangleButton.h"
#include "SxSliderComposites.h"

#include <map>

namespace
{
    using PieceSetting = float PhotoJoinerPlacement::*;

    // The piece panel's sliders and the piece setting each one writes and shows.
    const std::map<juce::String, PieceSetting>& pieceSliders()
    {
        // One branch of handleTileControl serves all of these through the member pointer. The curl
        // slider is left out because it goes through setCurlOnSelected instead.
        static const std::map<juce::String, PieceSetting> sliders {
            { "paperFadeSlider", &PhotoJoinerPlacement::paperFade },
            { "contrastSliderPro", &PhotoJoinerPlacement::contrastVariation },
            { "colorSliderPro", &PhotoJoinerPlacement::colorVariation },
            { "saturationSlider", &PhotoJoinerPlacement::saturation },
            { "paperTextureSlider", &PhotoJoinerPlacement::paperTexture },
            { "paperTextureScaleSlider", &PhotoJoinerPlacement::paperTextureScale },
            { "grainSlider", &PhotoJoinerPlacement::grain },
        };
        return sliders;
    }

    // Names whose bound value is all there is to a change.
    bool changesNothingElse(const juce::String& name)
    {
        // A name listed here makes handleTileControl return false, so controlChanged does not call
        // finishChange for it.
        static const juce::StringArray names { "tileSizeSlider",    "tileRotationSlider",  "tileLocationSlider",
                                               "imageShiftSlider",  "saturateShiftSlider", "addTilesSlider",
                                               "autoGenerateButton" };
        return names.contains(name);
    }

    // The kit slider row of that name below the panel; null when there is none.
    SxSlider* findSliderRow(juce::Component& panel, const juce::String& name)
    {
        // With several rows of the same name, the first in the order of collectDescendants wins.
        juce::Array<juce::Component*> descendants;
        sx::collectDescendants(panel, descendants);
        for (juce::Component* component : descendants)
            if (auto* row = dynamic_cast<SxSlider*>(component); row != nullptr && row->getName() == name)
                return row;
        return nullptr;
    }

    // Sets the row without notification: a reported change would come back through controlChanged
    // and write the shown average onto every selected piece. A name without a row is passed over.
    void showValue(juce::Component& panel, const juce::String& name, float value)
    {
        SxSlider* row = findSliderRow(panel, name);
        if (auto* pro = dynamic_cast<SxLabelSliderPro*>(row))
            pro->setValue(value, juce::dontSendNotification);
        else if (row != nullptr)
            row->innerSlider->setValue(value, juce::dontSendNotification);
    }
} // namespace

// The reports object gets the layer, not this object, so panel changes enter through the layer.
PuzzlePiecesControls::PuzzlePiecesControls(PuzzlePieces& owner) : layer(owner), reports(owner)
{
}

void PuzzlePiecesControls::PanelReports::controlChanged(juce::Component* control)
{
    layer.controlChanged(control);
}

void PuzzlePiecesControls::build()
{
    // Without a page no panel is made; the methods below therefore test their page or panel
    // pointer before using it.
    page = dressAdjustPage(layer);
    if (page == nullptr)
        return;

    mainUI = addPanelRow(*page, std::make_unique<PhotoJoinerMainUI>());
    mainUI->uiCallback = &reports;

    // The panel is set up before the move, because the local pointer is empty once addPanelRow has
    // taken it.
    auto multi = std::make_unique<PuzzlePiecesMultiSelectUI>();
    multi->uiCallback = &reports;
    multi->setAlpha(0.0f);
    // The sliders keep the addresses of layer fields, so the layer must outlive the panels bound
    // to it.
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

    // The rows are laid out once before the selection decides which of them show; the true below
    // makes that first change without animation.
    page->layoutItems();
    enablePanelsForSelection(true);
    layer.updateUI();
}

// Brings the controls in line with the layer's state; the null tests cover a page that was not
// built.
void PuzzlePiecesControls::update()
{
    if (mainUI2 != nullptr)
    {
        mainUI2->tileBackgroundColorPicker.setVisible(layer.tileBackgroundShown);
        mainUI2->itemBackgroundLabel.setVisible(layer.tileBackgroundShown);
    }
    if (mainUI != nullptr)
        mainUI->autoGenerateButton.setEnabled(layer.isVisible());
}

void PuzzlePiecesControls::selectionChanged()
{
    enablePanelsForSelection(false);
    showSelectionAverages();
}

// Nothing selected hides both selection rows, one piece shows selectUI alone, and two or more show
// multiSelectUI as well. An immediate change relayouts in 0 ms, any other in selectionLayoutMs.
void PuzzlePiecesControls::enablePanelsForSelection(bool immediate)
{
    if (page == nullptr)
        return;
    const size_t selected = layer.getSelectedTiles().size();
    SxLayoutController& rows = *page->getController();
    rows.clearPendingVisibility();
    rows.setRowVisible(multiSelectUI, selected > 1);
    rows.setRowVisible(selectUI, selected > 0);
    page->relayout(immediate ? 0 : selectionLayoutMs, false);
}

void PuzzlePiecesControls::showSelectionAverages()
{
    // When the layer gives no averages, the controls keep the values they showed last.
    const std::optional<PhotoJoiner::SelectionAverages> averages = layer.getSelectionAverages();
    if (selectUI == nullptr || !averages)
        return;
    const std::pair<const char*, float> values[] = {
        { "contrastSliderPro", averages->contrastVariation },
        { "colorSliderPro", averages->colorVariation },
        { "saturationSlider", averages->saturation },
        { "curlSlider", averages->curl },
        { "paperTextureSlider", averages->paperTexture },
        { "paperTextureScaleSlider", averages->paperTextureScale },
        { "paperFadeSlider", averages->paperFade },
        { "grainSlider", averages->grain },
    };
    for (const auto& [name, value] : values)
        showValue(*selectUI, name, value);
    // A missing descendant or one of another type casts to null and is skipped.
    if (auto* chip = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(*selectUI, "paperFadeColorPicker")))
        chip->setColor(averages->paperFadeColor);
}

void PuzzlePiecesControls::controlChanged(juce::Component* sender)
{
    // A report without a sender has no action to choose, so it only finishes the change.
    if (sender == nullptr)
    {
        layer.finishChange();
        return;
    }
    const juce::String name = sender->getName();
    // Both handlers see the same name, in this order, and either one can return false to keep
    // finishChange from running. A false from the first also skips the second.
    if (handleJigsawControl(name) && handleTileControl(*sender, name))
        layer.finishChange();
}

// Returns whether the control should go on to handleTileControl. The rotation and location buttons
// need both: the selected pieces are marked as moved here, then varied there.
bool PuzzlePiecesControls::handleJigsawControl(const juce::String& name)
{
    if (name == "inverseButton")
    {
        layer.invertSelectedShapes();
        return false;
    }
    if (name == "tileRotationSliderButton" || name == "tileLocationSliderButton")
        layer.markSelectedMoved();
    else if (name == "gridButton")
        layer.putBackSelected();
    return true;
}

bool PuzzlePiecesControls::handleTileControl(juce::Component& sender, const juce::String& name)
{
    // Must come before the name chain, whose fall-through returns true.
    if (changesNothingElse(name))
        return false;
    if (name == "bringToFrontButton")
        layer.bringSelectedToFront();
    else if (name == "sendToBackButton")
        layer.sendSelectedToBack();
    else if (name == "cloneImageButton")
        layer.cloneSelected();
    else if (name == "tileSizeSliderButton")
        layer.varySelectedSize();
    else if (name == "tileRotationSliderButton")
        layer.varySelectedRotation();
    else if (name == "tileLocationSliderButton")
        layer.varySelectedLocation();
    else if (name == "imageShiftSliderButton")
        layer.shiftSelectedImages();
    else if (const auto setting = pieceSliders().find(name); setting != pieceSliders().end())
    {
        // The name alone does not prove the type; a sender that is no slider sets nothing, yet the
        // change is still finished.
        if (auto* slider = dynamic_cast<juce::Slider*>(&sender))
            layer.setOnSelected(setting->second, static_cast<float>(slider->getValue()));
    }
    else if (name == "curlSlider")
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(&sender))
            layer.setCurlOnSelected(static_cast<float>(slider->getValue()));
    }
    else if (name == "paperFadeColorPicker")
    {
        if (auto* chip = dynamic_cast<SxColorPicker*>(&sender))
            layer.setPaperFadeColorOnSelected(chip->getColor());
    }
    else if (name == "editImageToolButton")
    {
        // The weak reference turns null when the layer is deleted, so an answer that comes after
        // that is dropped. An empty file, meaning no choice, leaves the picture as it was. The
        // button itself returns false, so finishChange is not called for it.
        chooseImageFile(
            [layer = juce::WeakReference<Layer>(&layer)](const juce::File& file)
            {
                if (auto* pieces = dynamic_cast<PuzzlePieces*>(layer.get()); pieces != nullptr && file != juce::File())
                    pieces->setCustomImage(file.getFullPathName());
            });
        return false;
    }
    else if (name == "resetLightButton")
        layer.resetLight();
    else if (name == "deleteImageButton")
        layer.removeSelectedCustomImages();
    else if (name == "imagePlacementResetToolButton")
    {
        // The canvas is refreshed only when the layer has a callback; finishChange follows in
        // either case, since this branch falls through to true.
        layer.fitSelectedImages();
        layer.repaintAll(false);
        if (LayerCallback* owner = layer.getCallback())
            owner->refreshCanvas();
    }
    return true;
}
