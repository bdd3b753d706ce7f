/*
 * Wraps shmget and shmat so that a segment this process makes has no access for others and is
 * marked for removal once attached; a separate walk of the kernel's table marks what an ended
 * creator left.
 */
#include "PrivateSharedMemory.h"

#include <sys/shm.h>
#include <unistd.h>

extern "C"
{
    // The C library's own, as the linker names them for the wrappers.
    int __real_shmget(key_t key, size_t size, int flags);
    void* __real_shmat(int id, const void* address, int flags);

    int __wrap_shmget(key_t key, size_t size, int flags)
    {
        // IPC_CREAT | 0777 becomes IPC_CREAT | 0600: the mask clears permission bits and leaves
        // the flags above them.
        constexpr int beyondTheUsersReadAndWrite = 0177;
        return __real_shmget(key, size, flags & ~beyondTheUsersReadAndWrite);
    }

    void* __wrap_shmat(int id, const void* address, int flags)
    {
        void* const attached = __real_shmat(id, address, flags);
        struct shmid_ds status = {};
        // A failed attach skips both calls and so leaves shmat's errno to the caller.
        if (attached != reinterpret_cast<void*>(-1) && ::shmctl(id, IPC_STAT, &status) == 0 &&
            status.shm_cpid == ::getpid())
            ::shmctl(id, IPC_RMID, nullptr);
        return attached;
    }
}

namespace platform
{
    void markSharedMemoryMadeBy(pid_t creator)
    {
        struct shm_info table = {};
        const int highest = ::shmctl(0, SHM_INFO, reinterpret_cast<struct shmid_ds*>(&table));
        for (int index = 0; index <= highest; ++index)
        {
            struct shmid_ds status = {};
            const int id = ::shmctl(index, SHM_STAT, &status);
            if (id >= 0 && status.shm_cpid == creator && (status.shm_perm.mode & SHM_DEST) == 0)
                ::shmctl(id, IPC_RMID, nullptr);
        }
    }
} // namespace platform
