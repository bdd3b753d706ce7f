/*
 * Builds the numbered keys of a stored layer stack and moves nested property sets in and out as
 * XML. Saving and restoring share these functions, because an entry is found again only under
 * exactly the same key.
 */
#include "LayerStackState.h"

#include "SxPropertySet.h"

namespace LayerStackState
{
    juce::String classNameKey(int i)
    {
        return "ClassName" + juce::String(i);
    }

    juce::String effectDictionaryKey(int i)
    {
        return "EffectDictionary" + juce::String(i);
    }

    juce::String subLayerCountKey(int i)
    {
        return "SubLayerCount" + juce::String(i);
    }

    // The "Sub" between the numbers keeps pairs apart: layer 1, sub-layer 12 ends in 1Sub12 and
    // layer 11, sub-layer 2 in 11Sub2, where both would otherwise end in 112.
    juce::String subLayerClassNameKey(int i, int j)
    {
        return "SubLayerClassName" + juce::String(i) + "Sub" + juce::String(j);
    }

    juce::String subLayerEffectDictionaryKey(int i, int j)
    {
        return "SubLayerEffectDictionary" + juce::String(i) + "Sub" + juce::String(j);
    }

    int boundedCount(const SxPropertySet& set, int storedCount)
    {
        // The framework offers the pairs only through a non-const accessor; they are only counted here.
        const int pairs = const_cast<SxPropertySet&>(set).getAllProperties().size();
        // With 10 pairs, 500 becomes 10, -3 becomes 0 and 4 stays 4.
        return juce::jlimit(0, pairs, storedCount);
    }

    void storeAsXmlText(SxPropertySet& target, const juce::String& key, const SxPropertySet& nested)
    {
        const std::unique_ptr<juce::XmlElement> xml = nested.createXml();
        target.setValue(key, xml.get());
    }

    bool restoreFromXmlText(const SxPropertySet& source, const juce::String& key, SxPropertySet& nested)
    {
        const std::unique_ptr<juce::XmlElement> xml = source.getXmlValue(key);
        if (xml == nullptr)
            return false;
        nested.restoreFromXml(*xml);
        return true;
    }
} // namespace LayerStackState
