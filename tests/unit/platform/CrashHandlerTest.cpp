/*
 * Crashes a separate probe program in several ways and checks what is left: the dump, the text on
 * stderr, the ending signal, the notice program and the shared memory. The probe runs either
 * through a shell, which turns the signal into an exit code, or by fork and exec, where the signal
 * itself can be read. Each run gets a temporary configuration folder, so dumps of other runs
 * cannot be counted. What happens after the probe has ended, such as the notice or the clean-up by
 * its helper, is polled for with a deadline.
 */
#include "CrashHandler.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
    // A file that cannot be opened gives an empty string, so callers can poll for one that does
    // not exist yet.
    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
} // namespace

TEST(CrashHandler, ACrashLeavesOneDumpPrintsTheTextAndEndsByItsSignal)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* name;
    };
    const Case cases[] = { { "segv", SIGSEGV, "SIGSEGV" },
                           { "abort", SIGABRT, "SIGABRT" },
                           { "fpe", SIGFPE, "SIGFPE" } };
    for (const Case& c : cases)
    {
        // New for each case, since exactly one dump is expected below.
        testing_support::TemporaryFolder config;
        // A sanitizer build leaves these signals to the program's own handler.
        const std::string command =
            "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:allow_user_segv_handler=1 "
            "XDG_CONFIG_HOME='" +
            config.path().string() + "' '" ZP_CRASH_PROBE "' " + c.how + " 2>'" + (config / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.how;
        // The shell reports a child ended by signal n as 128 + n.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.how;
        EXPECT_NE(textOf(config / "stderr").find(platform::crashText), std::string::npos) << c.how;

        const std::filesystem::path folder = config / "VoskariCommon" / "CrashDumps";
        std::vector<std::filesystem::path> dumps;
        // With an error code a missing folder yields an empty range instead of an exception, and
        // the count below then reports it.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            dumps.push_back(entry.path());
        // Has to stop the test on failure, because dumps[0] is read from here on.
        ASSERT_EQ(dumps.size(), 1u) << c.how;
        EXPECT_EQ(dumps[0].extension(), ".dmp");
        EXPECT_EQ(dumps[0].stem().string().size(), 36u);
        // The struct keyword is needed, as stat is also the name of the function called below.
        struct stat status_
        {
        };
        ASSERT_EQ(::stat(dumps[0].c_str(), &status_), 0);
        // The mask drops the file type bits. Only the owner may read a dump, which lists
        // registers, backtrace and memory maps.
        EXPECT_EQ(status_.st_mode & 0777, 0600u) << c.how;
        const std::string dump = textOf(dumps[0]);
        for (const char* expected :
             { c.name, "prod: CrashTestApp", "ver: 1.0", "registers:", "backtrace:", "maps:", "zp_crash_probe" })
            EXPECT_NE(dump.find(expected), std::string::npos) << c.how << " lacks " << expected;
    }
}

TEST(CrashHandler, ACrashStartsTheNoticeProgramWithItsArgument)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path notice = folder / "notice";
    const std::filesystem::path marker = folder / "marker";
    // The script writes to another name and then renames it, so the marker appears with its text
    // complete. Writing to the marker directly would let the loop below see it while still empty.
    std::ofstream(notice) << "#!/bin/sh\necho \"$1\" > '" << (folder / "written").string() << "'\nmv '"
                          << (folder / "written").string() << "' '" << marker.string() << "'\n";
    // A newly written file has no execute permission, and the probe could not start it.
    std::filesystem::permissions(notice, std::filesystem::perms::owner_all);
    const std::string command = "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1 XDG_CONFIG_HOME='" +
                                folder.path().string() + "' '" ZP_CRASH_PROBE "' segv '" + notice.string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    // The notice is not waited for: wait for its mark.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The line break comes from echo, not from the argument.
    EXPECT_EQ(textOf(marker), std::string(platform::crashNoticeArgument) + "\n");
}

