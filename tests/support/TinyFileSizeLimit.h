#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testing_support
{
    // Writes into files fail beyond 16 bytes while it lives (the limit holds
    // for every user, root included); the signal such a write raises is ignored.
    class TinyFileSizeLimit
    {
    public:
        TinyFileSizeLimit()
        {
            getrlimit(RLIMIT_FSIZE, &previous);
            previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit tiny = previous;
            tiny.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        ~TinyFileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        }
        TinyFileSizeLimit(const TinyFileSizeLimit&) = delete;
        TinyFileSizeLimit& operator=(const TinyFileSizeLimit&) = delete;

    private:
        rlimit previous {};
        void (*previousHandler)(int) = nullptr;
    };
} // namespace testing_support
