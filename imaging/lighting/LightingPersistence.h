#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;

// How the lighting settings read their numbers back: stored as text, read
// through float, a missing key giving the caller's value.
namespace LightingPersistence
{
    float readFloat(const SxPropertySet& set, const juce::String& key, float missing = 0.0f);
    bool readFlag(const SxPropertySet& set, const juce::String& key);
} // namespace LightingPersistence
