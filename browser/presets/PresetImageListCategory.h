#pragma once

#include "PresetImageList.h"

// The thumbnail list of the category style browser: it lists the presets of
// one folder inside the effect-preset folder, the one its folder name names.
class PresetImageListCategory : public PresetImageList
{
public:
    // The selected folder, then the sub-folder when not empty.
    juce::File getPresetFolder(const juce::String& subFolder) const override;
};