TEST(CrashHandler, ACrashInsideTheAllocatorEndsTheProcessWithinFiveSecondsAndLeavesItsDumpAndNotice)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator replaces the one this crash happens in";
#endif
#endif
    testing_support::TemporaryFolder folder;
    const std::filesystem::path notice = folder / "notice";
    const std::filesystem::path marker = folder / "marker";
    std::ofstream(notice) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    std::filesystem::permissions(notice, std::filesystem::perms::owner_all);

    // Made before the fork: the child only executes.
    std::string config = "XDG_CONFIG_HOME=" + folder.path().string();
    // This is the child's whole environment. It points into config, which must stay alive and
    // unchanged until the exec.
    char* const environment[] = { config.data(), nullptr };
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execle(ZP_CRASH_PROBE, ZP_CRASH_PROBE, "malloc", notice.c_str(), static_cast<char*>(nullptr), environment);
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With WNOHANG the result is 0 while the child still runs, so the loop ends once it has been
    // reaped and status is filled in.
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        // A hung child is killed and reaped before the failure is reported, as FAIL leaves the
        // test at once and would let it run on.
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the process hung in its crash handler";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // No shell stands in between here, so the signal is read directly and not as 128 plus its
    // number.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    std::error_code error;
    const std::filesystem::path dumps = folder / "VoskariCommon" / "CrashDumps";
    // Counts 0 if the folder is missing and stops, before the next line opens it with the form
    // that throws.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dumps, error), {}), 1);
    EXPECT_NE(textOf(std::filesystem::directory_iterator(dumps)->path()).find("SIGABRT"), std::string::npos);
    // The notice may still be starting when the process has ended, so it gets a deadline of its
    // own.
    const auto noticeDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < noticeDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the notice program was started";
}

// A crash leaves no shared memory behind: the segment the process had attached goes with it,
// where one never marked for removal would stay until the machine restarts.
TEST(CrashHandler, ACrashLeavesNoSharedMemoryBehind)
{
    testing_support::TemporaryFolder folder;
    const std::string command = "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1 XDG_CONFIG_HOME='" +
                                folder.path().string() + "' '" ZP_CRASH_PROBE "' shm >'" +
                                (folder / "segment").string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    // The probe prints the number of its segment to stdout, which the command sent to this file.
    const std::string printed = textOf(folder / "segment");
    ASSERT_FALSE(printed.empty()) << "no segment was made";
    const int segment = std::stoi(printed);
    struct shmid_ds left = {};
    // The query succeeds only while the segment exists, so a failure here is the wanted outcome.
    const bool stays = ::shmctl(segment, IPC_STAT, &left) == 0;
    EXPECT_FALSE(stays) << "the segment outlived the crash";
    // Removes a leftover, so that a failing test does not itself use up shared memory until the
    // restart.
    if (stays)
        ::shmctl(segment, IPC_RMID, nullptr);
}

// A program killed between making a segment and attaching it leaves it unmarked: its helper process,
// which outlives it, marks what it made for removal, and an unattached segment goes at once.
TEST(CrashHandler, AKilledProgramsHelperRemovesTheSegmentItHadNotAttached)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path printed = folder / "segment";
    const pid_t probe = ::fork();
    if (probe == 0)
    {
        // Done in the child before the exec: the replaced program inherits the redirected
        // descriptor and prints into the file.
        if (std::FILE* out = std::freopen(printed.c_str(), "w", stdout); out == nullptr)
            ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        ::execl(ZP_CRASH_PROBE, ZP_CRASH_PROBE, "unattached", "/bin/true", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(probe, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the line break and not just for some text, since half a number would name another
    // segment.
    while (textOf(printed).find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(probe, SIGKILL);
    ::waitpid(probe, nullptr, 0);
    // Checked only after the kill and the wait, so that a failure here leaves no probe running.
    ASSERT_NE(textOf(printed).find('\n'), std::string::npos) << "no segment was made";
    const int segment = std::stoi(textOf(printed));

    struct shmid_ds left = {};
    // The removal is the work of another process after the kill, so it may take a moment.
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::shmctl(segment, IPC_STAT, &left) == 0 && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asks once more, because the loop may have ended by its deadline as well as by the removal.
    const bool stays = ::shmctl(segment, IPC_STAT, &left) == 0;
    EXPECT_FALSE(stays) << "the segment outlived the killed program";
    if (stays)
        ::shmctl(segment, IPC_RMID, nullptr);
}
