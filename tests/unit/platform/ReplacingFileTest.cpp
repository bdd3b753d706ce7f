/*
 * Runs ReplacingFile through commits, refusals, failures and process deaths, once with an unnamed
 * temporary and once with a named one, and judges it by what is left in the folder. A test opens a
 * file on a target, writes to it and commits; up to the commit the target must not change. In keep
 * mode a taken name gives EEXIST, after which commitAs can offer the same bytes under another
 * name. Cases that end the process or change its limits run in a forked child, whose exit code or
 * signal carries the result back.
 */
#include "ListedTemporaryFiles.h"
#include "ReplacingFile.h"
#include "TerminationSignals.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::DeepFolder;
using testing_support::TemporaryFolder;

namespace
{
    using Existing = ReplacingFile::Existing;
    using Temporary = ReplacingFile::Temporary;

    // A file that cannot be opened reads as empty, so a comparison with non-empty content also
    // proves that the file exists.
    std::string contentOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    void put(const std::filesystem::path& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    // Sorted, because a directory is listed in no fixed order. Hidden names are listed too, so a
    // leftover temporary shows up.
    std::vector<std::string> namesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    bool writeAll(ReplacingFile& file, const std::string& content)
    {
        return file.write(content.data(), content.size());
    }

    // A name of the given length in bytes, ending in ".png".
    std::string nameOfBytes(size_t bytes)
    {
        // Needs at least 4 bytes: a smaller count would wrap around in the unsigned subtraction.
        return std::string(bytes - 4, 'n') + ".png";
    }

    // How a child process that wrote into a file in the folder ended: the
    // signal that ended it, else its exit code.
    struct ChildEnd
    {
        int signal = 0;
        int exitCode = -1;
    };

    // Runs the body in a forked copy of the test and waits for it. The child leaves through _exit,
    // so it neither returns into the test runner nor destroys the parent's fixture, which would
    // remove the shared folder. A body may call _exit itself to report its own code.
    template <typename Body> ChildEnd inChild(Body&& body)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that exits gives signal 0 and its code; one that is killed gives its signal and
        // exit code -1.
        return { WIFSIGNALED(status) ? WTERMSIG(status) : 0, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
    }

    class ReplacingFileTest : public testing::TestWithParam<Temporary>
    {
    protected:
        TemporaryFolder folder;
    };
} // namespace

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest, testing::Values(Temporary::unnamed, Temporary::named),
                         [](const auto& info) { return info.param == Temporary::unnamed ? "unnamed" : "named"; });

TEST_P(ReplacingFileTest, ReplacesTheTargetOnlyAtTheCommitAndLeavesNothingElseUpToTheLongestName)
{
    // A name may have 255 bytes on the usual Linux file systems, so a temporary name made by
    // adding to a target name of 252 or 255 bytes would soon be too long.
    for (const std::string& name : { std::string("a.dat"), nameOfBytes(252), nameOfBytes(255) })
    {
        put(folder / name, "old");
        ReplacingFile file(folder / name, Existing::replace, GetParam());
        ASSERT_TRUE(file.isOpen()) << name.size() << ": " << std::strerror(file.error());
        ASSERT_TRUE(writeAll(file, "new bytes"));
        EXPECT_EQ(contentOf(folder / name), "old");
        ASSERT_TRUE(file.commit()) << std::strerror(file.error());
        EXPECT_EQ(contentOf(folder / name), "new bytes");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { name });
        // Cleared for the next length, whose listing must hold its own name alone.
        std::filesystem::remove(folder / name);
    }
}

