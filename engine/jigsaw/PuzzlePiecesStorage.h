#pragma once

#include "LayerSaveOptions.h"
#include "SxImageAlphaByte.h"

#include <juce_graphics/juce_graphics.h>

class SxPropertySet;

// An alpha image stored under key: as a listed image of the set for undo
// snapshots and copies, else in its compressed form.
void saveAlphaImageEntry(SxPropertySet& set, const juce::String& key, const SxImageAlphaByte* image,
                         const LayerSaveOptions& options);
// The image saveAlphaImageEntry stored, with a reference of the caller's own;
// null when the set holds none.
SxRef<SxImageAlphaByte> loadAlphaImageEntry(const SxPropertySet& set, const juce::String& key,
                                            const LayerSaveOptions& options);
// The point stored under prefix + ".x" and prefix + ".y"; missing values read as 0.
juce::Point<float> loadStoredPoint(const SxPropertySet& set, const juce::String& prefix);
