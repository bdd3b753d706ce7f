#pragma once

// How a modal component hears of a mouse button released over a component it
// blocks, or of a drop onto one. The framework only reports the blocked press
// (or drop), as inputAttemptWhenModal on the current modal component; an
// implementer's inputAttemptWhenModal calls armModalMouseUpWatcher, and once no
// mouse button is down any more the watcher calls inputAttemptOnMouseUpWhenModal
// on whatever component is modal then, when it is an SxModalMouseUpTarget.
// Key presses never count: SxAppHost::beginModalPanel makes a modal panel a
// keyboard-focus container, so Tab stays inside it. Message thread only.
namespace sx
{
    class SxModalMouseUpTarget
    {
    public:
        virtual ~SxModalMouseUpTarget() = default;
        virtual void inputAttemptOnMouseUpWhenModal() {}
    };

    // Starts the one watcher (checking every 10 ms) unless it is already
    // waiting; it stops after its one call.
    void armModalMouseUpWatcher();
} // namespace sx
