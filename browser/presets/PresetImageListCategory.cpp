/*
 * Builds a preset folder's path from base folder, folder name and optional sub-folder.
 */
#include "PresetImageListCategory.h"

juce::File PresetImageListCategory::getPresetFolder(const juce::String& subFolder) const
{
    const juce::File folder = presetBaseFolder().getChildFile(getFolderName());
    return subFolder.isEmpty() ? folder : folder.getChildFile(subFolder);
}
