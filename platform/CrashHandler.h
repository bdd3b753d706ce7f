#pragma once

#include <filesystem>

namespace platform
{
    // The text a crash prints (and, with a display, shows in an alert titled
    // "Exception").
    constexpr const char* crashText = "The Application has encountered an error and will now close.";

    // The one argument of the program that shows crashText after a crash.
    constexpr char crashNoticeArgument[] = "--crash-notice";

    // Installs the crash handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
    // on an alternate stack. On a crash it removes the listed temporary files
    // (ListedTemporaryFiles.h), writes "<GUID>.dmp" (mode 0600) into
    // dumpFolder (created then, with mode 0700, when missing) with the signal, the
    // faulting address, the registers, a backtrace, the entries ("prod",
    // "CrashTestApp") and ("ver", "1.0") and /proc/self/maps; prints crashText to
    // standard error; when noticeProgram is not empty starts it with the argument
    // crashNoticeArgument (not waited for); then ends the process by the same signal.
    // Everything the handler needs is prepared here: it allocates nothing and forks
    // nothing. The notice program is started by a helper process made here (call
    // this first, before the process has threads or opens files), which waits for
    // the crash and ends with the process, marking for removal the shared memory
    // the process left unmarked (PrivateSharedMemory.h).
    void installCrashHandler(const std::filesystem::path& dumpFolder, const std::filesystem::path& noticeProgram = {});

    // For tests only: the variable that makes the program crash inside the
    // allocator a second after its window is up.
    constexpr const char* crashInAllocatorVariable = "ZP_TEST_CRASH_IN_ALLOCATOR";

    // For tests only: ends the process with a crash inside the allocator while
    // it holds its lock (the allocator finds a block freed twice and aborts).
    [[noreturn]] void crashInsideAllocator();
} // namespace platform
