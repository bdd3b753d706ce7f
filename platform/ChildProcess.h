#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform
{
    // One child process this process started. Only that pid is ever watched or
    // signalled; the child is started with an empty signal mask and default signal
    // dispositions, whatever the starting process blocks or ignores, so that
    // SIGTERM reaches it.
    class ChildProcess
    {
    public:
        ChildProcess() = default;
        ChildProcess(const ChildProcess&) = delete;
        ChildProcess& operator=(const ChildProcess&) = delete;

        // Starts program with argv[0] = argument0 and the further arguments.
        // False (with the reason in errno) when it cannot be started, for
        // example because the program is missing.
        bool start(const std::filesystem::path& program, const std::string& argument0,
                   const std::vector<std::string>& arguments);

        bool wasStarted() const { return pid > 0; }

        // True while the child runs; reaps it once it has ended. A child that
        // cannot be waited for (ECHILD: someone else reaped it) counts as ended.
        bool isRunning();

        // The child's wait status once it has ended and was reaped here, else -1.
        int waitStatus() const { return status; }

        // Ends a running child: SIGTERM, then SIGKILL when it has not ended within
        // grace, and reaps it. Does nothing when it already ended.
        void end(std::chrono::milliseconds grace);

        // Forgets the child (after it ended), so a later start begins afresh.
        void reset();

    private:
        pid_t pid = -1;
        bool ended = false;
        int status = -1;
    };
} // namespace platform
