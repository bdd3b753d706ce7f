#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class SxPropertySet;

// An object's own keys kept as one nested set: its XML property list stored as
// the text under a key of the parent set.
void storeNestedSet(SxPropertySet& set, const juce::String& key, const SxPropertySet& nested);

// The nested set under key, or null when the key holds none.
std::unique_ptr<SxPropertySet> readNestedSet(const SxPropertySet& set, const juce::String& key);
