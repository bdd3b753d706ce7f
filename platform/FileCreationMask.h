#pragma once

#include <string>
#include <sys/types.h>

namespace platform
{
    // The process's file-creation mask (umask), read without changing it, so
    // that another thread creating a file meanwhile gets the mask it expects:
    // from the "Umask:" line of /proc/self/status. Where the system does not
    // tell, 077, so that permissions worked out from it keep a file to its
    // owner rather than open it wider than the user's mask may allow.
    mode_t fileCreationMask();

    // The mask a "Umask:" line of that status text gives; `fallback` when the
    // text has no such line or it holds no mask.
    mode_t fileCreationMaskIn(const std::string& status, mode_t fallback);
} // namespace platform
