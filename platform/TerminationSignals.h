#pragma once

#include <csignal>

namespace platform
{
    // While it lives, the signals that end the process go to one handler. A signal the process was
    // started ignoring stays ignored, as `nohup` asks of HUP. The actions before come back when it
    // goes. The handler runs with the other signals it takes blocked.
    class TerminationSignals
    {
    public:
        enum class Scope
        {
            // The signals that ask the process to end: TERM (`kill`, the session ending), INT (Ctrl+C)
            // and HUP (the terminal closed).
            requests,
            // Every signal whose default action ends the process (those three, QUIT, USR1, USR2, PIPE,
            // ALRM, XCPU, XFSZ, VTALRM, PROF, ... and the real-time signals), except KILL, which no
            // handler gets, and the crash signals SEGV, BUS, ILL, FPE and ABRT, which are the crash
            // handler's.
            everyEnding
        };

        explicit TerminationSignals(void (*handler)(int), Scope scope = Scope::requests);
        ~TerminationSignals();
        TerminationSignals(const TerminationSignals&) = delete;
        TerminationSignals& operator=(const TerminationSignals&) = delete;

    private:
        struct sigaction previous[NSIG] = {};
        bool taken[NSIG] = {};
    };

    // The name of a signal of Scope::everyEnding ("SIGTERM"); null for a real-time signal.
    // Async-signal-safe: for handlers.
    const char* signalName(int signal);
} // namespace platform
