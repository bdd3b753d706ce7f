#pragma once

#include <juce_core/juce_core.h>

class ResourcePack;

// The presets shipped inside the resource pack (its group "Layer_Presets")
// and their place among the user's presets.
namespace DefaultPresets
{
    // "<application data>/<product name>/EffectPresets".
    juce::File effectPresetFolder(const juce::String& productName);

    // When the folder does not exist yet, or with `force`, writes every item of
    // the pack's "Layer_Presets" group into it under the item's name (with its
    // extension), each through a temporary file, so a failure never leaves half
    // a file. Items whose names hold a separator or ".." are skipped, and so is
    // an item whose name is taken by a folder. Otherwise nothing is written, so
    // presets the user changed or deleted stay as they are. Failures are
    // silent; answers how many files were written.
    int install(ResourcePack& pack, const juce::File& folder, bool force);
} // namespace DefaultPresets
