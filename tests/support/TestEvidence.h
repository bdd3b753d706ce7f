#pragma once

#include <juce_graphics/juce_graphics.h>

// What a failing test leaves behind for a person to look at.
namespace testing_support
{
    // Writes the picture a test judged as "<name>.png" into the folder named
    // after the running test (Suite.Test) under the build's test output, and
    // returns that folder, for the failure message to name.
    juce::File keepEvidence(const juce::String& name, const juce::Image& image);
} // namespace testing_support
