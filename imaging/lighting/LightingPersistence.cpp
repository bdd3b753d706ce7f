#include "LightingPersistence.h"

#include "SxPropertySet.h"

float LightingPersistence::readFloat(const SxPropertySet& set, const juce::String& key, float missing)
{
    return static_cast<float>(set.getDoubleValue(key, missing));
}

bool LightingPersistence::readFlag(const SxPropertySet& set, const juce::String& key)
{
    return set.getDoubleValue(key) != 0.0;
}
