#pragma once

#include "TerminationSignals.h"

#include <functional>
#include <optional>

// A TERM, INT or HUP sent to the program (the session ending, `kill`, Ctrl+C, the terminal
// closed) is handed to the message thread, which ends the program as a quit would: the windows
// go and the pending settings are saved. Without it such a signal ends the process on the spot,
// the pending settings lost. A save under way is finished first: the message thread takes the
// request once it is free.
// One at a time; while it lives it owns those signals' actions, and it puts back the ones before
// when it goes.
class TerminationRequest
{
public:
    explicit TerminationRequest(std::function<void()> onTerminate);
    ~TerminationRequest();
    TerminationRequest(const TerminationRequest&) = delete;
    TerminationRequest& operator=(const TerminationRequest&) = delete;

private:
    void readRequests(int fd);

    std::function<void()> onTerminate;
    // The signal handler writes a byte into the pipe; the message loop watches its other end.
    int readEnd = -1;
    int writeEnd = -1;
    std::optional<platform::TerminationSignals> signals;
};
