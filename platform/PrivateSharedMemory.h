#pragma once

#include <sys/types.h>

// The System V shared memory a program linking this library makes (the framework's pictures of its
// windows, for the display to read) is open to its user alone and goes with the program, however it
// ends: the link routes every shmget and shmat of the program through these two (the linker's
// --wrap, set on the library's users), so that the framework, which asks for segments open to every
// local user, is served so without being patched. A KILL that lands between a segment's making and
// its attaching (a moment a busy machine can stretch) would leave that one; the crash handler's
// helper process, which outlives the program, then marks it (markSharedMemoryMadeBy).
extern "C"
{
    // Makes the segment as shmget does, with no more than the user's own read and write (0600):
    // whatever the caller asks beyond them for the group and others is dropped.
    int __wrap_shmget(key_t key, size_t size, int flags);

    // Attaches the segment as shmat does; one this process made is then marked for removal, so
    // that it goes once nothing holds it attached, even when the process is killed. Linux lets a
    // marked segment be attached while it lives: the display attaches it afterwards by its id.
    void* __wrap_shmat(int id, const void* address, int flags);
}

namespace platform
{
    // Marks for removal every segment the ended process `creator` made: those it had attached are
    // gone already, and one it had made but not attached yet goes at once. Only system calls.
    void markSharedMemoryMadeBy(pid_t creator);
} // namespace platform
