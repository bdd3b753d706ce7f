#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

// The main component's deferred work: timers by id, each firing once. An id
// started again before it fired is restarted with the new period; when it
// fires it is stopped before its handler runs (so the handler may start it
// again). An id without a handler is only stopped. Message thread only.
class OneShotTimers : private juce::MultiTimer
{
public:
    void setHandler(int timerId, std::function<void()> handler);
    void start(int timerId, int milliseconds);
    bool isRunning(int timerId) const;
    // The ids still to fire, in rising order.
    std::vector<int> runningIds() const;

private:
    void timerCallback(int timerId) override;

    std::map<int, std::function<void()>> handlers;
    std::set<int> startedIds;
};
