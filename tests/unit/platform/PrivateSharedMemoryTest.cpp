#include "PrivateSharedMemory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

// The test runner is linked as the program is: its shmget and shmat are the wrapped ones.
namespace
{
    std::optional<struct shmid_ds> statusOf(int id)
    {
        struct shmid_ds status = {};
        if (::shmctl(id, IPC_STAT, &status) != 0)
            return std::nullopt;
        return status;
    }

    bool isMarked(int id)
    {
        const std::optional<struct shmid_ds> status = statusOf(id);
        return status && (status->shm_perm.mode & SHM_DEST) != 0;
    }

    const void* const failedAttach = reinterpret_cast<void*>(-1);

    // A child process that makes a segment (attached when `attach`) and waits to be killed; the
    // segment's id comes through a pipe. What is left of the segment goes with the holder.
    struct SegmentHolder
    {
        explicit SegmentHolder(bool attach)
        {
            int ends[2];
            if (::pipe(ends) != 0)
                return;
            pid = ::fork();
            if (pid == 0)
            {
                const int made = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777);
                if (attach)
                    ::shmat(made, nullptr, 0);
                (void)!::write(ends[1], &made, sizeof made);
                for (;;)
                    ::pause();
            }
            ::close(ends[1]);
            if (pid > 0 && ::read(ends[0], &id, sizeof id) != sizeof id)
                id = -1;
            ::close(ends[0]);
        }
        ~SegmentHolder()
        {
            end();
            ::shmctl(id, IPC_RMID, nullptr);
        }
        SegmentHolder(const SegmentHolder&) = delete;
        SegmentHolder& operator=(const SegmentHolder&) = delete;

        void end()
        {
            if (pid <= 0)
                return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }

        pid_t pid = -1;
        int id = -1;
    };
} // namespace

// A segment is made with no more than the user's own read and write, whatever the caller asks for
// the group and others (the framework asks 0777).
TEST(PrivateSharedMemory, ASegmentIsMadeOpenToItsUserAlone)
{
    const struct
    {
        int asked;
        unsigned made;
    } cases[] = { { 0777, 0600 }, { 0666, 0600 }, { 0640, 0600 }, { 0600, 0600 }, { 0400, 0400 } };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.asked);
        const int id = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | each.asked);
        ASSERT_GE(id, 0);
        const std::optional<struct shmid_ds> status = statusOf(id);
        ::shmctl(id, IPC_RMID, nullptr);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->shm_perm.mode & 0777, each.made);
    }
}

// Attached, a segment of this process is marked for removal: a second party (the display) can still
// attach it, and it goes with its last attach. Another process's segment is left as it is.
TEST(PrivateSharedMemory, AnOwnSegmentIsMarkedForRemovalOnceAttached)
{
    const int id = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777);
    ASSERT_GE(id, 0);
    EXPECT_FALSE(isMarked(id)) << "marked unattached, it would be gone at once";
    void* const ours = ::shmat(id, nullptr, 0);
    ASSERT_NE(ours, failedAttach);
    EXPECT_TRUE(isMarked(id));
    void* const displays = ::shmat(id, nullptr, 0);
    ASSERT_NE(displays, failedAttach) << "a marked segment can be attached while it lives";
    ::shmdt(ours);
    EXPECT_TRUE(statusOf(id)) << "gone while still attached";
    ::shmdt(displays);
    EXPECT_FALSE(statusOf(id)) << "a marked segment goes with its last attach";

    SegmentHolder other(false);
    ASSERT_GE(other.id, 0);
    void* const theirs = ::shmat(other.id, nullptr, 0);
    ASSERT_NE(theirs, failedAttach);
    EXPECT_FALSE(isMarked(other.id)) << "another process's segment was marked";
    ::shmdt(theirs);
}

// A process killed outright (SIGKILL, which nothing can catch) leaves no segment it had attached.
TEST(PrivateSharedMemory, AKilledProcessLeavesNoSegment)
{
    SegmentHolder holder(true);
    ASSERT_GE(holder.id, 0);
    ASSERT_TRUE(isMarked(holder.id));
    holder.end();
    EXPECT_FALSE(statusOf(holder.id)) << "the segment outlived its process";
}

// A process killed between making a segment and attaching it leaves the segment unmarked: marking
// what the ended process made removes it at once, and leaves another process's segment as it is.
TEST(PrivateSharedMemory, MarkingWhatAnEndedProcessMadeRemovesTheSegmentItHadNotAttached)
{
    SegmentHolder holder(false);
    ASSERT_GE(holder.id, 0);
    const pid_t ended = holder.pid;
    holder.end();
    ASSERT_TRUE(statusOf(holder.id)) << "an unattached segment outlives its process";
    const int ours = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    ASSERT_GE(ours, 0);

    platform::markSharedMemoryMadeBy(ended);
    EXPECT_FALSE(statusOf(holder.id));
    EXPECT_TRUE(statusOf(ours) && !isMarked(ours)) << "this process's segment was touched";
    ::shmctl(ours, IPC_RMID, nullptr);
}
