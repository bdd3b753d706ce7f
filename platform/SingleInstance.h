#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace platform
{
    // One running instance of the program per user. The first instance holds an
    // flock on "instance.lock" and listens on "instance.sock" (mode 0600) in a
    // private folder (mode 0700); a second launch sends its message there, waits
    // for the acknowledgement and ends. The listener takes messages only from
    // peers of this user (SO_PEERCRED) and of at most maxMessageBytes.
    class SingleInstance
    {
    public:
        static constexpr size_t maxMessageBytes = 64 * 1024;

        enum class Role
        {
            first,     // this process holds the lock and listens
            forwarded, // the running instance acknowledged this launch's message
            running,   // another instance runs and this launch had no message: nothing was sent
            alone,     // no usable folder, or no answer: run without the lock
        };

        // $XDG_RUNTIME_DIR/zarnello-pro, else zarnello-pro-<uid> in the temporary folder.
        static std::filesystem::path defaultFolder();

        // expectedPeer is the user whose messages are taken (this user; tests
        // name another).
        explicit SingleInstance(std::filesystem::path folder, uid_t expectedPeer = ::getuid());
        ~SingleInstance();
        SingleInstance(const SingleInstance&) = delete;
        SingleInstance& operator=(const SingleInstance&) = delete;

        // Takes the lock and listens, calling onMessage on the listener's thread
        // for every message taken; or, when another process holds the lock, sends
        // message and waits for its acknowledgement, trying again (the holder may
        // not listen yet, or may have ended and left the lock free) until
        // answerTimeout has passed; alone only then. Without a message a launch
        // that finds the lock held sends nothing and is told so (running).
        Role start(const std::optional<std::string>& message, std::function<void(std::string)> onMessage,
                   std::chrono::milliseconds answerTimeout = std::chrono::seconds(3));

        // Sends message to the instance listening in folder; true when it was
        // acknowledged within timeout.
        static bool send(const std::filesystem::path& folder, const std::string& message,
                         std::chrono::milliseconds timeout);

    private:
        std::filesystem::path folder;
        uid_t expectedPeer;
        int lockFd = -1;
        int listenFd = -1;
        int wakeFds[2] = { -1, -1 };
        std::thread listener;
        std::function<void(std::string)> onMessage;

        bool usableFolder() const;
        void listen();
        void serve(int connection);
    };
} // namespace platform
