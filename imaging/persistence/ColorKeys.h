#pragma once

#include "PackedColor.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

// A colour stored as four integer keys: the name followed by ".red", ".green",
// ".blue" and ".alpha", written in that order.
void saveColorKeys(SxPropertySet& set, const juce::String& name, PackedColor color);

// Each byte is the low byte of its stored number truncated through float;
// missing bytes read as 0, so a colour without keys is transparent black.
PackedColor loadColorKeys(const SxPropertySet& set, const juce::String& name);
