/*
 * Scrambles entry bytes in place, and shortens or vets stored item names.
 */
#include "ResourcePackFormat.h"

namespace ResourcePackFormat
{
    // XOR undoes itself, so one function serves both directions: 0x41 becomes 0xe4, and 0xe4
    // becomes 0x41 again.
    void scramble(void* data, size_t size)
    {
        auto* bytes = static_cast<uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            bytes[i] ^= scrambleKey;
    }

    juce::String shortItemName(const juce::String& storedName)
    {
        // Without a backslash or a dot the matching step keeps the whole text.
        return storedName.fromLastOccurrenceOf("\\", false, false).upToLastOccurrenceOf(".", false, false);
    }

    bool isSafeItemName(const juce::String& name)
    {
        if (name.contains(".."))
            return false;
        if (name.startsWithChar('/') || name.startsWithChar('\\'))
            return false;
        return !(name.length() >= 2 && juce::CharacterFunctions::isLetter(name[0]) && name[1] == ':');
    }
} // namespace ResourcePackFormat
