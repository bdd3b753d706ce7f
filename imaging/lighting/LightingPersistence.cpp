#include "LightingPersistence.h"

#include "FloatToInt.h"
#include "SxPropertySet.h"

namespace
{
    uint8_t readByte(const SxPropertySet& set, const juce::String& key)
    {
        const float value = static_cast<float>(set.getDoubleValue(key));
        return static_cast<uint8_t>(truncateToInt(value) & 0xFF);
    }
} // namespace

void LightingPersistence::saveColor(SxPropertySet& set, const juce::String& prefix, PackedColor color)
{
    set.setFloat(prefix + ".red", redOf(color));
    set.setFloat(prefix + ".green", greenOf(color));
    set.setFloat(prefix + ".blue", blueOf(color));
    set.setFloat(prefix + ".alpha", alphaOf(color));
}

PackedColor LightingPersistence::readColor(const SxPropertySet& set, const juce::String& prefix)
{
    return packColor(readByte(set, prefix + ".alpha"), readByte(set, prefix + ".red"), readByte(set, prefix + ".green"),
                     readByte(set, prefix + ".blue"));
}

float LightingPersistence::readFloat(const SxPropertySet& set, const juce::String& key, float missing)
{
    return static_cast<float>(set.getDoubleValue(key, missing));
}

bool LightingPersistence::readFlag(const SxPropertySet& set, const juce::String& key)
{
    return set.getDoubleValue(key) != 0.0;
}

void LightingPersistence::storeNested(SxPropertySet& set, const juce::String& key, const SxPropertySet& nested)
{
    const std::unique_ptr<juce::XmlElement> xml = nested.createXml();
    set.setValue(key, xml.get());
}

std::unique_ptr<SxPropertySet> LightingPersistence::readNested(const SxPropertySet& set, const juce::String& key)
{
    const std::unique_ptr<juce::XmlElement> xml = set.getXmlValue(key);
    if (xml == nullptr)
        return nullptr;
    auto nested = std::make_unique<SxPropertySet>();
    nested->restoreFromXml(*xml);
    return nested;
}
