#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform
{
    // The System V shared memory segments this process made: the framework's pictures of its
    // windows, made for the display server to read, open to every local user (mode 0777) and
    // removed only when a window lets go of its picture. A segment is destroyed once it is marked
    // for removal and attached nowhere; one never marked outlives its process until the machine
    // restarts, whatever the process held in it.

    // Marks each segment this process made and has attached for removal, so that it goes once
    // neither this process nor the display has it attached, however the process ends (Linux lets
    // the display attach a segment marked so). A segment the display has attached too is closed
    // to other users (mode 0600): the display checks the mode only when it attaches. A segment
    // not yet attached is left to the next call. Only system calls.
    void guardOwnSharedMemory();

    // Marks every segment this process made for removal, attached or not. Only system calls: for
    // the crash handler.
    void markOwnSharedMemoryForRemoval();

    // Guards this process's segments (guardOwnSharedMemory) every tenth of a second while it
    // lives, on a thread of its own, so that it goes on while the message thread is busy (a long
    // save). A segment is then left behind only by a process killed in its first tenth of a
    // second.
    class SharedMemoryGuard
    {
    public:
        SharedMemoryGuard();
        ~SharedMemoryGuard();
        SharedMemoryGuard(const SharedMemoryGuard&) = delete;
        SharedMemoryGuard& operator=(const SharedMemoryGuard&) = delete;

    private:
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        std::thread worker;
    };
} // namespace platform
