#include "TerminationRequest.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
    std::atomic<int> terminationPipe { -1 };

    void writeTerminationByte(int)
    {
        const int saved = errno;
        if (const int fd = terminationPipe.load(); fd >= 0)
        {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        }
        errno = saved;
    }
} // namespace

TerminationRequest::TerminationRequest(std::function<void()> onTerminate) : onTerminate(std::move(onTerminate))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    terminationPipe = writeEnd;
    juce::LinuxEventLoop::registerFdCallback(
        readEnd, [this](int fd) { readRequests(fd); }, POLLIN);
    signals.emplace(writeTerminationByte);
}

TerminationRequest::~TerminationRequest()
{
    if (readEnd < 0)
        return;
    signals.reset();
    terminationPipe = -1;
    juce::LinuxEventLoop::unregisterFdCallback(readEnd);
    ::close(readEnd);
    ::close(writeEnd);
}

void TerminationRequest::readRequests(int fd)
{
    char bytes[16];
    bool requested = false;
    while (::read(fd, bytes, sizeof bytes) > 0)
        requested = true;
    if (requested)
        onTerminate();
}
