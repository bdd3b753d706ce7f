#pragma once

#include <cstdint>

// The process-wide time of the last render, in milliseconds of the system
// clock: the renderers note it as they work, so the program can tell how
// recently anything rendered. Safe from any thread.
namespace LastRenderTime
{
    void note();
    int64_t get();
} // namespace LastRenderTime
