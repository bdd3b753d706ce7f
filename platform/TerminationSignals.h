#pragma once

#include <csignal>
#include <iterator>

namespace platform
{
    // While it lives, the signals that ask the process to end go to one handler: TERM (`kill`, the
    // session ending), INT (Ctrl+C) and HUP (the terminal closed). A signal the process was started
    // ignoring stays ignored, as `nohup` asks of HUP. The actions before come back when it goes.
    // The handler runs with the other two blocked.
    class TerminationSignals
    {
    public:
        explicit TerminationSignals(void (*handler)(int));
        ~TerminationSignals();
        TerminationSignals(const TerminationSignals&) = delete;
        TerminationSignals& operator=(const TerminationSignals&) = delete;

        static constexpr int signals[] = { SIGTERM, SIGINT, SIGHUP };

    private:
        struct sigaction previous[std::size(signals)] = {};
        bool taken[std::size(signals)] = {};
    };
} // namespace platform