TEST_P(ReplacingFileTest, KeepModeNeverReplacesAndCanNameTheFileOtherwise)
{
    const std::string longName = nameOfBytes(255);
    put(folder / longName, "theirs");
    // The link points to nothing: a check that follows it would take the name for free, and a
    // write through it would create "nowhere".
    std::filesystem::create_symlink(folder / "nowhere", folder / "link.png");
    std::filesystem::create_directory(folder / "dir.png");

    for (const char* taken : { "link.png", "dir.png" })
    {
        ReplacingFile file(folder / taken, Existing::keep, GetParam());
        ASSERT_TRUE(writeAll(file, "mine"));
        EXPECT_FALSE(file.commit()) << taken;
        EXPECT_EQ(file.error(), EEXIST) << taken;
    }
    ReplacingFile file(folder / longName, Existing::keep, GetParam());
    ASSERT_TRUE(writeAll(file, "mine"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), EEXIST);
    // A refused commit must keep the written bytes, so that one file can be offered under several
    // names in turn: longName and "dir.png" are taken, "free.png" is not.
    EXPECT_FALSE(file.commitAs("dir.png"));
    ASSERT_TRUE(file.commitAs("free.png")) << std::strerror(file.error());

    EXPECT_EQ(contentOf(folder / longName), "theirs");
    EXPECT_EQ(contentOf(folder / "free.png"), "mine");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "dir.png", "free.png", "link.png", longName }));
}

TEST_P(ReplacingFileTest, AReplacingFileIsPrivateAndANewOneFollowsTheUmask)
{
    // The umask belongs to the whole process, so it is put back before the results are looked at.
    // With 027, a new file asked for as 0666 ends as 0640, while a replacing one stays at 0600.
    const mode_t previousMask = umask(027);
    for (const auto& [name, existing] : { std::pair { "replacing", Existing::replace }, { "new", Existing::keep } })
    {
        ReplacingFile file(folder / name, existing, GetParam());
        ASSERT_TRUE(writeAll(file, "x") && file.commit()) << name;
    }
    umask(previousMask);
    const auto permissions = [&](const char* name)
    { return std::filesystem::status(folder / name).permissions() & std::filesystem::perms::all; };
    EXPECT_EQ(permissions("replacing"), std::filesystem::perms(0600));
    EXPECT_EQ(permissions("new"), std::filesystem::perms(0640));
}

TEST_P(ReplacingFileTest, EveryFailureKeepsTheSystemsCauseAndLeavesNothingBehind)
{
    put(folder / "plain", "keep");
    std::filesystem::create_directory(folder / "dir");
    const DeepFolder deep(folder / "dir");
    const std::filesystem::path deepTarget = deep.path() / "out.png";

    struct Case
    {
        std::filesystem::path target;
        Existing existing;
        int error;
    };
    // Each target fails for a different reason: a missing parent, a parent that is a plain file, a
    // name one byte over 255, a path that is too long as a whole, and a target that is itself a
    // folder, also when written with a trailing slash.
    const Case cases[] = {
        { folder / "missing" / "out.png", Existing::keep, ENOENT },
        { folder / "plain" / "out.png", Existing::keep, ENOTDIR },
        { folder / nameOfBytes(256), Existing::keep, ENAMETOOLONG },
        { folder / nameOfBytes(256), Existing::replace, ENAMETOOLONG },
        { deepTarget, Existing::keep, ENAMETOOLONG },
        { folder / "dir", Existing::replace, EISDIR },
        { folder / "dir" / "", Existing::keep, EISDIR },
    };
    for (const Case& c : cases)
    {
        ReplacingFile file(c.target, c.existing, GetParam());
        // The result is not checked, since the file may have failed to open already. The first
        // cause has to last through this write and the commit, and must not be covered by a later
        // error.
        writeAll(file, "bytes");
        EXPECT_FALSE(file.commit()) << c.target.string().substr(0, 200);
        EXPECT_EQ(file.error(), c.error) << std::strerror(file.error());
    }
    {
        // Destroyed without a commit, the file must take its temporary with it and never show its
        // name.
        ReplacingFile abandoned(folder / "abandoned", Existing::keep, GetParam());
        ASSERT_TRUE(writeAll(abandoned, "bytes"));
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string> { "dir", "plain" }));
    EXPECT_EQ(namesIn(folder / "dir").size(), 1u);
    EXPECT_EQ(contentOf(folder / "plain"), "keep");
}

