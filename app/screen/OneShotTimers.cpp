/*
 * Turns the framework's repeating timers into single shots by stopping each one in its callback
 * before its handler is looked up.
 */
#include "OneShotTimers.h"

void OneShotTimers::setHandler(int timerId, std::function<void()> handler)
{
    handlers[timerId] = std::move(handler);
}

void OneShotTimers::start(int timerId, int milliseconds)
{
    startedIds.insert(timerId);
    startTimer(timerId, milliseconds);
}

bool OneShotTimers::isRunning(int timerId) const
{
    return isTimerRunning(timerId);
}

std::vector<int> OneShotTimers::runningIds() const
{
    std::vector<int> running;
    // Ids stay in startedIds after firing, so the timers themselves decide; the set's order gives
    // the rising one.
    for (const int id : startedIds)
        if (isTimerRunning(id))
            running.push_back(id);
    return running;
}

void OneShotTimers::timerCallback(int timerId)
{
    stopTimer(timerId);
    const auto handler = handlers.find(timerId);
    if (handler != handlers.end() && handler->second)
        handler->second();
}
