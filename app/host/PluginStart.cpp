/*
 * Arranges how SIGTERM ends the process, and holds a plug-in start back until its request files
 * have had time to settle and have passed the check.
 */
#include "PluginStart.h"

#include "HostExchange.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace
{
    void endAtOnce(int)
    {
        // _exit is async-signal-safe, whereas exit would run destructors and atexit handlers
        // inside the signal handler.
        _exit(PluginStart::endedByPluginExitCode);
    }
} // namespace

void PluginStart::endOnTermination()
{
    struct sigaction action = {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

int PluginStart::check(const ExchangePaths& paths)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMilliseconds));
    if (const char* error = checkHostRequest(paths))
    {
        std::fprintf(stderr, "Zarnello Pro: %s\n", error);
        return refusedExitCode;
    }
    return 0;
}
