/*
 * Copies the presets in the resource pack's group to a folder. install decides whether the folder
 * may be touched, then filters the item names and hands each to writeItem, which loads the entry
 * into memory before the target is opened.
 */
#include "DefaultPresets.h"

#include "Folders.h"
#include "ReplacingFile.h"
#include "ResourcePack.h"

namespace
{
    const char* const presetGroup = "Layer_Presets";

    bool isPlainFileName(const juce::String& name)
    {
        return name.isNotEmpty() && !name.containsAnyOf("/\\") && !name.contains("..");
    }

    bool writeItem(ResourcePack& pack, const juce::String& name, const juce::File& target)
    {
        juce::MemoryBlock bytes;
        if (!pack.readEntry(presetGroup, name, bytes))
            return false;
        ReplacingFile file(target.getFullPathName().toStdString());
        // commit runs only after a successful write, so a partly written preset does not take the
        // target's name.
        return file.write(bytes.getData(), bytes.getSize()) && file.commit();
    }
} // namespace

juce::File DefaultPresets::effectPresetFolder(const juce::String& productName)
{
    return juce::File(juce::String(platform::applicationDataFolder().string()))
        .getChildFile(productName)
        .getChildFile("EffectPresets");
}

int DefaultPresets::install(ResourcePack& pack, const juce::File& folder, bool force)
{
    // An existing folder counts as installed even when it is empty.
    if (folder.isDirectory() && !force)
        return 0;
    if (!folder.createDirectory())
        return 0;

    int written = 0;
    for (const juce::String& name : pack.getIndex().getItemNames(presetGroup, true))
    {
        const juce::File target = folder.getChildFile(name);
        if (isPlainFileName(name) && !target.isDirectory() && writeItem(pack, name, target))
            ++written;
    }
    return written;
}
