#include "StoredFiles.h"

#include "SafeXml.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace
{
    std::optional<juce::String> textOf(const juce::File& file)
    {
        std::error_code error;
        const std::filesystem::path path = file.getFullPathName().toStdString();
        if (!std::filesystem::is_regular_file(path, error) || file.getSize() > StoredFiles::largestFile)
            return std::nullopt;
        juce::MemoryBlock bytes;
        if (!file.loadFileAsData(bytes) || static_cast<juce::int64>(bytes.getSize()) > StoredFiles::largestFile)
            return std::nullopt;
        return bytes.toString();
    }
} // namespace

namespace StoredFiles
{
    SxPropertySet readPropertyList(const juce::File& file)
    {
        SxPropertySet set;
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
