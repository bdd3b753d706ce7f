#pragma once

#include "SxPropertySet.h"

#include <juce_core/juce_core.h>

// Reading small stored files that may be damaged or hostile: both refuse a file
// larger than `largestFile` (or not a regular file) and read XML only through
// the project's safe reader.
namespace StoredFiles
{
    constexpr juce::int64 largestFile = 16 * 1024 * 1024;

    // The set stored in an XML property list; empty when the file does not
    // hold one.
    SxPropertySet readPropertyList(const juce::File& file);

    // The file's text split into lines; none when it parses as XML, is empty
    // or cannot be read.
    juce::StringArray readTextLines(const juce::File& file);
} // namespace StoredFiles
