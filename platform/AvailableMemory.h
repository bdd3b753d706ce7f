#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How much memory the system can give the program without swapping: the
// kernel's own estimate, MemAvailable in /proc/meminfo.
namespace platform
{
    // The MemAvailable figure of a /proc/meminfo text, in bytes; nothing when the
    // text has no such line or its value is not a number of kB.
    std::optional<uint64_t> memAvailableInMeminfo(const std::string& meminfo);

    // The available memory in bytes: the variable ZP_AVAILABLE_MEMORY_KB when it
    // holds a number (so tests can lower the figure), else MemAvailable of
    // /proc/meminfo; nothing when neither can be read.
    std::optional<uint64_t> availableMemory();
} // namespace platform
