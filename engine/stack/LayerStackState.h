#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;

// The keys under which a layer stack, or the selected layers of a stack, are
// stored in a property set, and the helpers that read them back safely.
namespace LayerStackState
{
    inline const char* const layerCountKey = "LayerCount";
    inline const char* const selectedLayerKey = "SelectedLayer";
    inline const char* const activeUndoLayerKey = "ActiveUndoLayer";

    juce::String classNameKey(int i);
    juce::String effectDictionaryKey(int i);
    juce::String subLayerCountKey(int i);
    juce::String subLayerClassNameKey(int i, int j);
    juce::String subLayerEffectDictionaryKey(int i, int j);

    // A stored count bounded by what the set can hold: every stored layer or
    // sub-layer has a class-name pair of its own, so no count exceeds the number
    // of pairs. Negative counts become 0.
    int boundedCount(const SxPropertySet& set, int storedCount);

    // Stores a set as the one-line XML text of its property list.
    void storeAsXmlText(SxPropertySet& target, const juce::String& key, const SxPropertySet& nested);

    // Restores the set from the XML text under the key; false (and the set
    // untouched) when the key is missing or its text does not parse.
    bool restoreFromXmlText(const SxPropertySet& source, const juce::String& key, SxPropertySet& nested);
} // namespace LayerStackState
