#include "ListedTemporaryFiles.h"

#include "SignalSafeOutput.h"
#include "TerminationSignals.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace platform
{
    namespace
    {
        // A place on the list: free, being filled, listed, or taken by a signal handler that removes
        // its file (a state it keeps until the process ends).
        enum ListingState : int
        {
            unlisted,
            filling,
            listed,
            removing
        };

        struct ListedFile
        {
            std::atomic<int> state { unlisted };
            int folder = -1;
            char name[64] = {};
        };

        ListedFile listedFiles[16];
        static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the list without a lock");
    } // namespace

    ListedTemporaryName::~ListedTemporaryName()
    {
        clear();
    }

    void ListedTemporaryName::set(int folder, const std::string& fileName)
    {
        clear();
        name = fileName;
        if (name.size() >= sizeof ListedFile::name)
            return;
        for (int i = 0; i < int(std::size(listedFiles)) && slot < 0; ++i)
        {
            ListedFile& entry = listedFiles[i];
            int expected = unlisted;
            if (!entry.state.compare_exchange_strong(expected, filling))
                continue;
            entry.folder = folder;
            std::memcpy(entry.name, name.c_str(), name.size() + 1);
            entry.state.store(listed);
            slot = i;
        }
    }

    void ListedTemporaryName::clear()
    {
        name.clear();
        if (slot < 0)
            return;
        std::atomic<int>& state = listedFiles[slot].state;
        slot = -1;
        int expected = listed;
        if (state.compare_exchange_strong(expected, unlisted))
            return;
        // A handler on another thread is removing the file and then ends the process: the folder
        // stays open until then.
        while (state.load() == removing)
            ::sched_yield();
    }

    void removeListedTemporaryFiles()
    {
        for (ListedFile& entry : listedFiles)
        {
            int expected = listed;
            if (entry.state.compare_exchange_strong(expected, removing))
                ::unlinkat(entry.folder, entry.name, 0);
        }
    }

    void endRemovingTemporaryFiles(int signal)
    {
        removeListedTemporaryFiles();
        SignalSafeOutput out(STDERR_FILENO);
        out.text("Zarnello Pro: ended by signal ").number(signal);
        if (const char* name = signalName(signal))
            out.text(" (").text(name).text(")");
        out.text(": nothing was written\n");
        ::_exit(128 + signal);
    }
} // namespace platform
