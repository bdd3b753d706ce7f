#pragma once

#include "SxCallbacks.h"
#include "SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LayerManager;
class SavePresetActivityWindow;
class SxNamingDialog;
class SxOkCancelAlert;

// Saving the current look as a preset: asks for a name ("PresetSaveDialog",
// or "PresetLayersSaveDialog" for the selected layers as a layer preset),
// refuses names that are no plain file name, asks "Replace Preset?" when a
// preset of that name exists (declining reopens the dialog 400 ms later),
// then writes the file as a busy-box job from the stack's settings and its
// current render. Afterwards `saved` gets the file, or an alert says that
// nothing was saved. One dialog or job at a time. Message thread only.
class PresetSaveFlow : public SxNamingDialogCallback, private juce::MultiTimer
{
public:
    static constexpr int reopenEffectDialogTimer = 512;
    static constexpr int reopenLayerDialogTimer = 513;

    // `folder` answers the effect-preset folder; `busyParent` holds the busy
    // box; `saved` gets the written file on the message thread.
    PresetSaveFlow(LayerManager& layers, juce::Component& busyParent, std::function<juce::File()> folder,
                   std::function<void(const juce::File&)> saved);
    ~PresetSaveFlow() override;

    void askForName(bool layerPreset);
    void nameEntered(juce::String name, juce::Component* sender) override;
    // Writes the preset now (with layers behind the busy box); false when a
    // job runs already.
    bool save(const juce::String& name, bool layerPreset);
    bool isSaving() const { return job != nullptr; }

    // With layers (the default) an effect preset holds the whole stack and is
    // written as a busy-box job; without, it holds the settings of the effect
    // above the photo and is written at once, on the message thread.
    bool withLayers = true;
    // Runs just before a save starts; may be empty.
    std::function<void()> onSaving;
    // Runs once the "Replace Preset?" question is answered, either way, before
    // the save or the reopened dialog; may be empty.
    std::function<void()> onReplaceAnswered;

private:
    void timerCallback(int timerId) override;
    SxPropertySet settingsToSave(bool layerPreset) const;
    // The end of a save: `saved` gets the file, or an alert says that nothing was written.
    void finished(bool written);

    LayerManager& layers;
    juce::Component& busyParent;
    const std::function<juce::File()> folder;
    const std::function<void(const juce::File&)> saved;
    juce::Component::SafePointer<SxNamingDialog> dialog;
    SxOkCancelAlert* question = nullptr;
    std::unique_ptr<SavePresetActivityWindow> job;
    juce::File target;
};
