#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The user's presets as the style browser shows them: the two preset folders,
// their listing and order, the favourites and the names a preset may take.
// Files only; no GUI. Safe on any thread (nothing is kept between calls).
namespace PresetLibrary
{
    // "<application data>/<product name>/EffectPresets" and ".../Layer_Presets".
    juce::File effectFolder(const juce::String& productName);
    juce::File layerFolder(const juce::String& productName);

    // The preset files (names ending exactly in ".pre" or ".prel", any case) of
    // the effect folder and, with `withLayerFolder`, of the layer folder; not
    // recursive, hidden files kept. Sorted by full path ignoring case, so every
    // effect-folder preset comes before every layer-folder one. A missing
    // folder lists nothing.
    juce::Array<juce::File> listPresets(const juce::File& effects, const juce::File& layers, bool withLayerFolder);

    // The folders directly inside a folder (not recursive), sorted the same
    // way; nothing for a missing folder.
    juce::Array<juce::File> listFolders(const juce::File& folder);

    // The ".jpg" files of a folder, sorted the same way; nothing for a missing folder.
    juce::Array<juce::File> listPictures(const juce::File& folder);

    // A preset's name: its file name without the extension.
    juce::String nameOf(const juce::File& preset);

    // Indexes into `presets`: first the favourites (names compared exactly),
    // then the rest, each group in list order.
    std::vector<int> displayOrder(const juce::Array<juce::File>& presets, const juce::StringArray& favourites);

    // The stored favourites text: each name followed by ";". Reading trims
    // white space at both ends, takes the text before each ";" as a name,
    // skips runs of ";" and ignores the text after the last one.
    juce::StringArray parseFavourites(const juce::String& stored);
    juce::String formatFavourites(const juce::StringArray& favourites);

    // Whether the user may save a preset under this name: not empty, no path
    // separator, no "..", no control character, no leading "." and no ";"
    // (which separates the stored favourites).
    bool isAcceptableName(const juce::String& name);

    // Deletes the preset file (a missing file counts as deleted) and then the
    // same-named pictures (listPictures: ".jpg" in any letter case) of each
    // folder that holds no preset of that name any more. False, with nothing
    // deleted, when the preset stays.
    bool deletePreset(const juce::File& preset, const juce::File& effects, const juce::File& layers);
} // namespace PresetLibrary
