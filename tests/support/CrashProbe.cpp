// Installs the crash handler with the user's crash folder (and the notice
// program named by its second argument, if any) and then dies by the signal
// named by its first argument: segv, abort, fpe, malloc (inside the allocator,
// holding its lock), or shm (segv with a shared memory segment attached, whose id
// it prints first, as a window's picture is). With unattached it makes a segment
// without attaching it, prints its id and waits to be killed. The faults are real
// ones, kept from the undefined-behaviour checker of a sanitizer build.
#include "CrashHandler.h"
#include "Folders.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/shm.h>
#include <unistd.h>

namespace
{
    __attribute__((no_sanitize("undefined"))) void storeThroughNull()
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }

    __attribute__((no_sanitize("undefined"))) void divideByZero()
    {
        volatile int dividend = 7;
        volatile int zero = 0;
        volatile int quotient = dividend / zero;
        (void)quotient;
    }
} // namespace

int main(int argc, char** argv)
{
    platform::installCrashHandler(platform::crashDumpFolder(), argc > 2 ? argv[2] : "");
    const std::string how = argc > 1 ? argv[1] : "";
    if (how == "segv")
        storeThroughNull();
    if (how == "abort")
        std::abort();
    if (how == "fpe")
        divideByZero();
    if (how == "malloc")
        platform::crashInsideAllocator();
    if (how == "shm")
    {
        const int segment = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777);
        if (segment >= 0 && shmat(segment, nullptr, 0) != reinterpret_cast<void*>(-1))
            std::printf("%d\n", segment);
        std::fflush(stdout);
        storeThroughNull();
    }
    if (how == "unattached")
    {
        std::printf("%d\n", shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777));
        std::fflush(stdout);
        for (;;)
            pause();
    }
    return 0;
}
