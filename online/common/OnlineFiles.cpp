/*
 * Checks names for the online caches and reads, writes, lists and deletes their files. Failures
 * come back as an empty result or false, and the file system calls use error codes instead of
 * exceptions.
 */
#include "OnlineFiles.h"

#include "ReplacingFile.h"
#include "RegularFileInput.h"
#include "SafeXml.h"

#include <filesystem>

namespace
{
    // Cache files carry at most one picture of 8 MiB in the framework's base-64 text.
    constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

    bool isNameStart(juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
} // namespace

bool OnlineFiles::isSafeName(const juce::String& name)
{
    // The first character must be a letter or digit, which rules out "..", hidden names and a
    // leading "-". Slashes fail the loop below, so a name cannot lead into another folder.
    if (name.isEmpty() || name.length() > 64 || !isNameStart(name[0]))
        return false;
    for (auto c : name)
        if (!isNameStart(c) && c != '_' && c != '.' && c != '-')
            return false;
    return true;
}

std::optional<SxPropertySet> OnlineFiles::readPropertyList(const juce::File& file)
{
    const std::optional<juce::MemoryBlock> bytes = RegularFileInput::readAll(file, maxFileBytes);
    if (!bytes)
        return std::nullopt;
    const auto root = SafeXml::parse(bytes->toString());
    if (root == nullptr)
        return std::nullopt;
    SxPropertySet set;
    set.restoreFromXml(*root);
    return set;
}

bool OnlineFiles::writePropertyList(const juce::File& file, const SxPropertySet& set)
{
    const auto xml = set.createXml();
    const std::string text = xml->toString().toStdString();
    std::error_code error;
    // The error is not examined, since a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(file.getParentDirectory().getFullPathName().toStdString(), error);
    ReplacingFile output(file.getFullPathName().toStdString());
    // commit runs only after the whole text was written.
    return output.write(text.data(), text.size()) && output.commit();
}

juce::Array<juce::File> OnlineFiles::listFiles(const juce::File& folder, const juce::String& wildcard)
{
    juce::Array<juce::File> files;
    std::error_code error;
    const std::filesystem::path root = folder.getFullPathName().toStdString();
    // symlink_status looks at the folder itself, so a link to a folder gives an empty list.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(root, error)))
        return files;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    {
        const juce::String name(it->path().filename().string());
        // is_regular_file follows links, so the link test is needed to leave out links to files.
        if (it->is_regular_file(error) && !it->is_symlink(error) && name.matchesWildcard(wildcard, true))
            files.add(juce::File(juce::String(it->path().string())));
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    files.sort();
    return files;
}

void OnlineFiles::deleteFile(const juce::File& file)
{
    std::error_code error;
    std::filesystem::remove(file.getFullPathName().toStdString(), error);
}
