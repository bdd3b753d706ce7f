#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The list of what goes into the resource pack, one item a line:
//     group | item name with extension | file
// Blank lines and lines starting with '#' are skipped. The order of the lines is
// the order of the items in the pack, which is the order the user sees in lists.
class PackManifest
{
public:
    struct Entry
    {
        juce::String group;
        juce::String item;
        juce::String file;
    };

    // False with a message naming the line when a line is not of that form.
    bool parse(const juce::String& text, juce::String& error);

    const std::vector<Entry>& getEntries() const { return entries; }

private:
    std::vector<Entry> entries;
};
