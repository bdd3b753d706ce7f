#pragma once

#include <unistd.h>

namespace platform
{
    // Owns one open file descriptor (or -1) and closes it when it goes.
    class FileDescriptor
    {
    public:
        explicit FileDescriptor(int fd) : fd(fd) {}
        ~FileDescriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
        FileDescriptor(const FileDescriptor&) = delete;
        FileDescriptor& operator=(const FileDescriptor&) = delete;

        const int fd;
    };
}
