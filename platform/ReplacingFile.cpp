/*
 * Writes bytes to a temporary file in the target's folder and names it at the commit. The
 * constructor opens the folder and the temporary, write() fills it, and commitAs() flushes it
 * before place() links or renames it. The steps share one error field: the first failure stays
 * there and stops later writes and commits, except that a new commit resets EEXIST in `keep` mode.
 * Whatever was not committed is removed by discard(), at the latest in the destructor.
 */
#include "ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace
{
    // An unnamed file gets its name through its /proc link, which needs no
    // privilege (a link by descriptor alone does).
    bool unnamedFilesCanBeNamed()
    {
        static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
        return procMounted;
    }

    // ".<up to 24 bytes of the name>.XXXXXX", cut between two characters.
    std::string hiddenNameFor(const std::string& name)
    {
        constexpr size_t kept = 24;
        size_t length = std::min(name.size(), kept);
        // Steps back while the first byte left out continues a UTF-8 character: with 23 ASCII
        // bytes and then a two-byte letter, name[24] is such a byte, so the length becomes 23 and
        // the whole letter is dropped.
        while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        thread_local std::mt19937 generator { std::random_device {}() };
        // The array has 62 letters and a final zero, 63 in all, so the highest index is 61.
        std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
        std::string hidden = "." + name.substr(0, length) + ".";
        for (int i = 0; i < 6; ++i)
            hidden += letters[letter(generator)];
        return hidden;
    }

    // Tries a few fresh hidden names while the one tried is taken; 0 or errno. The name made is
    // listed for removal at a signal from then on.
    template <typename Make>
    int withHiddenName(int folder, const std::string& name, platform::ListedTemporaryName& hidden, Make&& make)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const std::string candidate = hiddenNameFor(name);
            if (make(candidate))
            {
                hidden.set(folder, candidate);
                return 0;
            }
            // Only a taken name is worth another try; after 100 of them the caller gets EEXIST.
            if (errno != EEXIST)
                break;
        }
        const int error = errno;
        hidden.clear();
        return error;
    }
} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path targetPath, Existing existingFile, Temporary temporary)
    : target(std::move(targetPath)), existing(existingFile)
{
    const std::filesystem::path parent = target.parent_path();
    // For a bare "song.wav" the parent is empty and stands for the current folder. Later calls go
    // through this descriptor, so they reach the same folder even if its path changes meanwhile.
    folder = ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
    {
        fail(errno);
        return;
    }
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
    {
        fail(EISDIR);
        return;
    }
    // Checked here because an unnamed file would take all the bytes before the long name failed at
    // the commit. Without a known limit fpathconf gives -1 and the check is skipped.
    if (const long limit = ::fpathconf(folder, _PC_NAME_MAX); limit > 0 && name.size() > static_cast<size_t>(limit))
    {
        fail(ENAMETOOLONG);
        return;
    }
    open(temporary);
}

ReplacingFile::~ReplacingFile()
{
    // The folder's descriptor is closed last, as discard() unlinks the hidden name through it.
    discard();
    if (folder >= 0)
        ::close(folder);
}

void ReplacingFile::open(Temporary temporary)
{
    const int mode = existing == Existing::keep ? 0666 : 0600;
    if (temporary == Temporary::unnamed && unnamedFilesCanBeNamed())
    {
        descriptor = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return;
        // Only a file system without unnamed files goes on to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        {
            fail(errno);
            return;
        }
    }
    const std::string name = target.filename().string();
    if (const int error = withHiddenName(folder, name, temporaryName,
                                         [&](const std::string& hidden)
                                         {
                                             descriptor = ::openat(folder, hidden.c_str(),
                                                                   O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
                                             return descriptor >= 0;
                                         }))
        fail(error);
}

bool ReplacingFile::write(const void* bytes, size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    while (failure == 0 && descriptor >= 0 && size > 0)
    {
        const ssize_t written = ::write(descriptor, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A short write is no failure: the loop goes on with the rest. A result of zero sets no
        // errno, hence EIO.
        if (written <= 0)
        {
            fail(written < 0 ? errno : EIO);
            break;
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
    return failure == 0 && descriptor >= 0;
}

bool ReplacingFile::commit()
{
    return commitAs(target.filename().string());
}

bool ReplacingFile::commitAs(const std::string& name)
{
    // In `keep` mode a taken name leaves the file ready for another one.
    if (existing == Existing::keep && failure == EEXIST && descriptor >= 0)
        failure = 0;
    if (descriptor < 0 || failure != 0)
    {
        discard();
        return false;
    }
    // A slash would lead out of the open folder. The flush is done once: after EEXIST write()
    // accepts nothing more, so a retry under another name has no new bytes to flush.
    if (name.empty() || name.find('/') != std::string::npos)
        fail(EINVAL);
    else if (!synced && ::fsync(descriptor) != 0)
        fail(errno);
    else
        synced = true;

    if (failure != 0 || !place(name))
    {
        if (failure != EEXIST || existing != Existing::keep)
            discard();
        return false;
    }
    ::close(descriptor);
    // With no descriptor left, a further commit fails and discard() has nothing to close.
    descriptor = -1;
    return true;
}

int ReplacingFile::linkUnnamed(const std::string& name) const
{
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    // AT_SYMLINK_FOLLOW links the file behind the /proc entry, not the entry itself. linkat fails
    // with EEXIST on a taken name, which `keep` mode relies on.
    return ::linkat(AT_FDCWD, link.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

bool ReplacingFile::place(const std::string& name)
{
    if (existing == Existing::keep)
    {
        if (temporaryName.empty())
        {
            fail(linkUnnamed(name));
            return failure == 0;
        }
        // The flag makes the test for a free name and the rename one step; a test beforehand could
        // miss a file made in between.
        if (::renameat2(folder, temporaryName.text().c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0)
        {
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            {
                fail(errno);
                return false;
            }
            // A file system without the flag: a hard link, too, is only made under a free name.
            if (::linkat(folder, temporaryName.text().c_str(), folder, name.c_str(), 0) != 0)
            {
                fail(errno);
                return false;
            }
            ::unlinkat(folder, temporaryName.text().c_str(), 0);
        }
        temporaryName.clear();
        return true;
    }

    // An unnamed file is named aside first, then renamed over the target.
    if (temporaryName.empty())
    {
        const std::string targetName = target.filename().string();
        const int error = withHiddenName(folder, targetName, temporaryName,
                                         [&](const std::string& hidden)
                                         {
                                             // withHiddenName() reads errno to tell a taken name
                                             // from other errors, so the result is put back there.
                                             errno = linkUnnamed(hidden);
                                             return errno == 0;
                                         });
        if (error != 0)
        {
            fail(error);
            return false;
        }
    }
    if (::renameat(folder, temporaryName.text().c_str(), folder, name.c_str()) != 0)
    {
        fail(errno);
        return false;
    }
    temporaryName.clear();
    return true;
}

void ReplacingFile::fail(int error)
{
    // The first error is the cause; later ones may just follow from it.
    if (failure == 0)
        failure = error;
}

void ReplacingFile::discard()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    // Unlinked before the name is cleared, so that a signal in between still finds it listed.
    if (!temporaryName.empty())
        ::unlinkat(folder, temporaryName.text().c_str(), 0);
    temporaryName.clear();
}
