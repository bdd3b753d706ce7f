#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework reads the display's events when data arrives on the display's
// connection. Events that came in along with a reply the program waited for (a
// paint that syncs with the display reads them) lie in the client library's queue
// with nothing left on the connection to announce them, and wait for the next
// event to arrive: a window uncovered is painted again, a focus taken or a key
// pressed is seen, only when the user does something more. This looks at that
// queue every few milliseconds and, when events wait there, sends the window a
// message of its own through the display; its arrival makes the framework read
// everything queued before it. The message names nothing the framework knows and
// is passed over. Does nothing where the display is not X11. Message thread only.
class SxQueuedEventsWake : private juce::Timer
{
public:
    // Wakes the framework through `window`'s peer while it has one.
    explicit SxQueuedEventsWake(juce::Component& window);
    ~SxQueuedEventsWake() override;

private:
    void timerCallback() override;

    juce::Component& window;
    // The message's name on the display, asked for once.
    unsigned long wakeAtom = 0;
};
