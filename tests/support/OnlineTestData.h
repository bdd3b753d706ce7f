#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>
#include <vector>

// What tests of the online parts serve: pictures and property lists as the
// maker's server would publish them.
namespace testing_support
{
    // A PNG file of one opaque colour.
    std::string pngOf(juce::Colour colour, int width, int height);

    // Only the start of a PNG file that declares the given size (no pixels).
    std::string pngHeaderOf(juce::int64 width, juce::int64 height);

    // A property list holding the pairs in order.
    std::string propertyList(const std::vector<std::pair<juce::String, juce::String>>& pairs);

    // The keys of a property-list file, in file order.
    juce::StringArray propertyListKeys(const juce::File& file);
} // namespace testing_support
