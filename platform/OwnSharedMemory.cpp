/*
 * Walks the kernel's table of System V segments and marks those whose creator is this process for
 * removal. The guard's thread repeats the walk under its mutex until the destructor sets the stop
 * flag, wakes the thread and joins it.
 */
#include "OwnSharedMemory.h"

#include <chrono>
#include <sys/shm.h>
#include <unistd.h>

namespace platform
{
    namespace
    {
        // Calls act(id, status) for each segment this process made, by the kernel's table of
        // segments: no allocation, only system calls.
        template <typename Act> void forEachOwnSegment(Act&& act)
        {
            struct shm_info table = {};
            // SHM_INFO answers with the highest index in use, so the loop includes it; a failure
            // gives -1 and the loop makes no pass.
            const int highest = ::shmctl(0, SHM_INFO, reinterpret_cast<struct shmid_ds*>(&table));
            const pid_t self = ::getpid();
            for (int index = 0; index <= highest; ++index)
            {
                struct shmid_ds status = {};
                const int id = ::shmctl(index, SHM_STAT, &status);
                if (id >= 0 && status.shm_cpid == self)
                    act(id, status);
            }
        }

        bool isMarkedForRemoval(const struct shmid_ds& status)
        {
            return (status.shm_perm.mode & SHM_DEST) != 0;
        }
    } // namespace

    void guardOwnSharedMemory()
    {
        forEachOwnSegment(
            [](int id, struct shmid_ds& status)
            {
                // A mode of 0777 & 0077 leaves 0077, so it is changed; at the next pass 0600 &
                // 0077 is 0 and the change is not repeated.
                if (status.shm_nattch >= 2 && (status.shm_perm.mode & 0077) != 0)
                {
                    status.shm_perm.mode = 0600;
                    ::shmctl(id, IPC_SET, &status);
                }
                // With no attachment the mark would destroy the segment before its maker could
                // attach it.
                if (status.shm_nattch >= 1 && !isMarkedForRemoval(status))
                    ::shmctl(id, IPC_RMID, nullptr);
            });
    }

    void markOwnSharedMemoryForRemoval()
    {
        forEachOwnSegment(
            [](int id, const struct shmid_ds& status)
            {
                if (!isMarkedForRemoval(status))
                    ::shmctl(id, IPC_RMID, nullptr);
            });
    }

    SharedMemoryGuard::SharedMemoryGuard()
        : worker(
              [this]
              {
                  std::unique_lock<std::mutex> lock(mutex);
                  while (!stopping)
                  {
                      guardOwnSharedMemory();
                      // The wait releases the mutex, which is held during the pass, so that the
                      // destructor can set the flag; it ends early once the flag is set.
                      wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; });
                  }
              })
    {
    }

    SharedMemoryGuard::~SharedMemoryGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
} // namespace platform
