#pragma once

#include <filesystem>

namespace platform
{
    // Opens a file the program reads from outside for reading, without ever
    // waiting on it: the open does not block (a FIFO without a writer, a
    // device), and anything but a regular file is closed again. The descriptor
    // (close-on-exec, blocking reads) or -1.
    int openRegularFile(const std::filesystem::path& path);
}
