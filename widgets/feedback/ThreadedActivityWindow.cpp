/*
 * Runs a job on a worker thread and follows it from the message thread by polling. Status text
 * passes between them under statusLock; the timer copies it to the box, and once the thread has
 * ended it takes the box down and posts the completion callback. The destructor stops the polling
 * before it waits for the worker.
 */
#include "ThreadedActivityWindow.h"

#include "SxAppHost.h"

namespace
{
    void beginModal(juce::Component& panel)
    {
        if (SxAppHost* host = SxAppHost::getInstance())
            host->beginModalPanel(&panel, true);
        else
            panel.enterModalState(false, nullptr, false);
    }

    void endModal(juce::Component& panel)
    {
        if (SxAppHost* host = SxAppHost::getInstance())
            host->endModalPanel(&panel);
        else if (panel.isCurrentlyModal(false))
            panel.exitModalState(1);
    }
} // namespace

ThreadedActivityWindow::ThreadedActivityWindow(const juce::String& title, juce::Component& parent)
    : juce::Thread("Activity Window"), panel(std::make_unique<SxActivityContainer>()), statusText(title)
{
    parent.addAndMakeVisible(*panel, -1);
    panel->setCentreRelative(0.5f, 0.5f);
    panel->setTitle(title);
    beginModal(*panel);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    stopTimer();
    // -1 waits without a time limit, so a long job holds up the destructor.
    stopThread(-1);
    panel->stopIndicator();
    endModal(*panel);
    if (juce::Component* parent = panel->getParentComponent())
        parent->removeChildComponent(panel.get());
}

void ThreadedActivityWindow::setStatusMessage(const juce::String& text)
{
    const juce::ScopedLock lock(statusLock);
    // Kept as well as shown, or the next check would put the older text back.
    statusText = text;
    panel->setTitle(text);
}

void ThreadedActivityWindow::setStatusFromJob(const juce::String& text)
{
    const juce::ScopedLock lock(statusLock);
    statusText = text;
}

void ThreadedActivityWindow::start(std::function<void()> onFinished)
{
    whenFinished = std::move(onFinished);
    startThread(juce::Thread::Priority::normal);
    startTimer(checkIntervalMs);
    panel->startIndicator();
    const juce::ScopedLock lock(statusLock);
    panel->setTitle(statusText);
}

void ThreadedActivityWindow::timerCallback()
{
    if (isThreadRunning())
    {
        const juce::ScopedLock lock(statusLock);
        // Comparing first spares the label a change notification at each check.
        if (panel->getTitleLabel().getText() != statusText)
            panel->setTitle(statusText);
        return;
    }
    stopTimer();
    panel->stopIndicator();
    endModal(*panel);
    panel->setVisible(false);
    finished = true;
    // The weak reference covers a job destroyed before the message arrives.
    juce::MessageManager::callAsync(
        [job = juce::WeakReference<ThreadedActivityWindow>(this)]
        {
            // Emptied before the call, so the callback may destroy the job without destroying the
            // function being run.
            if (job != nullptr && job->whenFinished)
                std::exchange(job->whenFinished, nullptr)();
        });
}
