/*
 * Starts a program with posix_spawn, polls it without blocking and ends it, first politely and
 * then by force. pid, ended and status carry the state between calls: start() sets pid, and
 * isRunning() both asks and collects the exit status. Once the child is collected, ended keeps the
 * pid from being waited for or signalled again, since the system may give that number to another
 * process.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform
{
    namespace
    {
        class SpawnAttributes
        {
        public:
            SpawnAttributes()
            {
                // A child inherits blocked and ignored signals. Clearing the mask and restoring
                // the defaults lets SIGTERM from end() reach a program that sets up no handling of
                // its own.
                posix_spawnattr_init(&attributes);
                sigset_t none;
                sigemptyset(&none);
                sigset_t all;
                sigfillset(&all);
                posix_spawnattr_setsigmask(&attributes, &none);
                posix_spawnattr_setsigdefault(&attributes, &all);
                posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
            }
            ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
            SpawnAttributes(const SpawnAttributes&) = delete;
            SpawnAttributes& operator=(const SpawnAttributes&) = delete;

            posix_spawnattr_t attributes;
        };
    } // namespace

    bool ChildProcess::start(const std::filesystem::path& program, const std::string& argument0,
                             const std::vector<std::string>& arguments)
    {
        reset();
        std::vector<std::string> strings { argument0 };
        strings.insert(strings.end(), arguments.begin(), arguments.end());
        // argv points into strings, which must therefore be complete before this loop and outlive
        // the spawn call.
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        SpawnAttributes spawn;
        pid_t child = -1;
        const int error = posix_spawn(&child, program.c_str(), nullptr, &spawn.attributes, argv.data(), environ);
        if (error != 0)
        {
            // posix_spawn returns its error instead of setting errno, so it is copied there for
            // the caller.
            errno = error;
            return false;
        }
        pid = child;
        return true;
    }

    bool ChildProcess::isRunning()
    {
        if (pid <= 0 || ended)
            return false;
        int result = 0;
        const pid_t waited = ::waitpid(pid, &result, WNOHANG);
        if (waited == 0)
            return true;
        if (waited < 0 && errno == EINTR)
            return true;
        ended = true;
        // Holds the raw wait status, or -1 when the wait failed.
        status = waited == pid ? result : -1;
        return false;
    }

    void ChildProcess::end(std::chrono::milliseconds grace)
    {
        if (!isRunning())
            return;
        ::kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        // Polls every 10 ms, so a child that exits early cuts the grace period short.
        while (isRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!isRunning())
            return;
        ::kill(pid, SIGKILL);
        int result = 0;
        while (::waitpid(pid, &result, 0) < 0 && errno == EINTR)
            continue;
        ended = true;
        status = result;
    }

    void ChildProcess::reset()
    {
        pid = -1;
        ended = false;
        status = -1;
    }
} // namespace platform
