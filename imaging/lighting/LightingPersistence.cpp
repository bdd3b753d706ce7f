/*
 * Reads stored numbers as finite floats, and flags as true for a non-zero number.
 */
#include "LightingPersistence.h"

#include "FloatToInt.h"
#include "SxPropertySet.h"

#include <algorithm>

float LightingPersistence::readFloat(const SxPropertySet& set, const juce::String& key, float missing)
{
    return finiteFloat(set.getDoubleValue(key, missing)).value_or(missing);
}

float LightingPersistence::readFloatWithin(const SxPropertySet& set, const juce::String& key, float missing,
                                           float lowest, float highest)
{
    // Clamping follows the fallback, so a missing value outside the range is limited too; lowest
    // must not exceed highest.
    return std::clamp(readFloat(set, key, missing), lowest, highest);
}

bool LightingPersistence::readFlag(const SxPropertySet& set, const juce::String& key)
{
    return set.getDoubleValue(key) != 0.0;
}
