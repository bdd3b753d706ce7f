/*
 * Keeps a processor count, fetched on first use, in an atomic, beside two small routines that hold
 * no state.
 */
#include "RegistryRoutines.h"

#include <atomic>

namespace
{
    // -1 until the first call asks the framework.
    std::atomic<int> cachedProcessors { -1 };
} // namespace

int RegistryRoutines::cachedProcessorCount()
{
    int count = cachedProcessors.load();
    // Several threads may each find -1 and ask the framework; no lock is taken.
    if (count < 0)
    {
        count = juce::SystemStats::getNumCpus();
        cachedProcessors.store(count);
    }
    return count;
}

void RegistryRoutines::readClockAndRelease(std::unique_ptr<juce::String> text)
{
    juce::Time::getMillisecondCounter();
    text.reset();
}

bool RegistryRoutines::answersFalse()
{
    return false;
}
