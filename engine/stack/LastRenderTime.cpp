/*
 * Holds the time in a single atomic, so note and get need no lock; get returns 0 until the first
 * note.
 */
#include "LastRenderTime.h"

#include <atomic>
#include <chrono>

namespace
{
    std::atomic<int64_t> lastRender { 0 };
}

void LastRenderTime::note()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    lastRender = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

int64_t LastRenderTime::get()
{
    return lastRender;
}
