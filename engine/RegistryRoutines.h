#pragma once

#include <juce_core/juce_core.h>

// A routine kept beside the layer registry for code that wants it; nothing in
// the program calls it. (The time stamp the renderers keep is LastRenderTime.)
namespace RegistryRoutines
{
    // The framework's number of processors, asked on first use and then kept.
    int cachedProcessorCount();
} // namespace RegistryRoutines
