#pragma once

#include "PackedColor.h"

#include <juce_core/juce_core.h>

class ColorHistoryChangedCallback;
class SxPropertySet;

// The recently used colours, most recent first, kept in the file
// "Color History.plist" beside the host's settings file (SxAppHost). Without
// a host there is no file: load reads zeros and save writes nothing.
//
// File: the framework's XML properties form; entry i is stored under "red" + i,
// "green" + i, "blue" + i and "alpha" + i as decimal text. A file is read only
// when it is a regular file of at most 64 KiB holding a plain XML document
// (SafeXml::isPlainDocument); any other file reads as zeros and the next save
// replaces it with a fresh one. A value reads as the low 8 bits of the integer
// its text begins with ("300" -> 44, "-1" -> 255, none -> 0). Saves reach the
// disk at once through a temporary file and a rename: a save that fails
// leaves the old file as it was and is not reported. Keys of indices beyond
// the list are kept.
//
// List: capacity entries after load, free ones transparent black (all bytes
// 0); no two equal entries except those fillers. Message thread only.
class ColorHistoryAddon
{
public:
    explicit ColorHistoryAddon(int capacity = 27);

    // Replaces the list with capacity entries read from the file.
    void load();
    // Writes every entry of the list into the file and saves it at once.
    void save() const;

    bool contains(PackedColor color) const;
    // A colour not yet in the list goes to the front; the list is cut to the
    // capacity, saved, and the callback told. A listed colour changes nothing.
    void addColor(PackedColor color);
    // Takes out every entry equal to the colour, appending a transparent entry
    // for each; saves and tells the callback. An unlisted colour changes
    // nothing.
    void removeColor(PackedColor color);
    // capacity transparent entries; the callback is told, then the list saved.
    void reset();
    // The list becomes `colors` and is saved; the callback is not told.
    void setColors(juce::Array<PackedColor> colors);
    juce::Array<PackedColor> getColors() const { return colors; }
    int getCapacity() const { return capacity; }

    // "totalColors", then per entry i "ColorRed" + i, "ColorGreen" + i,
    // "ColorBlue" + i and "ColorAlpha" + i, as integers.
    void writeToPropertySet(SxPropertySet& set) const;
    // The same pairs for any list of colours (a palette's content).
    static void writeColorsToPropertySet(const juce::Array<PackedColor>& colors, SxPropertySet& set);

    // Not owned; null until a history view registers.
    ColorHistoryChangedCallback* callback = nullptr;

private:
    void tellCallback();

    const int capacity;
    juce::Array<PackedColor> colors;
};

namespace sx
{
    // The low 8 bits of the integer that `text` begins with (after white
    // space, an optional sign, then decimal digits), computed exactly for any
    // number of digits; 0 when it begins with none.
    uint8_t lowByteOfLeadingInteger(const juce::String& text);
} // namespace sx
