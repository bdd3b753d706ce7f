#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

// Reading the settings file, a framework XML properties file, through the
// project's safe XML reader (size and depth limits) instead of the framework's
// parser, which recurses once per nested element.
namespace SettingsFileReading
{
    // The largest settings file read; a larger one counts as damaged.
    constexpr std::uintmax_t largestFile = 8 * 1024 * 1024;

    enum class State
    {
        // No file, or an empty one: nothing to keep.
        missing,
        // The whole file was read.
        whole,
        // The file could not be read whole (cut off, not XML, too deep or too
        // large, not a regular file); `values` holds the entries that could.
        damaged,
    };

    struct Stored
    {
        State state = State::missing;
        juce::StringPairArray values;
    };

    // The pairs of the file at `path`, as the framework would read them from a
    // whole file: every VALUE element's name with its "val" attribute, or its
    // first child element written on one line. From a damaged file, every
    // complete VALUE element that reads on its own.
    Stored read(const std::filesystem::path& path);

    // The pairs of the text of a damaged file that can be read: each complete
    // VALUE element that holds no other one and parses on its own. The work
    // grows with the text's length alone.
    juce::StringPairArray readableEntries(const std::string& text);
} // namespace SettingsFileReading
