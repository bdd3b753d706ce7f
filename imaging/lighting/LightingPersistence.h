#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;

// How the stored settings read their numbers back: stored as text, read
// through float, a missing key giving the caller's value. A stored number that
// is not finite as a float (a damaged or hostile file: "inf", "nan", 1e300)
// reads as the caller's value too, so no render ever sees one.
namespace LightingPersistence
{
    float readFloat(const SxPropertySet& set, const juce::String& key, float missing = 0.0f);
    // readFloat held to [lowest, highest].
    float readFloatWithin(const SxPropertySet& set, const juce::String& key, float missing, float lowest,
                          float highest);
    bool readFlag(const SxPropertySet& set, const juce::String& key);
} // namespace LightingPersistence
