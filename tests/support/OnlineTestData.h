#pragma once

#include "OnlineConfig.h"
#include "TestHttpServer.h"

#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What tests of the online parts serve: pictures and property lists as the
// maker's server would publish them, and the settings that point the online
// parts at the test's server.
namespace testing_support
{
    // The program's online settings with every request going to the server
    // and the caches kept under applicationData.
    OnlineConfig onlineConfigFor(const TestHttpServer& server, const std::filesystem::path& applicationData);

    // A PNG file of one opaque colour.
    std::string pngOf(juce::Colour colour, int width, int height);

    // Only the start of a PNG file that declares the given size (no pixels).
    std::string pngHeaderOf(juce::int64 width, juce::int64 height);

    // A GIF whose header declares 100 x 100 and whose one frame, after a comment, is 16000 x 15000:
    // a few bytes of LZW data that a decoder would draw into a frame of that size.
    std::string gifWithLargerFrame();

    // A property list holding the pairs in order.
    std::string propertyList(const std::vector<std::pair<juce::String, juce::String>>& pairs);

    // The keys of a property-list file, in file order.
    juce::StringArray propertyListKeys(const juce::File& file);
} // namespace testing_support
