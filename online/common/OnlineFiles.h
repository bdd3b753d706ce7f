#pragma once

#include "SxPropertySet.h"

#include <juce_core/juce_core.h>

#include <optional>

// Files and names of the online caches.
namespace OnlineFiles
{
    // Whether a name from the server may name a file: [A-Za-z0-9][A-Za-z0-9_.-]{0,63}.
    bool isSafeName(const juce::String& name);

    // A property-list file read into a set; nothing when it is missing, larger
    // than the cache ever writes, or not a plain property list (SafeXml).
    std::optional<SxPropertySet> readPropertyList(const juce::File& file);

    // Writes the set as a property list ("UTF-8", no DTD) through a temporary
    // file renamed over the target; the folder is made when missing. False
    // when it could not be written (the old file then stays as it was).
    bool writePropertyList(const juce::File& file, const SxPropertySet& set);

    // Every file below the folder, subfolders included, whose name matches the
    // wildcard (not case-sensitive), sorted by path; symbolic links are not followed.
    juce::Array<juce::File> listFiles(const juce::File& folder, const juce::String& wildcard);

    // Deletes a file, never through a symbolic link's target.
    void deleteFile(const juce::File& file);
} // namespace OnlineFiles
