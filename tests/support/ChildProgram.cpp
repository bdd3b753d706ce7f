/*
 * Starts child programs with a chosen environment, gathers their output and end status, and looks
 * into running ones through /proc. An environment is built first and handed to startChild, whose
 * result goes to finishProgram when the output was captured. finishProgram reads both pipes to
 * their end before it waits for the process. Waiting reaps the child, so a pid whose status has
 * been returned must not be waited on or signalled again.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support
{
    std::vector<std::string> environmentWithout(const std::vector<std::string>& removed,
                                                const std::vector<std::string>& added)
    {
        const auto isRemoved = [&](const std::string& name)
        {
            for (const std::string& pattern : removed)
            {
                // A pattern ending in '*' matches by prefix: "XDG_*" removes XDG_RUNTIME_DIR,
                // while "HOME" removes just HOME.
                const bool isPrefix = !pattern.empty() && pattern.back() == '*';
                if (isPrefix ? name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0 : name == pattern)
                    return true;
            }
            return false;
        };
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string variable(*entry);
            if (!isRemoved(variable.substr(0, variable.find('='))))
                environment.push_back(variable);
        }
        // Added variables are not compared with those kept, so to replace an inherited one, name
        // it in `removed` too; otherwise the child gets both entries.
        environment.insert(environment.end(), added.begin(), added.end());
        return environment;
    }

    std::vector<std::string> ownUserEnvironment(const std::filesystem::path& home, const std::filesystem::path& runtime,
                                                const std::vector<std::string>& removed,
                                                const std::vector<std::string>& added)
    {
        std::filesystem::create_directories(runtime);
        // The XDG base directory rules want the runtime folder accessible to its owner alone.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        std::vector<std::string> removedNames = { "HOME", "XDG_*", "WAYLAND_DISPLAY" };
        removedNames.insert(removedNames.end(), removed.begin(), removed.end());
        std::vector<std::string> addedVariables = { "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string() };
        // These come after the removal, so a caller can still set an XDG_* variable or
        // WAYLAND_DISPLAY.
        addedVariables.insert(addedVariables.end(), added.begin(), added.end());
        return environmentWithout(removedNames, addedVariables);
    }

    StartedProgram startChild(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, bool captureOutput,
                              const std::filesystem::path& workingFolder, const std::filesystem::path& errorFile)
    {
        // The pointers refer to the caller's strings, which must stay unchanged until posix_spawn
        // returns.
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);

        // Close-on-exec leaves the child just the copies on 1 and 2, since dup2 clears the flag. A
        // stray write end in any child would keep the reader from seeing the end of the output.
        int outPipe[2] = { -1, -1 }, errPipe[2] = { -1, -1 };
        if (captureOutput && (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0))
            return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (captureOutput)
        {
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
            posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        }
        else if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // File actions run in the order added, so a relative errorFile is opened from the parent's
        // folder, before this change of folder.
        if (!workingFolder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        // Every signal starts with its default action and unblocked, as from a terminal or a
        // desktop, also where the test runs with some ignored (started in the background).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t every, none;
        sigfillset(&every);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &every);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        StartedProgram started;
        if (posix_spawn(&started.pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
            started.pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (captureOutput)
        {
            // The parent's write ends must be closed, or the pipes would never report their end to
            // collect.
            close(outPipe[1]);
            close(errPipe[1]);
            started.outFd = outPipe[0];
            started.errFd = errPipe[0];
        }
        return started;
    }

    std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0)
        {
            // On a timeout the child is left running and unreaped; ending it is up to the caller.
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
    }

    // Reads both pipes until the child closes them; ends the child after programEndLimit.
    void collect(int outFd, int errFd, std::string& out, std::string& err)
    {
        const auto deadline = std::chrono::steady_clock::now() + programEndLimit;
        // Both pipes are watched together, because a child blocked on a full error pipe would
        // never finish its standard output.
        pollfd fds[] = { { outFd, POLLIN, 0 }, { errFd, POLLIN, 0 } };
        std::string* targets[] = { &out, &err };
        int open = 2;
        while (open > 0 && std::chrono::steady_clock::now() < deadline)
        {
            // The one-second timeout lets the loop check the deadline even when the child stays
            // silent.
            if (poll(fds, 2, 1000) <= 0)
                continue;
            for (int i = 0; i < 2; ++i)
            {
                // A hang-up also sets revents; read then still delivers what is left in the pipe
                // before it returns 0.
                if (fds[i].fd < 0 || fds[i].revents == 0)
                    continue;
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0)
                    targets[i]->append(buffer, static_cast<size_t>(got));
                else
                {
                    close(fds[i].fd);
                    // poll skips entries with a negative descriptor, so the other pipe can go on
                    // alone.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        for (pollfd& fd : fds)
            if (fd.fd >= 0)
                close(fd.fd);
    }

    // Collects the started program's output and waits for its end; ends it after programEndLimit.
    ProgramRun finishProgram(const StartedProgram& started)
    {
        ProgramRun run;
        collect(started.outFd, started.errFd, run.standardOutput, run.standardError);
        if (started.pid < 0)
            return run;
        // Closed pipes don't prove that the process has ended, so this wait has a limit of its
        // own.
        std::optional<int> status = waitForEnd(started.pid, programEndLimit);
        if (!status)
        {
            kill(started.pid, SIGKILL);
            // SIGKILL can't be caught or ignored, so this blocking wait ends and leaves no zombie.
            waitpid(started.pid, nullptr, 0);
            return run;
        }
        // An exit with 3 gives exitCode 3 and signal 0; an end by SIGTERM gives exitCode -1 and
        // signal 15.
        run.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
        run.signal = WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
        return run;
    }

    char stateOf(pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The program name stands in parentheses and may itself hold spaces or ')', so the last
        // ')' counts: in "12 (a) b) S 1" the state is the S two characters after it. Without a
        // readable entry the result is 0.
        const size_t end = line.rfind(')');
        return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : 0;
    }

    bool isWritingInto(pid_t pid, const std::filesystem::path& folder)
    {
        const std::filesystem::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(descriptors, error))
        {
            const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
            struct stat file
            {
            };
            // The added slash keeps /tmp/ab/x from matching the folder /tmp/a. The links hold
            // absolute paths, so `folder` must be absolute too. stat follows the link to the open
            // file, and an empty file doesn't count yet.
            if (!error && target.rfind(folder.string() + "/", 0) == 0 && stat(entry.path().c_str(), &file) == 0 &&
                file.st_size > 0)
                return true;
        }
        return false;
    }
} // namespace testing_support
