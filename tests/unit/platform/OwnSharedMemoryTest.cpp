#include "OwnSharedMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
    // A segment made as the framework makes a window's picture (open to everyone), attached
    // `attaches` times; what is left of it goes with the test.
    class Segment
    {
    public:
        explicit Segment(int attaches) : id(::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777))
        {
            for (int i = 0; i < attaches && id >= 0; ++i)
                addresses.push_back(::shmat(id, nullptr, 0));
        }
        ~Segment()
        {
            detach();
            ::shmctl(id, IPC_RMID, nullptr);
        }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

        void detach()
        {
            for (void* address : addresses)
                ::shmdt(address);
            addresses.clear();
        }

        const int id;

    private:
        std::vector<void*> addresses;
    };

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

    unsigned modeOf(int id)
    {
        const std::optional<struct shmid_ds> status = statusOf(id);
        return status ? status->shm_perm.mode & 0777 : 0;
    }

    // A child process that makes and attaches a segment, guarded by a SharedMemoryGuard when
    // `guarded`, and waits to be killed; the segment's id comes through a pipe.
    struct SegmentHolder
    {
        explicit SegmentHolder(bool guarded)
        {
            int ends[2];
            if (::pipe(ends) != 0)
                return;
            pid = ::fork();
            if (pid == 0)
            {
                const int made = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0777);
                ::shmat(made, nullptr, 0);
                std::optional<platform::SharedMemoryGuard> guard;
                if (guarded)
                    guard.emplace();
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

// Guarding marks each attached segment of this process for removal, so that it goes with its last
// attach, and closes to other users each that a second party has attached too (as the display
// does); a segment not attached yet, and another process's segment, are left as they are.
TEST(OwnSharedMemory, GuardingMarksAttachedSegmentsAndClosesThoseTheDisplayHasToo)
{
    // Made first: a child made later would hold the test's own segments too.
    SegmentHolder other(false);
    Segment unattached(0), once(1), twice(2);
    ASSERT_GE(unattached.id, 0);
    ASSERT_GE(other.id, 0);

    platform::guardOwnSharedMemory();

    EXPECT_FALSE(isMarked(unattached.id));
    EXPECT_EQ(modeOf(unattached.id), 0777u);
    EXPECT_TRUE(isMarked(once.id));
    EXPECT_EQ(modeOf(once.id), 0777u);
    EXPECT_TRUE(isMarked(twice.id));
    EXPECT_EQ(modeOf(twice.id), 0600u);
    EXPECT_FALSE(isMarked(other.id));
    EXPECT_EQ(modeOf(other.id), 0777u);

    once.detach();
    twice.detach();
    EXPECT_FALSE(statusOf(once.id)) << "a marked segment goes with its last attach";
    EXPECT_FALSE(statusOf(twice.id));
    EXPECT_TRUE(statusOf(unattached.id));
}

// A process killed outright (SIGKILL, which nothing can catch) leaves no segment behind once its
// guard has marked them.
TEST(OwnSharedMemory, AKilledProcessLeavesNoSegmentOnceItsGuardHasRun)
{
    SegmentHolder holder(true);
    ASSERT_GE(holder.id, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isMarked(holder.id) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isMarked(holder.id)) << "the guard never marked the segment";

    holder.end();
    EXPECT_FALSE(statusOf(holder.id)) << "the segment outlived its process";
}
