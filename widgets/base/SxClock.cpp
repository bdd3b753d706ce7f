/*
 * Answers the time through one file-wide pointer: a registered stepped clock's own counter while
 * one lives, the framework's counter otherwise.
 */
#include "SxClock.h"

namespace
{
    const sx::ScopedSteppedClock* steppedClock = nullptr;
}

juce::uint32 sx::millisecondCounter()
{
    return steppedClock != nullptr ? steppedClock->value() : juce::Time::getMillisecondCounter();
}

sx::ScopedSteppedClock::ScopedSteppedClock(juce::uint32 start) : now(start)
{
    jassert(steppedClock == nullptr);
    steppedClock = this;
}

sx::ScopedSteppedClock::~ScopedSteppedClock()
{
    steppedClock = nullptr;
}
