#pragma once

// How a modal component hears of a mouse button released over a component it
// blocks, or of a drop onto one. The framework only reports the blocked press
// (or drop), as inputAttemptWhenModal on the current modal component; an
// implementer's inputAttemptWhenModal calls armModalMouseUpWatcher, and once no
// mouse button is down any more the watcher calls inputAttemptOnMouseUpWhenModal
// on whatever component is modal then, when it is an SxModalMouseUpTarget.
// A press that was not blocked (it came before the modal component, which its
// own handler may have opened) is released to the pressed component; when a
// component became modal while the button was down and blocks the pressed one,
// that release reaches it (when it is a target) through a desktop-wide mouse
// listener, which the first target constructed installs. The framework still
// delivers that one mouse-up to the pressed component as well.
// Key presses never count: SxAppHost::beginModalPanel makes a modal panel a
// keyboard-focus container, so Tab stays inside it. Message thread only.
namespace sx
{
    class SxModalMouseUpTarget
    {
    public:
        SxModalMouseUpTarget();
        virtual ~SxModalMouseUpTarget() = default;
        virtual void inputAttemptOnMouseUpWhenModal() {}
    };

    // Starts the one watcher (checking every 10 ms) unless it is already
    // waiting; it stops after its one call.
    void armModalMouseUpWatcher();

    // Tells the desktop-wide listener at once that a component has just become
    // modal (SxAppHost::beginModalPanel does): with a button down, the release
    // to come reaches it even when it comes before the listener's next 10 ms
    // look, as it may on a busy machine. A component made modal by a release's
    // own handling is not taken, as no button is down by then.
    void modalComponentBegan();
} // namespace sx
