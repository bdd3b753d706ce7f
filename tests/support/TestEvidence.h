#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing
{
    class TestInfo;
}

// What a failing test leaves behind for a person to look at.
namespace testing_support
{
    // Keeps the picture a test judged as "<name>.png" in the folder named after
    // the running test (Suite.Test) under the build's test output, and returns
    // that folder, for the failure message to name. The picture is written when
    // the test ends, and only if it failed: a check that was meant to fail
    // leaves nothing.
    juce::File keepEvidence(const juce::String& name, const juce::Image& image);

    // The folder of that test's evidence: "Suite.Test" under the build's test output.
    juce::File evidenceFolderFor(const testing::TestInfo& test);
} // namespace testing_support
