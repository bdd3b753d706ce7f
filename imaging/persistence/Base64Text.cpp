/*
 * Checks the declared byte count before the framework decodes the text.
 */
#include "Base64Text.h"

bool decodeBase64Text(const juce::String& text, juce::MemoryBlock& bytes, size_t maxBytes)
{
    // At most ten digits, so the count fits 64 bits.
    const int dot = text.indexOfChar('.');
    const juce::String count = text.substring(0, dot);
    if (dot <= 0 || dot > 10 || !count.containsOnly("0123456789"))
        return false;
    // Every character carries six bits.
    const auto declared = static_cast<uint64_t>(count.getLargeIntValue());
    // Twelve characters after the dot carry 12 * 6 / 8 = 9 bytes.
    const auto carried = static_cast<uint64_t>(text.length() - dot - 1) * 6 / 8;
    if (declared > maxBytes || declared > carried)
        return false;
    return bytes.fromBase64Encoding(text);
}
