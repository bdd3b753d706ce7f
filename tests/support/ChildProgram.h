#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starting a built program from a test and waiting for its end.
namespace testing_support
{
    // This process's environment without the variables named in `removed` (a
    // name ending in '*' removes every variable whose name starts with the
    // rest), followed by `added` ("NAME=value" each).
    std::vector<std::string> environmentWithout(const std::vector<std::string>& removed,
                                                const std::vector<std::string>& added);

    // The environment of a program that a test starts as a user of its own: HOME is `home` and
    // XDG_RUNTIME_DIR is `runtime` (made here, mode 0700), so that a program another test runs
    // meanwhile is never taken for its first instance. No other XDG_* variable, no WAYLAND_DISPLAY
    // and none named in `removed` is passed on; `added` ("NAME=value" each) follows.
    std::vector<std::string> ownUserEnvironment(const std::filesystem::path& home, const std::filesystem::path& runtime,
                                                const std::vector<std::string>& removed = {},
                                                const std::vector<std::string>& added = {});

    // A started program, not yet waited for; its standard output and error
    // are pipes to read (-1 each when they were left to the test's own).
    struct StartedProgram
    {
        pid_t pid = -1;
        int outFd = -1;
        int errFd = -1;
    };

    // Starts `program` with the arguments and the environment, in
    // workingFolder when one is given, with the default action for every signal
    // and none blocked; pid -1 when it could not be started. Without captured
    // output, its standard error is appended to errorFile when one is given.
    StartedProgram startChild(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, bool captureOutput,
                              const std::filesystem::path& workingFolder = {},
                              const std::filesystem::path& errorFile = {});

    // The child's wait status once it has ended, waiting up to `limit`; none
    // while it still runs.
    std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit);

    // How a started program ended and what it printed.
    struct ProgramRun
    {
        int exitCode = -1;
        // The signal that ended the program; 0 when it exited.
        int signal = 0;
        std::string standardOutput;
        std::string standardError;
    };

    // Every program a test runs to its end ends by itself: how long a test waits for that
    // before it gives up on a program that hangs. Generous, since a busy machine may take
    // many times as long as an idle one, and well inside CTest's own limit.
    constexpr std::chrono::seconds programEndLimit { 600 };

    // Reads both pipes until the child closes them, for at most programEndLimit.
    void collect(int outFd, int errFd, std::string& out, std::string& err);

    // Collects the started program's output and waits for its end; ends it after programEndLimit.
    ProgramRun finishProgram(const StartedProgram& started);

    // The program's state letter from /proc: 'Z' once it has ended; 0 when it is gone.
    char stateOf(pid_t pid);

    // Whether the program holds a file in the folder with bytes written into it: an unnamed file
    // shows there as "<folder>/#<number> (deleted)".
    bool isWritingInto(pid_t pid, const std::filesystem::path& folder);
} // namespace testing_support
