/*
 * Packs one property set into a single text value of another and unpacks it again; a key whose
 * text does not parse as XML gives null, not an empty set.
 */
#include "NestedPropertySet.h"

#include "SxPropertySet.h"

void storeNestedSet(SxPropertySet& set, const juce::String& key, const SxPropertySet& nested)
{
    const std::unique_ptr<juce::XmlElement> xml = nested.createXml();
    set.setValue(key, xml.get());
}

std::unique_ptr<SxPropertySet> readNestedSet(const SxPropertySet& set, const juce::String& key)
{
    const std::unique_ptr<juce::XmlElement> xml = set.getXmlValue(key);
    if (xml == nullptr)
        return nullptr;
    auto nested = std::make_unique<SxPropertySet>();
    nested->restoreFromXml(*xml);
    return nested;
}
