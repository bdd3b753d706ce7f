#pragma once

#include <juce_core/juce_core.h>

// The kit's millisecond counter: the framework's, unless a test has put a
// stepped clock in its place. Message thread only.
namespace sx
{
    juce::uint32 millisecondCounter();

    // While it lives, millisecondCounter returns this clock's value, which only
    // changes through advance. One at a time.
    class ScopedSteppedClock
    {
    public:
        explicit ScopedSteppedClock(juce::uint32 start = 0);
        ~ScopedSteppedClock();
        ScopedSteppedClock(const ScopedSteppedClock&) = delete;
        ScopedSteppedClock& operator=(const ScopedSteppedClock&) = delete;

        void advance(juce::uint32 milliseconds) { now += milliseconds; }
        juce::uint32 value() const { return now; }

    private:
        juce::uint32 now;
    };
} // namespace sx
