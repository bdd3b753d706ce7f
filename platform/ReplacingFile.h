#pragma once

#include "ListedTemporaryFiles.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Writes a file aside in the target's folder and gives it its name only when
// every byte was written and reached the disk; after any failure the folder is
// as it was. The bytes go to an unnamed file (O_TMPFILE) where the file system
// has them, so a process killed while writing leaves nothing behind; elsewhere
// to a hidden file of a short name, ".<start of the name>.XXXXXX", so that the
// target's name may use the whole of the name limit; that file is listed for
// removal by a process that a signal ends (ListedTemporaryFiles.h).
//
// Failures keep the system's error number (errno): a folder that is missing,
// not a folder or out of reach gives ENOENT, ENOTDIR or EACCES when the file is
// made; a name over the folder's name limit or a path over the path limit
// ENAMETOOLONG; a full disk ENOSPC at a write or at the commit.
class ReplacingFile
{
public:
    // What the commit does when a file (or folder, or link) has the name already.
    enum class Existing
    {
        // The new file takes its place in one rename. The new file is private
        // to the owner (mode 0600); its caller sets other permissions.
        replace,
        // The commit fails with EEXIST and may be tried again under another
        // name. The new file gets the permissions of a new file under the
        // process's umask.
        keep
    };

    // Where the bytes wait for the commit: `unnamed` falls back to `named`
    // where the file system has no unnamed files.
    enum class Temporary
    {
        unnamed,
        named
    };

    explicit ReplacingFile(std::filesystem::path target, Existing existing = Existing::replace,
                           Temporary temporary = Temporary::unnamed);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the file could not be made (see error()).
    bool isOpen() const { return descriptor >= 0; }

    // The errno of the first failure; 0 while nothing failed.
    int error() const { return failure; }

    // Writes all bytes; false (and the file is then never committed) on any failure.
    bool write(const void* bytes, size_t size);

    // Flushes the file to disk and gives it the target's name. False when any
    // write, the flush or the naming failed; the file is then removed, except
    // after EEXIST in `keep` mode, where commitAs() may name it otherwise.
    bool commit();

    // The same under another name in the target's folder.
    bool commitAs(const std::string& name);

private:
    std::filesystem::path target;
    Existing existing;
    int folder = -1;
    int descriptor = -1;
    // The hidden name of a named temporary file; empty for an unnamed one.
    platform::ListedTemporaryName temporaryName;
    int failure = 0;
    bool synced = false;

    void open(Temporary temporary);
    // Links the unnamed file under the name; 0 or errno.
    int linkUnnamed(const std::string& name) const;
    bool place(const std::string& name);
    void fail(int error);
    void discard();
};
