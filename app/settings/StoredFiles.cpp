/*
 * Both readers load a size-limited file through textOf and then split on one question, whether the
 * text parses as XML: one restores a set from it, the other takes lines when it does not.
 */
#include "StoredFiles.h"

#include "RegularFileInput.h"
#include "SafeXml.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace
{
    std::optional<juce::String> textOf(const juce::File& file)
    {
        const std::optional<juce::MemoryBlock> bytes = RegularFileInput::readAll(file, StoredFiles::largestFile);
        if (!bytes)
            return std::nullopt;
        return bytes->toString();
    }
} // namespace

namespace StoredFiles
{
    SxPropertySet readPropertyList(const juce::File& file)
    {
        SxPropertySet set;
        // A failed read or parse leaves the set as constructed, so callers see no difference
        // between the two.
        if (const auto text = textOf(file))
            if (const auto root = SafeXml::parse(*text))
                set.restoreFromXml(*root);
        return set;
    }

    juce::StringArray readTextLines(const juce::File& file)
    {
        const auto text = textOf(file);
        if (!text || text->isEmpty() || SafeXml::parse(*text) != nullptr)
            return {};
        return juce::StringArray::fromLines(*text);
    }
} // namespace StoredFiles
