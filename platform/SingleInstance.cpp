/*
 * Lets one process per folder hold a file lock and listen on a Unix socket, while later launches
 * hand it their message. start() decides the role: the lock's holder binds the socket and starts a
 * thread in listen(), which passes connections one at a time to serve(); a launch that finds the
 * lock taken goes through send(). A message travels as a four-byte length and its bytes, with one
 * byte back as the answer. The destructor wakes the thread through a pipe and joins it before it
 * closes the descriptors.
 */
#include "SingleInstance.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform
{
    namespace
    {
        constexpr char acknowledgement = 'k';
        constexpr int peerReadTimeoutMs = 2000;
        constexpr std::chrono::milliseconds retryPause(10);

        bool socketAddress(const std::filesystem::path& socketPath, sockaddr_un& address)
        {
            const std::string text = socketPath.string();
            // sun_path holds 108 bytes on Linux, so 107 is the longest path that leaves room for
            // the final zero copied below.
            if (text.size() >= sizeof address.sun_path)
                return false;
            address = sockaddr_un {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
            return true;
        }

        // Waits for fd to be ready for events; false on timeout or error.
        bool waitFor(int fd, short events, int timeoutMs)
        {
            pollfd entry { fd, events, 0 };
            int ready = 0;
            while ((ready = ::poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR)
                continue;
            return ready > 0 && (entry.revents & events) != 0;
        }

        bool readAll(int fd, void* target, size_t size, int timeoutMs)
        {
            auto* bytes = static_cast<char*>(target);
            while (size > 0)
            {
                if (!waitFor(fd, POLLIN, timeoutMs))
                    return false;
                const ssize_t got = ::read(fd, bytes, size);
                if (got < 0 && errno == EINTR)
                    continue;
                // Zero is the peer's end of the connection: a message cut short fails.
                if (got <= 0)
                    return false;
                bytes += got;
                size -= size_t(got);
            }
            return true;
        }

        bool writeAll(int fd, const void* source, size_t size)
        {
            const auto* bytes = static_cast<const char*>(source);
            while (size > 0)
            {
                // Without MSG_NOSIGNAL a peer that closed early could end this process by SIGPIPE.
                const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                    return false;
                bytes += written;
                size -= size_t(written);
            }
            return true;
        }
    } // namespace

    std::filesystem::path SingleInstance::defaultFolder()
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // A relative or unset value is passed over. The temporary folder may be shared by users,
        // so the name there carries the user's id.
        if (runtime != nullptr && runtime[0] == '/')
            return std::filesystem::path(runtime) / "zarnello-pro";
        std::error_code error;
        std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error)
            temporary = "/tmp";
        return temporary / ("zarnello-pro-" + std::to_string(::getuid()));
    }

    SingleInstance::SingleInstance(std::filesystem::path folderPath, uid_t peer)
        : folder(std::move(folderPath)), expectedPeer(peer)
    {
    }

    SingleInstance::~SingleInstance()
    {
        if (listener.joinable())
        {
            const char stop = 0;
            (void)!::write(wakeFds[1], &stop, 1);
            listener.join();
        }
        for (int fd : { wakeFds[0], wakeFds[1], listenFd })
            if (fd >= 0)
                ::close(fd);
        // The socket file goes before the lock: released first, the lock would let a new instance
        // bind its own socket, which this unlink would then delete.
        if (listenFd >= 0)
            ::unlink((folder / "instance.sock").c_str());
        if (lockFd >= 0)
            ::close(lockFd);
    }

    bool SingleInstance::usableFolder() const
    {
        ::mkdir(folder.c_str(), 0700);
        struct stat status
        {
        };
        // mkdir's result is not needed, as these tests judge a new folder and an existing one
        // alike. lstat does not follow a link of that name, so a link is refused; a mode of 0755
        // fails because 0755 & 077 is 055.
        return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
               (status.st_mode & 077) == 0;
    }

    SingleInstance::Role SingleInstance::start(const std::optional<std::string>& message,
                                               std::function<void(std::string)> messageHandler,
                                               std::chrono::milliseconds answerTimeout)
    {
        sockaddr_un address {};
        const std::filesystem::path socketPath = folder / "instance.sock";
        if (!usableFolder() || !socketAddress(socketPath, address))
            return Role::alone;
        lockFd = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return Role::alone;
        // The instance that holds the lock listens moments after taking it: until then a launch tries
        // again, and takes the lock itself when that instance has ended meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
        while (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The time left is tested before send(), whose poll would take a negative timeout as
            // no limit.
            if (!message || left.count() <= 0 || send(folder, *message, left))
            {
                ::close(lockFd);
                lockFd = -1;
                if (!message)
                    return Role::running;
                // Still the value from this turn: above 0 means that send() succeeded, otherwise
                // the deadline passed without an answer.
                return left.count() > 0 ? Role::forwarded : Role::alone;
            }
            std::this_thread::sleep_for(retryPause);
        }
        ::unlink(socketPath.c_str());
        // bind fails on an existing path, so the socket file of an ended instance is unlinked
        // first. Only the lock's holder gets here, so no running instance loses its socket.
        listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The mode is set before listen(), so nobody can connect earlier. A failure still leaves
        // the lock and the first role here, but no thread that answers.
        if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listenFd, 16) != 0 || ::pipe2(wakeFds, O_CLOEXEC) != 0)
            return Role::first;
        // Set before the thread starts, as the thread reads it without a lock.
        onMessage = std::move(messageHandler);
        listener = std::thread([this] { listen(); });
        return Role::first;
    }

    void SingleInstance::listen()
    {
        for (;;)
        {
            pollfd entries[] = { { listenFd, POLLIN, 0 }, { wakeFds[0], POLLIN, 0 } };
            if (::poll(entries, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Tested before the accept, so a stop goes ahead of waiting connections.
            if (entries[1].revents != 0)
                return;
            const int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                serve(connection);
        }
    }

    void SingleInstance::serve(int connectionFd)
    {
        const FileDescriptor connection(connectionFd);
        ucred peer {};
        socklen_t length = sizeof peer;
        if (::getsockopt(connection.fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != expectedPeer)
            return;
        uint8_t header[4];
        if (!readAll(connection.fd, header, 4, peerReadTimeoutMs))
            return;
        // Lowest byte first on any machine: 44, 1, 0, 0 is 44 + 256 = 300.
        const uint32_t size =
            uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 | uint32_t(header[3]) << 24;
        // Tested before the allocation, which the sender's number would otherwise size.
        if (size > maxMessageBytes)
            return;
        std::string message(size, '\0');
        if (!readAll(connection.fd, message.data(), size, peerReadTimeoutMs))
            return;
        // Answered before the handler runs, so the answer means received, not handled. The handler
        // runs on the listener thread and holds up the next connection until it returns.
        writeAll(connection.fd, &acknowledgement, 1);
        if (onMessage)
            onMessage(std::move(message));
    }

    bool SingleInstance::send(const std::filesystem::path& folder, const std::string& message,
                              std::chrono::milliseconds timeout)
    {
        sockaddr_un address {};
        // A message over the limit fails here without a connection, since serve() would drop it.
        if (message.size() > maxMessageBytes || !socketAddress(folder / "instance.sock", address))
            return false;
        const FileDescriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (connection.fd < 0 ||
            ::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return false;
        const auto size = uint32_t(message.size());
        const uint8_t header[4] = { uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24) };
        char answer = 0;
        return writeAll(connection.fd, header, 4) && writeAll(connection.fd, message.data(), message.size()) &&
               readAll(connection.fd, &answer, 1, int(timeout.count())) && answer == acknowledgement;
    }
} // namespace platform
