#pragma once

#include <csignal>
#include <functional>

// A TERM sent to the program (the session ending, `kill`) is handed to the message thread, which
// ends the program as a quit would: the windows go, the pending settings are saved and the shared
// memory behind the window's pictures is given back to the system. Without it a TERM ends the
// process on the spot and that memory stays taken until the machine restarts.
// One at a time; while it lives it owns the TERM action, and it puts back the one before when it
// goes.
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
    struct sigaction previous = {};
};
