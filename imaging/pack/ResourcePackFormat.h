#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// What the resource pack's reader and its builder agree on.
//
// Layout, little-endian: an 8-byte index offset at the start; the entries' bytes
// anywhere; at the index offset an 8-byte index length followed by the index, a
// property set written as a pair stream. The index holds "binaryFileVersion" and
// one key per group whose value is the XML text of a set with "Count" and, per
// item j, "Name"+j, "Location"+j and "Size"+j. Of the two 8-byte fields only the
// low 32 bits count, as signed values.
namespace ResourcePackFormat
{
    constexpr const char* versionKey = "binaryFileVersion";
    constexpr const char* countKey = "Count";
    constexpr const char* nameKey = "Name";
    constexpr const char* locationKey = "Location";
    constexpr const char* sizeKey = "Size";

    // Packs with a version above 0 store every entry byte XORed with this key.
    constexpr uint8_t scrambleKey = 0xa5;

    void scramble(void* data, size_t size);

    // A stored name reduced to the part after its last backslash and before its
    // last dot: "dir\Puzzle 1_Tile.png" gives "Puzzle 1_Tile".
    juce::String shortItemName(const juce::String& storedName);

    // False for names that could reach outside a folder when used as a file name:
    // any name containing "..", or starting with a slash, a backslash or a drive.
    bool isSafeItemName(const juce::String& name);
} // namespace ResourcePackFormat
