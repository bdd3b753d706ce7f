#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace juce
{
    // The framework's step of its message loop: runs the callbacks of what is
    // ready (messages, timers, window events); false when nothing was.
    bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Timing the message thread in the window benchmarks: each callback of the
// message loop is timed by the benchmark's own dispatch step, in wall time and
// in the message thread's CPU time (on a shared machine the thread is often
// preempted inside a callback, which the CPU time does not count).
namespace bench
{
    using Clock = std::chrono::steady_clock;

    inline double msSince(Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // CPU time of the calling thread.
    inline double threadCpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    }

    // The wall and CPU time of one piece of message-thread work.
    struct Span
    {
        double wallMs = 0, cpuMs = 0;

        template <typename Work> static Span of(Work&& work)
        {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMs();
            work();
            return { msSince(start), threadCpuMs() - cpuStart };
        }
        void keepLonger(const Span& other)
        {
            wallMs = std::max(wallMs, other.wallMs);
            cpuMs = std::max(cpuMs, other.cpuMs);
        }
    };

    // Runs one step of the message loop, or sleeps 1 ms when nothing is ready;
    // a step that ran callbacks lengthens `longest` when it took longer.
    inline void dispatchTimed(Span& longest)
    {
        bool dispatched = false;
        const Span step = Span::of([&] { dispatched = juce::dispatchNextMessageOnSystemQueue(true); });
        if (dispatched)
            longest.keepLonger(step);
        else
            juce::Thread::sleep(1);
    }

    // JUCE installs its X error handlers only in a standalone application; a
    // window benchmark declares itself one, as the window tests do, without
    // creating it. Call before the framework starts.
    inline void actAsStandaloneApplication()
    {
        juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*>(nullptr); };
    }
} // namespace bench