TEST_P(ReplacingFileTest, AWriteThatFailsHalfwayReportsItsCauseAndLeavesNothing)
{
    const ChildEnd end = inChild(
        [&]
        {
            // Over the size limit, a write fails with EFBIG once the signal is ignored.
            std::signal(SIGXFSZ, SIG_IGN);
            // Set in the child, because the limit holds for the whole process and a lowered hard
            // limit cannot be raised again without privileges.
            const rlimit limit { 1000, 1000 };
            setrlimit(RLIMIT_FSIZE, &limit);
            ReplacingFile file(folder / "out.png", Existing::keep, GetParam());
            // Of the 5000 bytes at most 1000 fit, so the failure comes after part of the content
            // is on disk.
            const bool written = writeAll(file, std::string(5000, 'x'));
            // The exit code carries the cause, and 0 would mean that the write or the commit
            // succeeded. As _exit runs no destructor, the temporary must be gone by the time the
            // failed calls return.
            _exit(written || file.commit() ? 0 : file.error());
        });
    EXPECT_EQ(end.exitCode, EFBIG);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_P(ReplacingFileTest, AProcessKilledWhileWritingLeavesNothingOrOneShortHiddenName)
{
    const ChildEnd end = inChild(
        [&]
        {
            // SIGKILL leaves no chance to clean up, so what remains depends on the kind of
            // temporary alone. Should the write fail, the child exits normally and the check of
            // the signal reports it.
            ReplacingFile file(folder / (nameOfBytes(255)), Existing::keep, GetParam());
            if (writeAll(file, std::string(100000, 'x')))
                raise(SIGKILL);
        });
    ASSERT_EQ(end.signal, SIGKILL);
    const std::vector<std::string> left = namesIn(folder.path());
    // An unnamed temporary has no entry in the folder, so the system frees it with the process.
    if (GetParam() == Temporary::unnamed)
    {
        EXPECT_TRUE(left.empty());
        return;
    }
    ASSERT_EQ(left.size(), 1u);
    // The leftover begins with a dot and the start of the target's name, but is cut to at most 32
    // bytes although the target has 255.
    EXPECT_EQ(left[0].rfind(".nnnn", 0), 0u) << left[0];
    EXPECT_LE(left[0].size(), 32u) << left[0];
}

// A process that ends on TERM, INT or HUP by removing its listed files (the batch mode) leaves
// nothing on either road, in either mode, and exits with 128 + the signal. A signal it was started
// ignoring (nohup's HUP) stays ignored: the write goes on to its name.
TEST_P(ReplacingFileTest, ATerminationSignalWhileWritingLeavesNothingUnlessItIsIgnored)
{
    struct Case
    {
        int signal;
        bool ignoredAtStart;
        Existing existing;
    };
    const Case cases[] = {
        { SIGTERM, false, Existing::keep },   { SIGINT, false, Existing::keep }, { SIGHUP, false, Existing::keep },
        { SIGTERM, false, Existing::replace }, { SIGHUP, true, Existing::keep },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(strsignal(c.signal) + std::string(c.ignoredAtStart ? ", ignored at start" : ""));
        const ChildEnd end = inChild(
            [&]
            {
                // Whatever this runner inherited (a shell's background job starts with INT ignored).
                std::signal(c.signal, c.ignoredAtStart ? SIG_IGN : SIG_DFL);
                // Made after the signal's disposition is set, so that it meets an ignored signal
                // as ignored, and before the file, so that the temporary is covered from its
                // start.
                const platform::TerminationSignals termination(platform::endRemovingTemporaryFiles);
                ReplacingFile file(folder / "out.png", c.existing, GetParam());
                if (writeAll(file, std::string(100000, 'x')))
                    raise(c.signal);
                // Reached when the raised signal is ignored, or when the write failed.
                _exit(file.commit() ? 0 : 1);
            });
        // The child must end by exiting, not by dying of the signal: SIGTERM is 15, so its code is
        // 143.
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, c.ignoredAtStart ? 0 : 128 + c.signal);
        EXPECT_EQ(namesIn(folder.path()), c.ignoredAtStart ? std::vector<std::string> { "out.png" }
                                                           : std::vector<std::string> {});
        // Only the ignored signal leaves a file; removing a missing one is no error.
        std::filesystem::remove(folder / "out.png");
    }
}
