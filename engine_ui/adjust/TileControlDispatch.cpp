/*
 * Turns what happens on an Adjust tab into operations on a PhotoJoiner layer, and carries the
 * layer's state back into the controls. apply() goes from sender to layer: it matches the sender's
 * name, calls one layer operation, and its result tells the caller whether anything is left to do.
 * showSelectionAverages() goes the other way through showSliderValue(), which sets sliders
 * silently so that no change comes back into apply(). Both directions use the same control names,
 * so renaming a control means changing it here as well. No state is kept here apart from constant
 * lookup tables.
 */
#include "TileControlDispatch.h"

#include "ImageChooser.h"
#include "LayerCallback.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerToolOptions.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSliderPro.h"
#include "SxLayoutComponent.h"
#include "SxMainTabComponent.h"
#include "SxSlider.h"

#include <map>

namespace
{
    using PieceSetting = float PhotoJoinerPlacement::*;

    // The piece panel's sliders and the piece setting each one writes and shows.
    const std::map<juce::String, PieceSetting>& pieceSliders()
    {
        // Each entry pairs a slider name with a pointer to a PhotoJoinerPlacement member, so one
        // branch in apply() serves them all: "grainSlider" writes grain on the selection. The curl
        // slider is left out because it goes through setCurlOnSelected() instead.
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
        // Moving one of these sliders only sets an amount. For the first four, the work starts
        // when the button of the same name plus "Button" arrives in apply().
        static const juce::StringArray names { "tileSizeSlider",   "tileRotationSlider",  "tileLocationSlider",
                                               "imageShiftSlider", "saturateShiftSlider", "addTilesSlider" };
        return names.contains(name);
    }

    // The kit slider row of that name below the panel; null when there is none.
    SxSlider* findSliderRow(juce::Component& panel, const juce::String& name)
    {
        // Both type and name must match, so a component of another type that shares the name is
        // passed over. The first match wins.
        juce::Array<juce::Component*> descendants;
        sx::collectDescendants(panel, descendants);
        for (juce::Component* component : descendants)
            if (auto* row = dynamic_cast<SxSlider*>(component); row != nullptr && row->getName() == name)
                return row;
        return nullptr;
    }
} // namespace

void TileControlDispatch::showSliderValue(juce::Component& panel, const juce::String& name, float value)
{
    // A missing row gives null, which fails both branches, so the call then does nothing. The
    // SxLabelSliderPro test has to come first because such a row is an SxSlider too and would
    // otherwise be set through innerSlider.
    SxSlider* row = findSliderRow(panel, name);
    if (auto* pro = dynamic_cast<SxLabelSliderPro*>(row))
        pro->setValue(value, juce::dontSendNotification);
    else if (row != nullptr)
        row->innerSlider->setValue(value, juce::dontSendNotification);
}

void TileControlDispatch::showRowsForSelection(SxMainTabComponent& page, juce::Component& multiSelectRow,
                                               juce::Component& selectRow, size_t selected, bool immediate)
{
    SxLayoutController& rows = *page.getController();
    // Clearing comes before the two new requests, so that only what an earlier selection left
    // behind is dropped. With 0 selected both rows are hidden, with 1 only selectRow shows, and
    // with 3 both show.
    rows.clearPendingVisibility();
    rows.setRowVisible(&multiSelectRow, selected > 1);
    rows.setRowVisible(&selectRow, selected > 0);
    page.relayout(immediate ? 0 : selectionLayoutMs, false);
}

void TileControlDispatch::showSelectionAverages(const PhotoJoiner& layer, juce::Component& selectPanel)
{
    const std::optional<PhotoJoiner::SelectionAverages> averages = layer.getSelectionAverages();
    if (!averages)
        return;
    // The curl is listed here although the setting table above lacks it, since showing a value
    // needs no special call. A panel without one of these rows simply skips it.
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
    // If these values were reported as changes, apply() would write the mean to every selected
    // tile and wipe out the differences between them.
    for (const auto& [name, value] : values)
        showSliderValue(selectPanel, name, value);
    if (auto* chip = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(selectPanel, "paperFadeColorPicker")))
        chip->setColor(averages->paperFadeColor);
}

bool TileControlDispatch::apply(PhotoJoiner& layer, PhotoJoinerToolOptions& toolOptions, juce::Component& sender)
{
    const juce::String name = sender.getName();
    // The check box is recognised by pointer before any name is compared, so its name plays no
    // part.
    if (toolOptions.isMoveImageCheckbox(&sender))
    {
        layer.moveImageChecked = toolOptions.isMoveImageChecked();
        return false;
    }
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
        // The value is read from the sender itself. If it is not a juce::Slider nothing is
        // written, but the function still returns true.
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
        // The callback holds the layer weakly: if the layer is deleted before a file arrives,
        // get() gives null and nothing happens. An empty File also leaves the image as it was.
        chooseImageFile(
            [layer = juce::WeakReference<Layer>(&layer)](const juce::File& file)
            {
                if (auto* tiles = dynamic_cast<PhotoJoiner*>(layer.get()); tiles != nullptr && file != juce::File())
                    tiles->setCustomImage(file.getFullPathName());
            });
        return false;
    }
    else if (name == "resetLightButton")
        layer.resetLight();
    else if (name == "deleteImageButton")
        layer.removeSelectedCustomImages();
    else if (name == "imagePlacementResetToolButton")
    {
        // Fitting repaints the layer and refreshes the canvas here, if the layer has a callback,
        // and then still goes on to the common ending.
        layer.fitSelectedImages();
        layer.repaintAll(false);
        if (LayerCallback* owner = layer.getCallback())
            owner->refreshCanvas();
    }
    return true;
}
