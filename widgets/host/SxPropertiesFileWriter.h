#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace sx
{
    // Writes the pairs as the framework's XML properties file (the document
    // juce::PropertiesFile writes, pair for pair and byte for byte) in place of
    // `target`, through a file beside it that takes the target's name only
    // once every byte has reached the disk. Unlike the framework's own save,
    // a short write (a full disk, a file size limit) fails the save instead of
    // putting a cut-off file in place. False, with the target as it was, on
    // any failure. The target's folder is made when missing. A value that is itself an XML element (as the framework
    // stores one) is nested, after SafeXml's checks.
    bool writePropertiesFile(const juce::StringPairArray& values, const juce::File& target);

    // Saves an XML properties file now through writePropertiesFile; once saved
    // it no longer needs saving. False (and the file as it was) on failure.
    bool savePropertiesFile(juce::PropertiesFile& file);
} // namespace sx
