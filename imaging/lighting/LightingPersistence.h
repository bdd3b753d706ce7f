#pragma once

#include "PackedColor.h"

#include <juce_core/juce_core.h>

#include <memory>

class SxPropertySet;

// How the lighting settings are written into property sets: numbers as text,
// colours as four bytes under ".red", ".green", ".blue" and ".alpha", and each
// object as one nested set under its key.
namespace LightingPersistence
{
    void saveColor(SxPropertySet& set, const juce::String& prefix, PackedColor color);

    // Each byte is the low byte of its stored number truncated through float;
    // missing bytes are 0.
    PackedColor readColor(const SxPropertySet& set, const juce::String& prefix);

    float readFloat(const SxPropertySet& set, const juce::String& key, float missing = 0.0f);
    bool readFlag(const SxPropertySet& set, const juce::String& key);

    void storeNested(SxPropertySet& set, const juce::String& key, const SxPropertySet& nested);

    // The nested set under key, or null when the key holds none.
    std::unique_ptr<SxPropertySet> readNested(const SxPropertySet& set, const juce::String& key);
} // namespace LightingPersistence
