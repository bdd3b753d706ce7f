/*
 * Takes a preset from the name dialog to the written file. askForName opens the dialog, which
 * answers through nameEntered; a usable name goes on to save, by way of a question if the name is
 * taken. Both ways of writing, at once or as a job, end in finished, which relies on the target
 * noted when the save began. The open dialog and the running job are the state that holds back a
 * second request.
 */
#include "PresetSaveFlow.h"

#include "Layer.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "PresetLibrary.h"
#include "PresetWriter.h"
#include "SavePresetActivityWindow.h"
#include "SxAlertComponent.h"
#include "SxNamingDialog.h"
#include "SxOkCancelAlert.h"

namespace
{
    const char* const effectDialogName = "PresetSaveDialog";
    const char* const layerDialogName = "PresetLayersSaveDialog";
} // namespace

PresetSaveFlow::PresetSaveFlow(LayerManager& layerStack, juce::Component& parent,
                               std::function<juce::File()> presetFolder,
                               std::function<void(const juce::File&)> whenSaved)
    : layers(layerStack), busyParent(parent), folder(std::move(presetFolder)), saved(std::move(whenSaved))
{
}

PresetSaveFlow::~PresetSaveFlow()
{
    // The question's handler captures this object, so an open question must not call it after
    // destruction.
    if (question != nullptr)
        question->forget();
}

void PresetSaveFlow::askForName(bool layerPreset)
{
    // The dialog is held by a SafePointer, which turns null when the dialog is deleted, so no call
    // is needed to allow the next one.
    if (dialog != nullptr || job != nullptr)
        return;
    dialog = new SxNamingDialog(layerPreset ? layerDialogName : effectDialogName, this,
                                layerPreset ? "Save selected Layer(s) as Preset" : "Save Preset");
}

void PresetSaveFlow::nameEntered(juce::String name, juce::Component* sender)
{
    if (sender == nullptr || name.isEmpty())
        return;
    // The dialog's component name is all that tells a layer preset from an effect preset here; a
    // sender with neither name is ignored.
    const bool layerPreset = sender->getName() == layerDialogName;
    if (!layerPreset && sender->getName() != effectDialogName)
        return;
    if (!PresetLibrary::isAcceptableName(name))
    {
        new SxAlertComponent("InvalidPresetName", "Invalid Preset Name",
                             "A preset name cannot hold \"/\", \"\\\", \";\" or \"..\", start with \".\" or hold "
                             "control characters.",
                             nullptr);
        return;
    }
    const juce::File presets = folder();
    // Either extension counts: saving an effect preset "Sunset" asks first even if only
    // "Sunset.prel" exists.
    if (!presets.getChildFile(name + ".pre").existsAsFile() && !presets.getChildFile(name + ".prel").existsAsFile())
    {
        save(name, layerPreset);
        return;
    }
    question = sx::askOkCancel("Replace Preset?",
                               "You already have a preset named \"" + name + "\". Would you like to replace it?",
                               [this, name, layerPreset](bool replace)
                               {
                                   // Cleared before anything else, so that the destructor does not
                                   // reach for a question already answered.
                                   question = nullptr;
                                   if (onReplaceAnswered)
                                       onReplaceAnswered();
                                   if (replace)
                                       save(name, layerPreset);
                                   else
                                       startTimer(layerPreset ? reopenLayerDialogTimer : reopenEffectDialogTimer, 400);
                               });
}

bool PresetSaveFlow::save(const juce::String& name, bool layerPreset)
{
    if (job != nullptr)
        return false;
    SxPropertySet settings = settingsToSave(layerPreset);
    SxImageRgbaBytes* render = layers.render(nullptr, false, false);
    // The clone keeps the picture unchanged while a job writes it. Without a render an empty image
    // stands in, so the preset can still be saved.
    auto picture = SxRef<SxImageRgbaBytes>::adopt(render != nullptr ? render->clone() : new SxImageRgbaBytes());
    if (!picture)
        return false;
    if (onSaving)
        onSaving();
    const auto kind = layerPreset ? PresetFiles::Kind::layer : PresetFiles::Kind::effect;
    target = PresetWriter::targetFor(folder(), name, kind);
    if (!withLayers)
    {
        // The outcome goes to finished alone; the true returned here says only that the save was
        // carried through, even if writing failed.
        finished(PresetWriter::save(folder(), name, kind, settings, *picture));
        return true;
    }
    job = std::make_unique<SavePresetActivityWindow>(busyParent, folder(), name, kind, std::move(settings),
                                                     std::move(picture));
    job->start(
        [this]
        {
            // The result is read before reset deletes the job. The job is gone before finished
            // runs, so isSaving is already false when `saved` is called.
            const bool written = job->succeeded();
            job.reset();
            finished(written);
        });
    return true;
}

SxPropertySet PresetSaveFlow::settingsToSave(bool layerPreset) const
{
    SxPropertySet settings;
    // Selected layers come first, whatever withLayers says. With no effect layer in the last case
    // the settings stay empty.
    if (layerPreset)
        layers.saveSelectedLayersToPropertySet(settings);
    else if (withLayers)
        layers.saveLayersToPropertySet(settings, LayerSaveOptions());
    else if (Layer* effect = layers.getFirstEffectLayer())
        effect->saveToPropertySet(settings, LayerSaveOptions());
    return settings;
}

void PresetSaveFlow::finished(bool written)
{
    if (!written)
    {
        new SxAlertComponent("PresetNotSaved", "Preset Not Saved",
                             "The preset could not be written to \"" + target.getFullPathName() +
                                 "\". Any earlier preset of that name is unchanged.",
                             nullptr);
        return;
    }
    saved(target);
}

void PresetSaveFlow::timerCallback(int timerId)
{
    // A MultiTimer repeats until stopped; without this the dialog would be asked for every 400 ms.
    // The timer's id carries the preset kind over the wait: 513 reopens the layer dialog, 512 the
    // effect dialog.
    stopTimer(timerId);
    askForName(timerId == reopenLayerDialogTimer);
}
