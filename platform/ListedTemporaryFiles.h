#pragma once

#include <string>

namespace platform
{
    // The name of a hidden temporary file in a folder, listed while it is held so that a process
    // ended by a signal removes the file before it goes (removeListedTemporaryFiles): a run killed
    // while it writes leaves no hidden file behind. An unnamed file (O_TMPFILE) needs no listing:
    // it goes with its last descriptor.
    class ListedTemporaryName
    {
    public:
        ListedTemporaryName() = default;
        ~ListedTemporaryName();
        ListedTemporaryName(const ListedTemporaryName&) = delete;
        ListedTemporaryName& operator=(const ListedTemporaryName&) = delete;

        // Lists the file of that name in the folder open as `folder`, once the file exists, in
        // place of the one held before. The list holds 16 names; a name beyond them, or over 63
        // bytes, is held without being listed.
        void set(int folder, const std::string& name);

        // Takes the name off the list, once the file is gone or has its own name.
        void clear();

        const std::string& text() const { return name; }
        bool empty() const { return name.empty(); }

    private:
        std::string name;
        int slot = -1;
    };

    // Removes every listed file. Only system calls and lock-free atomics: for signal handlers,
    // after which the process ends; a name taken off the list meanwhile waits for that end.
    void removeListedTemporaryFiles();

    // A handler for TerminationSignals in a process that has no message loop to hand the request
    // to (the batch mode): removes the listed files, says on standard error in one line which signal
    // ended the process and that nothing was written, and ends the process with the exit code
    // 128 + the signal's number, as a shell reports a process ended by that signal.
    void endRemovingTemporaryFiles(int signal);
} // namespace platform
