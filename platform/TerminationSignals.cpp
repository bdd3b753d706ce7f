/*
 * Sends a chosen set of process-ending signals to one handler for as long as an object lives, then
 * puts the earlier actions back. The constructor gets its list from signalsOf, saves each old
 * action under its signal number and marks the signals it took; the destructor restores just
 * those. The table behind the list also serves signalName, which scans it without allocating, so a
 * handler can call it.
 */
#include "TerminationSignals.h"

#include <iterator>
#include <vector>

namespace platform
{
    namespace
    {
        struct NamedSignal
        {
            int signal;
            const char* name;
        };

        // Those whose default action ends the process, but for KILL and the crash signals.
        constexpr NamedSignal endingSignals[] = {
            { SIGTERM, "SIGTERM" }, { SIGINT, "SIGINT" },   { SIGHUP, "SIGHUP" },       { SIGQUIT, "SIGQUIT" },
            { SIGTRAP, "SIGTRAP" }, { SIGUSR1, "SIGUSR1" }, { SIGUSR2, "SIGUSR2" },     { SIGPIPE, "SIGPIPE" },
            { SIGALRM, "SIGALRM" }, { SIGXCPU, "SIGXCPU" }, { SIGXFSZ, "SIGXFSZ" },     { SIGVTALRM, "SIGVTALRM" },
            { SIGPROF, "SIGPROF" }, { SIGPOLL, "SIGPOLL" }, { SIGSTKFLT, "SIGSTKFLT" }, { SIGPWR, "SIGPWR" },
            { SIGSYS, "SIGSYS" },
        };
        // The first three ask the process to end.
        constexpr size_t requestCount = 3;

        // The requests scope takes the first requestCount table rows, so TERM, INT and HUP must
        // stay in front.
        std::vector<int> signalsOf(TerminationSignals::Scope scope)
        {
            const bool every = scope == TerminationSignals::Scope::everyEnding;
            std::vector<int> signals;
            for (size_t i = 0; i < (every ? std::size(endingSignals) : requestCount); ++i)
                signals.push_back(endingSignals[i].signal);
            // glibc gives SIGRTMIN and SIGRTMAX at run time, so these numbers cannot stand in the
            // constexpr table.
            for (int signal = SIGRTMIN; every && signal <= SIGRTMAX; ++signal)
                signals.push_back(signal);
            return signals;
        }
    } // namespace

    TerminationSignals::TerminationSignals(void (*handler)(int), Scope scope)
    {
        const std::vector<int> signals = signalsOf(scope);
        struct sigaction action = {};
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        // The mask is complete before the first handler is installed, so no taken signal can
        // interrupt the handler of another.
        for (const int signal : signals)
            sigaddset(&action.sa_mask, signal);
        for (const int signal : signals)
        {
            // This call only reads the old action. An ignored signal keeps taken false, so the
            // destructor leaves it alone.
            if (::sigaction(signal, nullptr, &previous[signal]) != 0 || previous[signal].sa_handler == SIG_IGN)
                continue;
            taken[signal] = ::sigaction(signal, &action, nullptr) == 0;
        }
    }

    TerminationSignals::~TerminationSignals()
    {
        for (int signal = 1; signal < NSIG; ++signal)
            if (taken[signal])
                ::sigaction(signal, &previous[signal], nullptr);
    }

    const char* signalName(int signal)
    {
        for (const NamedSignal& named : endingSignals)
            if (named.signal == signal)
                return named.name;
        return nullptr;
    }
} // namespace platform
