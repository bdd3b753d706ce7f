/*
 * Reads the pack manifest, found relative to the test data folder, and collects the second field
 * of each line that belongs to one group; an unreadable manifest gives an empty list, just as an
 * unknown group does.
 */
#pragma once

#include <juce_core/juce_core.h>

// The item names (with extension) that resources/pack-manifest.txt lists for a
// group, in pack order.
namespace testing_support
{
    inline juce::StringArray packManifestItems(const juce::String& group)
    {
        const juce::File manifestFile = juce::File(ZP_TEST_DATA_DIR)
                                            .getParentDirectory()
                                            .getParentDirectory()
                                            .getChildFile("resources/pack-manifest.txt");
        juce::StringArray lines;
        lines.addLines(manifestFile.loadFileAsString());
        juce::StringArray items;
        for (const juce::String& line : lines)
        {
            juce::StringArray fields;
            fields.addTokens(line, "|", "");
            fields.trim();
            // Fields are already trimmed, so "a | b | c" gives b for group a; a line with more or
            // fewer than three fields is skipped.
            if (!line.startsWith("#") && fields.size() == 3 && fields[0] == group)
                items.add(fields[1]);
        }
        return items;
    }
} // namespace testing_support
