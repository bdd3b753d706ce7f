#include "CrashHandler.h"

#include "ListedTemporaryFiles.h"
#include "PrivateSharedMemory.h"
#include "SignalSafeOutput.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace platform
{
    namespace
    {
        constexpr int handledSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
        constexpr size_t pathCapacity = 4096;

        char dumpFolderPath[pathCapacity];
        alignas(16) char alternateStack[64 * 1024];
        // The write end of the pipe to the notice helper, -1 without one.
        int noticeWakeFd = -1;

        const char* signalName(int signal)
        {
            switch (signal)
            {
            case SIGSEGV:
                return "SIGSEGV";
            case SIGBUS:
                return "SIGBUS";
            case SIGILL:
                return "SIGILL";
            case SIGFPE:
                return "SIGFPE";
            case SIGABRT:
                return "SIGABRT";
            default:
                return "signal";
            }
        }

        // A version 4 GUID from /dev/urandom, as 36 characters and a NUL.
        void newGuid(char (&guid)[37])
        {
            unsigned char bytes[16] = {};
            const int random = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
            if (random >= 0)
            {
                (void)!::read(random, bytes, sizeof bytes);
                ::close(random);
            }
            bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);
            bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);
            int at = 0;
            for (int i = 0; i < 16; ++i)
            {
                if (i == 4 || i == 6 || i == 8 || i == 10)
                    guid[at++] = '-';
                guid[at++] = "0123456789ABCDEF"[bytes[i] >> 4];
                guid[at++] = "0123456789ABCDEF"[bytes[i] & 15];
            }
            guid[at] = 0;
        }

        void writeRegisters(SignalSafeOutput& out, const void* context)
        {
#if defined(__x86_64__)
            const auto* uc = static_cast<const ucontext_t*>(context);
            static const struct
            {
                const char* name;
                int index;
            } registers[] = { { "rip", REG_RIP }, { "rsp", REG_RSP },   { "rbp", REG_RBP }, { "rax", REG_RAX },
                              { "rbx", REG_RBX }, { "rcx", REG_RCX },   { "rdx", REG_RDX }, { "rsi", REG_RSI },
                              { "rdi", REG_RDI }, { "r8", REG_R8 },     { "r9", REG_R9 },   { "r10", REG_R10 },
                              { "r11", REG_R11 }, { "r12", REG_R12 },   { "r13", REG_R13 }, { "r14", REG_R14 },
                              { "r15", REG_R15 }, { "eflags", REG_EFL } };
            for (const auto& r : registers)
                out.text(r.name).text(": ").hex(uint64_t(uc->uc_mcontext.gregs[r.index])).text("\n");
#else
            (void)context;
            out.text("(not recorded on this processor)\n");
#endif
        }

        void copyFile(SignalSafeOutput& out, const char* path)
        {
            const int in = ::open(path, O_RDONLY | O_CLOEXEC);
            if (in < 0)
                return;
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(in, buffer, sizeof buffer)) > 0)
                out.write(buffer, size_t(got));
            ::close(in);
        }

        // Makes the dump folder and any missing parent (mode 0700) at the time of the crash,
        // so that a run that never crashes leaves no folder behind.
        void makeDumpFolder()
        {
            char path[pathCapacity];
            std::memcpy(path, dumpFolderPath, pathCapacity);
            for (size_t i = 1; path[i] != 0; ++i)
                if (path[i] == '/')
                {
                    path[i] = 0;
                    ::mkdir(path, 0700);
                    path[i] = '/';
                }
            ::mkdir(path, 0700);
        }

        void writeDump(int signal, const siginfo_t* info, const void* context)
        {
            makeDumpFolder();
            char guid[37];
            newGuid(guid);
            char path[pathCapacity + 48];
            const size_t folderLength = std::strlen(dumpFolderPath);
            std::memcpy(path, dumpFolderPath, folderLength);
            path[folderLength] = '/';
            std::memcpy(path + folderLength + 1, guid, 36);
            std::memcpy(path + folderLength + 37, ".dmp", 5);
            const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return;
            SignalSafeOutput out(fd);
            out.text("signal: ").number(signal).text(" (").text(signalName(signal)).text(")\n");
            out.text("address: ")
                .hex(uint64_t(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr)))
                .text("\n");
            out.text("pid: ").number(long(::getpid())).text("\n");
            out.text("prod: CrashTestApp\nver: 1.0\n");
            out.text("registers:\n");
            writeRegisters(out, context);
            out.text("backtrace:\n");
            void* frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            out.text("maps:\n");
            copyFile(out, "/proc/self/maps");
            ::fsync(fd);
            ::close(fd);
        }

        // Only async-signal-safe work: the crash may have happened anywhere, inside the allocator with
        // its lock held among others, so nothing here allocates, forks or takes a lock. The notice
        // program is started by the helper made at start-up, woken through its pipe.
        void handleCrash(int signal, siginfo_t* info, void* context)
        {
            // First what the process would leave behind for good: its hidden temporary files. Its shared
            // memory goes with it by itself (PrivateSharedMemory.h).
            removeListedTemporaryFiles();
            writeDump(signal, info, context);
            SignalSafeOutput(STDERR_FILENO).text(crashText).text("\n");
            if (noticeWakeFd >= 0)
            {
                const char wake = 1;
                (void)!::write(noticeWakeFd, &wake, 1);
            }
            // The signal is blocked while its handler runs: raised again with the default action it ends
            // the process as soon as the handler returns.
            struct sigaction byDefault
            {
            };
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            ::sigaction(signal, &byDefault, nullptr);
            ::raise(signal);
        }

        // A process that waits, from the program's start, for a crash of the program: one byte on the pipe
        // makes it the notice program; the pipe's end (the program ended, however) ends it, once it has
        // marked for removal the shared memory the program left unmarked. Made before the program has
        // threads or open files beyond the standard three, so it holds no lock of the program's.
        void startNoticeHelper(const std::string& noticeProgram)
        {
            const pid_t programId = ::getpid();
            int wake[2];
            if (::pipe2(wake, O_CLOEXEC) != 0)
                return;
            // Prepared here: the helper only reads, executes and exits.
            std::vector<char> program(noticeProgram.begin(), noticeProgram.end());
            program.push_back(0);
            char* const argv[] = { program.data(), const_cast<char*>(crashNoticeArgument), nullptr };
            const pid_t helper = ::fork();
            if (helper == 0)
            {
                ::close(wake[1]);
                char byte = 0;
                ssize_t got = 0;
                while ((got = ::read(wake[0], &byte, 1)) < 0 && errno == EINTR)
                    continue;
                if (got == 1)
                {
                    ::close(wake[0]);
                    ::execve(argv[0], argv, environ);
                    ::_exit(127);
                }
                if (got == 0)
                    markSharedMemoryMadeBy(programId);
                ::_exit(0);
            }
            ::close(wake[0]);
            if (helper < 0)
                ::close(wake[1]);
            else
                noticeWakeFd = wake[1];
        }

        bool copyPath(char (&target)[pathCapacity], const std::filesystem::path& path)
        {
            const std::string text = path.string();
            if (text.size() >= pathCapacity)
                return false;
            std::memcpy(target, text.c_str(), text.size() + 1);
            return true;
        }
    } // namespace

    void installCrashHandler(const std::filesystem::path& dumpFolder, const std::filesystem::path& noticeProgram)
    {
        if (!copyPath(dumpFolderPath, dumpFolder))
            dumpFolderPath[0] = 0;
        if (!noticeProgram.empty() && noticeWakeFd < 0)
            startNoticeHelper(noticeProgram.string());

        // The first backtrace loads what it needs; the handler must not.
        void* frames[4];
        ::backtrace(frames, 4);

        stack_t stack {};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        ::sigaltstack(&stack, nullptr);

        struct sigaction action
        {
        };
        action.sa_sigaction = handleCrash;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal : handledSignals)
            ::sigaction(signal, &action, nullptr);
    }

    __attribute__((no_sanitize("address", "undefined"))) void crashInsideAllocator()
    {
        // The allocator locks its arena only once the process has more than one thread.
        std::thread([] {}).join();
        // Larger than the per-thread caches hold: the second free is checked under the arena's lock.
        void* volatile block = std::malloc(64 * 1024);
        void (*volatile release)(void*) = std::free;
        release(block);
        release(block);
        std::abort();
    }
} // namespace platform
