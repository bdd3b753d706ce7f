#pragma once

#include "SxActivityContainer.h"

#include <functional>
#include <memory>

// A job that runs on a worker thread ("Activity Window") while a modal busy
// box covers a component (the canvas). Constructing it shows the box, centred
// on top of the parent, with the title and makes it modal (the kit host's
// beginModalPanel), so input elsewhere is refused; the caller removes any
// other busy box first. start() returns at once: the worker runs `run`, the box
// spins and shows the status text, and when a 50 ms check finds the worker
// ended the box stops being modal and is hidden, and `onFinished` is called
// with a later message. Nothing waits in a nested loop. The destructor waits
// for a worker still running and removes the box.
// Message thread, except `run` and setStatusFromJob.
class ThreadedActivityWindow : public juce::Thread, private juce::Timer
{
public:
    static constexpr int checkIntervalMs = 50;

    ThreadedActivityWindow(const juce::String& title, juce::Component& parent);
    ~ThreadedActivityWindow() override;

    // Shows `text` in the box at once.
    void setStatusMessage(const juce::String& text);
    // Starts the worker; `onFinished` runs on the message thread after it ended
    // and the box was taken down. The job may be destroyed in it.
    void start(std::function<void()> onFinished);

    bool isFinished() const { return finished; }
    SxActivityContainer& getPanel() { return *panel; }

protected:
    // The job may change the text it shows while it runs; the box picks it up
    // at its next check.
    void setStatusFromJob(const juce::String& text);

private:
    void timerCallback() override;

    std::unique_ptr<SxActivityContainer> panel;
    juce::CriticalSection statusLock;
    juce::String statusText;
    std::function<void()> whenFinished;
    bool finished = false;
    JUCE_DECLARE_WEAK_REFERENCEABLE(ThreadedActivityWindow)
};
