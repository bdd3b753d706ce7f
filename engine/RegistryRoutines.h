#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Small routines kept beside the layer registry for code that wants them;
// nothing in the program calls them. (The time stamp the renderers keep is
// LastRenderTime.)
namespace RegistryRoutines
{
    // The framework's number of processors, asked on first use and then kept.
    int cachedProcessorCount();

    // Reads the clock and lets go of the text it was handed.
    void readClockAndRelease(std::unique_ptr<juce::String> text);

    // Always false.
    bool answersFalse();
} // namespace RegistryRoutines
