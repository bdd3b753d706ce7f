#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The framework's base-64 text, "<byte count>.<characters>", read from outside.
// The framework sizes the block by the declared count before it decodes, so the
// count is checked first: decimal digits only, at most maxBytes, and no more
// than the characters after the dot can carry. False, with bytes unspecified,
// when the text is refused.
bool decodeBase64Text(const juce::String& text, juce::MemoryBlock& bytes, size_t maxBytes);
