/*
 * Opens a path without blocking, then keeps the descriptor only if it is a regular file.
 */
#include "RegularFileOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
    int openRegularFile(const std::filesystem::path& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat status {};
        // O_NONBLOCK served the open alone; the flags are read first so that clearing it keeps the
        // others.
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }
}
