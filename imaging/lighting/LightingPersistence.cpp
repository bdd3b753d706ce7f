#include "LightingPersistence.h"

#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>
#include <limits>

float LightingPersistence::readFloat(const SxPropertySet& set, const juce::String& key, float missing)
{
    // Compared as a double: a double beyond the float range has no float value.
    const double value = set.getDoubleValue(key, missing);
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return missing;
    return static_cast<float>(value);
}

float LightingPersistence::readFloatWithin(const SxPropertySet& set, const juce::String& key, float missing,
                                           float lowest, float highest)
{
    return std::clamp(readFloat(set, key, missing), lowest, highest);
}

bool LightingPersistence::readFlag(const SxPropertySet& set, const juce::String& key)
{
    return set.getDoubleValue(key) != 0.0;
}
