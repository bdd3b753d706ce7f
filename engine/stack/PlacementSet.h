#pragma once

#include "LayerSaveOptions.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

// Where a placement keeps its own keys under its key: a child set for an undo
// snapshot or a layer copy, a nested set (XML text) in a stored file.
void storePlacementSet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                       const SxPropertySet& own);

// The placement's own keys stored under key the same way; an empty set when
// there are none.
SxPropertySet readPlacementSet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key);
