/*
 * Finds, orders, names and deletes the preset files and preview pictures kept in the product's
 * folders. Listings go through addFiles and then sortByPath, so indices from displayOrder refer to
 * the array that was passed in and hold only while it is unchanged. A file's name without its
 * extension ties the rest together: it marks favourites, matches a preset with its picture, and is
 * stored in the semicolon-separated favourites text.
 */
#include "PresetLibrary.h"

#include "Folders.h"

#include <algorithm>

namespace
{
    bool isPresetFile(const juce::File& file)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase(".pre") || name.endsWithIgnoreCase(".prel");
    }

    void sortByPath(juce::Array<juce::File>& files)
    {
        // The full path is compared, so in a listing of two folders the files are ordered by
        // folder path before file name.
        std::sort(files.begin(), files.end(),
                  [](const juce::File& a, const juce::File& b)
                  { return a.getFullPathName().compareIgnoreCase(b.getFullPathName()) < 0; });
    }

    void addFiles(juce::Array<juce::File>& out, const juce::File& folder, bool (*accept)(const juce::File&),
                  int whatToLookFor = juce::File::findFiles)
    {
        // A missing folder adds nothing, so listings of it come out empty instead of failing.
        if (!folder.isDirectory())
            return;
        for (const juce::File& file : folder.findChildFiles(whatToLookFor, false, "*"))
            if (accept(file))
                out.add(file);
    }

    bool holdsPresetNamed(const juce::File& folder, const juce::String& name)
    {
        return folder.getChildFile(name + ".pre").existsAsFile() || folder.getChildFile(name + ".prel").existsAsFile();
    }

    juce::File productFolder(const juce::String& productName)
    {
        return juce::File(juce::String(platform::applicationDataFolder().string())).getChildFile(productName);
    }
} // namespace

juce::File PresetLibrary::effectFolder(const juce::String& productName)
{
    return productFolder(productName).getChildFile("EffectPresets");
}

juce::File PresetLibrary::layerFolder(const juce::String& productName)
{
    return productFolder(productName).getChildFile("Layer_Presets");
}

juce::Array<juce::File> PresetLibrary::listPresets(const juce::File& effects, const juce::File& layers,
                                                   bool withLayerFolder)
{
    juce::Array<juce::File> files;
    addFiles(files, effects, isPresetFile);
    if (withLayerFolder)
        addFiles(files, layers, isPresetFile);
    sortByPath(files);
    return files;
}

juce::Array<juce::File> PresetLibrary::listPictures(const juce::File& folder)
{
    juce::Array<juce::File> files;
    addFiles(files, folder, [](const juce::File& file) { return file.getFileName().endsWithIgnoreCase(".jpg"); });
    sortByPath(files);
    return files;
}

juce::String PresetLibrary::nameOf(const juce::File& preset)
{
    return preset.getFileNameWithoutExtension();
}

std::vector<int> PresetLibrary::displayOrder(const juce::Array<juce::File>& presets,
                                             const juce::StringArray& favourites)
{
    std::vector<int> order;
    // Two passes keep the given order within each group: for A, B, C with C as favourite the
    // result is 2, 0, 1. Names must match in letter case too.
    for (const bool favouritePass : { true, false })
        for (int i = 0; i < presets.size(); ++i)
            if (favourites.contains(nameOf(presets[i]), false) == favouritePass)
                order.push_back(i);
    return order;
}

juce::StringArray PresetLibrary::parseFavourites(const juce::String& stored)
{
    juce::StringArray names;
    juce::String text = stored.trim();
    // Only text closed by a semicolon becomes a name: "A;;B;C" gives A and B, because the repeated
    // semicolon is trimmed off and C has no end mark.
    for (int end = text.indexOfChar(';'); end >= 0; end = text.indexOfChar(';'))
    {
        names.add(text.substring(0, end));
        text = text.substring(end).trimCharactersAtStart(";");
    }
    return names;
}

juce::String PresetLibrary::formatFavourites(const juce::StringArray& favourites)
{
    juce::String text;
    // Each name, the last one included, gets its semicolon, as parseFavourites drops an unclosed
    // one.
    for (const juce::String& name : favourites)
        text << name << ";";
    return text;
}

bool PresetLibrary::isAcceptableName(const juce::String& name)
{
    // A semicolon would split the name in two when the favourites are read back; a slash, a
    // backslash or ".." could lead out of the preset folder.
    if (name.isEmpty() || name.startsWithChar('.') || name.contains("..") || name.containsAnyOf("/\\;"))
        return false;
    for (const juce::juce_wchar c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool PresetLibrary::deletePreset(const juce::File& preset, const juce::File& effects, const juce::File& layers)
{
    // A preset that is already gone passes both tests, so its leftover pictures are still cleared;
    // a folder of that name fails the second.
    if (preset.existsAsFile() && !preset.deleteFile())
        return false;
    if (preset.exists())
        return false;
    const juce::String name = nameOf(preset);
    // Runs after the preset is deleted, so that it no longer counts as a user of the picture. Each
    // folder is judged by itself: removing Sky.pre keeps Sky.jpg while Sky.prel lies beside it. A
    // picture that cannot be deleted does not change the answer.
    for (const juce::File& folder : { effects, layers })
        if (!holdsPresetNamed(folder, name))
            for (const juce::File& picture : listPictures(folder))
                if (nameOf(picture) == name)
                    picture.deleteFile();
    return true;
}

juce::Array<juce::File> PresetLibrary::listFolders(const juce::File& folder)
{
    juce::Array<juce::File> folders;
    // Accepts whatever the search finds, since it is already limited to the folder's direct
    // subfolders.
    addFiles(
        folders, folder, [](const juce::File&) { return true; }, juce::File::findDirectories);
    sortByPath(folders);
    return folders;
}
