#include "TerminationSignals.h"

namespace platform
{
    TerminationSignals::TerminationSignals(void (*handler)(int))
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (const int signal : signals)
            sigaddset(&action.sa_mask, signal);
        for (size_t i = 0; i < std::size(signals); ++i)
        {
            if (::sigaction(signals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
                continue;
            taken[i] = ::sigaction(signals[i], &action, nullptr) == 0;
        }
    }

    TerminationSignals::~TerminationSignals()
    {
        for (size_t i = 0; i < std::size(signals); ++i)
            if (taken[i])
                ::sigaction(signals[i], &previous[i], nullptr);
    }
} // namespace platform
