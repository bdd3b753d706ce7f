#include "BatchMode.h"
#include "ChildProgram.h"
#include "EffectCategories.h"
#include "FileNameBytes.h"
#include "LayerRegistry.h"
#include "PhotoDocument.h"
#include "PhotoOpening.h"
#include "ProgramWindowRig.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    // Starts the built program with the arguments, no display and HOME in `home`. Its runtime
    // folder lies beside `home`, so a program another test runs meanwhile is never its first
    // instance.
    StartedProgram startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& home)
    {
        return startChild(ZP_PROGRAM, arguments, ownUserEnvironment(home, home.string() + "-run", { "DISPLAY" }), true);
    }

    ProgramRun runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& home)
    {
        return finishProgram(startProgram(arguments, home));
    }

    std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), folder));
        std::sort(files.begin(), files.end());
        return files;
    }

    // A photo of 400 x 300 stored pixels with Exif orientation 6 and a comment,
    // its resolution of 300 pixels per inch given only in its Exif data, as
    // cameras write it.
    Bytes portraitJpeg()
    {
        JpegSpec spec;
        spec.width = 400;
        spec.height = 300;
        spec.jfif = false;
        spec.markers = { { JPEG_APP0 + 1, exifPayload(6, 300, 2) }, { JPEG_COM, { 'k', 'e', 'p', 't' } } };
        return encodeJpeg(spec);
    }

    // How the picture shows the photo, in an 8 x 8 grid of cells. Plain white
    // is the background, where no piece lies; everywhere else the picture's
    // mean colour in a cell is compared with the photo's over the same pixels.
    struct Likeness
    {
        // The largest difference of mean colours, in levels, over the cells
        // that pieces cover for the most part.
        double worstCellDifference = 0;
        // The share of background pixels of each cell, row by row.
        std::vector<double> whiteShares;

        double worstWhiteShare() const { return *std::max_element(whiteShares.begin(), whiteShares.end()); }
        // The four cells around the middle.
        double middleWhiteShare() const
        {
            return std::max({ whiteShares[27], whiteShares[28], whiteShares[35], whiteShares[36] });
        }
    };

    Likeness likeness(const SxImageRgbaBytes& picture, const SxImageRgbaBytes& photo)
    {
        Likeness result;
        constexpr int cells = 8;
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx)
            {
                double sums[2][3] = {};
                int white = 0, count = 0;
                for (int y = cy * picture.height / cells; y < (cy + 1) * picture.height / cells; ++y)
                    for (int x = cx * picture.width / cells; x < (cx + 1) * picture.width / cells; ++x)
                    {
                        const uint8_t* a = picture.getRow(y) + x * 4;
                        const uint8_t* b = photo.getRow(y) + x * 4;
                        ++count;
                        if (a[1] >= 250 && a[2] >= 250 && a[3] >= 250)
                        {
                            ++white;
                            continue;
                        }
                        for (int c = 0; c < 3; ++c)
                        {
                            sums[0][c] += a[c + 1];
                            sums[1][c] += b[c + 1];
                        }
                    }
                // A cell mostly outside the pieces holds little more than their shadows.
                const int shown = count - white;
                double difference = 0;
                for (int c = 0; c < 3 && shown * 2 > count; ++c)
                    difference += std::abs(sums[0][c] - sums[1][c]) / (3.0 * shown);
                result.worstCellDifference = std::max(result.worstCellDifference, difference);
                result.whiteShares.push_back(count > 0 ? double(white) / count : 1.0);
            }
        return result;
    }

    // Lighting and grain shift a cell's colour by a few tens of levels; a
    // picture turned the wrong way is off by well over a hundred in its corners.
    constexpr double likeColour = 80.0;

    struct ProgramFixture : public ::testing::Test
    {
        ProgramFixture()
        {
            std::filesystem::create_directories(folder / "home");
            std::filesystem::create_directories(folder / "out");
            writeFile(folder / "in.jpg", portraitJpeg());
        }

        // A batch run on the damaged photo `bytes`, stored as `name`: the picture is written and one
        // warning line names the photo.
        void expectRenderedWithOneWarning(const std::string& name, const Bytes& bytes)
        {
            writeFile(folder / name, bytes);
            const std::string input = (folder / name).string();
            const ProgramRun run =
                runProgram({ "-r", input + "," + (folder / "out" / "result.png").string() }, folder / "home");
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
            EXPECT_NE(run.standardError.find("damaged"), std::string::npos) << run.standardError;
            EXPECT_NE(run.standardError.find(input), std::string::npos) << run.standardError;
            EXPECT_EQ(filesUnder(folder / "out"), (std::vector<std::filesystem::path> { "result.png" }));
        }

        TemporaryFolder folder;
    };
} // namespace

TEST_F(ProgramFixture, RendersTheUprightPhotoKeepingSizeResolutionAndMarkersAndNothingElse)
{
    const std::string input = (folder / "in.jpg").string();
    const ProgramRun png =
        runProgram({ "-r", input + "," + (folder / "out" / "result.png").string() }, folder / "home");
    EXPECT_EQ(png.exitCode, 0) << png.standardError;
    EXPECT_EQ(png.standardError, "");
    EXPECT_EQ(png.standardOutput, "");
    const ProgramRun jpeg =
        runProgram({ "-r", input + ",", (folder / "out" / "result.jpg").string() }, folder / "home");
    EXPECT_EQ(jpeg.exitCode, 0) << jpeg.standardError;
    // No blank after "-r".
    const ProgramRun tiff =
        runProgram({ "-r" + input + "," + (folder / "out" / "result.tif").string() }, folder / "home");
    EXPECT_EQ(tiff.exitCode, 0) << tiff.standardError;

    EXPECT_EQ(filesUnder(folder / "out"),
              (std::vector<std::filesystem::path> { "result.jpg", "result.png", "result.tif" }));
    EXPECT_TRUE(filesUnder(folder / "home").empty()) << "no settings and no raw copy of the photo";

    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "in.jpg"), photo));
    for (const char* name : { "result.png", "result.jpg", "result.tif" })
    {
        OpenedPhoto written;
        ASSERT_TRUE(openPhoto(fileAt(folder / "out" / name), written)) << name;
        EXPECT_EQ(written.originalImage->width, 300) << name;
        EXPECT_EQ(written.originalImage->height, 400) << name;
        EXPECT_NEAR(written.imageResolutionX, 300.0f, 0.01f) << name;
        EXPECT_NEAR(written.imageResolutionY, 300.0f, 0.01f) << name;
        // The style is random: the round one leaves the corners to the background.
        const Likeness seen = likeness(*written.originalImage, *photo.originalImage);
        EXPECT_LT(seen.worstCellDifference, likeColour) << name;
        EXPECT_LT(seen.middleWhiteShare(), 0.1) << name;
    }

    const Bytes written = readFile(folder / "out" / "result.jpg");
    EXPECT_EQ(exifOrientationOf(written), 1);
    bool commentKept = false;
    for (const JpegMarker& marker : jpegSegments(written))
        commentKept |= marker.code == JPEG_COM && marker.payload == Bytes { 'k', 'e', 'p', 't' };
    EXPECT_TRUE(commentKept);
}

TEST_F(ProgramFixture, EveryFailureExitsWithItsCodeAndOneLineAndLeavesNoFile)
{
    const std::string f = folder.path().string() + "/";
    writeFile(folder / "broken.jpg", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0 });
    JpegSpec wide;
    wide.width = 32768;
    wide.height = 1;
    writeFile(folder / "wide.jpg", encodeJpeg(wide));
    const UnwritableFolder locked(folder.path());
    const std::string& unwritable = locked.path();
    const DeepFolder deep(folder.path());

    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { { "-r", f + "missing.jpg," + f + "out/a.png" }, 2, "input photo not found" },
        { { "-r", f + "in.jpg" }, 2, "the output file is missing" },
        { { "-r", f + "in.jpg," }, 2, "the output file is missing" },
        { { "-r" }, 2, "usage" },
        { { "-r", f + "broken.jpg," + f + "out/a.png" }, 3, "cannot read the photo" },
        { { "-r", f + "wide.jpg," + f + "out/a.png" }, 3, "too large: its sides may be at most 32767 pixels" },
        { { "-r", f + "in.jpg," + f + "out/a.gif" }, 5, "unknown output format" },
        { { "-r", f + "in.jpg," + unwritable + "/a.png" }, 5, unwritable.c_str() },
        { { "-r", f + "in.jpg," + f + "out/" }, 2, "the output is a folder" },
        { { "-r", f + "in.jpg," + deep.path().string() + "/a.png" }, 5, "path is too long" },
    };
    for (const Case& c : cases)
    {
        const ProgramRun run = runProgram(c.arguments, folder / "home");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
        EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
    }
    EXPECT_TRUE(filesUnder(folder / "out").empty());
    EXPECT_FALSE(std::filesystem::exists(unwritable + "/a.png"));
}

// File names are bytes: a photo named in Latin-1, as old cameras and archives name them, is opened by
// those bytes and the result written under exactly the bytes given, also in a working folder so
// named, through the "name (1)" search, the comma split and the quotes; a message names such a file
// by its bytes.
TEST_F(ProgramFixture, NamesThatAreNotUtf8AreOpenedAndWrittenByTheirBytes)
{
    const std::filesystem::path latin1Folder = folder / "r\xE9pertoire";
    std::filesystem::create_directories(latin1Folder / "out");
    for (const std::filesystem::path& photo :
         { folder / "caf\xE9.jpg", latin1Folder / "caf\xE9.jpg", latin1Folder / "caf\xE9, cr\xE8me.jpg" })
        writeFile(photo, portraitJpeg());
    const std::string f = folder.path().string() + "/";
    const StartedProgram relative = startChild(
        ZP_PROGRAM, { "-r", "caf\xE9.jpg,out/caf\xE9_out.png" },
        ownUserEnvironment(folder / "home", folder.path().string() + "-run", { "DISPLAY" }), true, latin1Folder);
    const ProgramRun runs[] = {
        runProgram({ "-r", f + "caf\xE9.jpg," + f + "out/caf\xE9_out.png" }, folder / "home"),
        runProgram({ "-r", f + "caf\xE9.jpg," + f + "out/caf\xE9_out.png" }, folder / "home"),
        finishProgram(relative),
        runProgram({ "-r", "\"" + latin1Folder.string() + "/caf\xE9, cr\xE8me.jpg\",\"" + latin1Folder.string() +
                               "/out/caf\xE9, cr\xE8me.png\"" },
                   folder / "home"),
    };
    for (const ProgramRun& run : runs)
    {
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
    }
    EXPECT_EQ(filesUnder(folder / "out"),
              (std::vector<std::filesystem::path> { "caf\xE9_out (1).png", "caf\xE9_out.png" }));
    EXPECT_EQ(filesUnder(latin1Folder / "out"),
              (std::vector<std::filesystem::path> { "caf\xE9, cr\xE8me.png", "caf\xE9_out.png" }));
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    OpenedPhoto written;
    ASSERT_TRUE(openPhoto(juce::File(FileNameBytes::toText((folder / "out" / "caf\xE9_out.png").c_str())), written));
    EXPECT_EQ(written.originalImage->width, 300);

    writeFile(folder / "ab\xEEm\xE9.jpg", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0 });
    struct Case
    {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const Case failures[] = {
        { f + "ab\xEEm\xE9.jpg," + f + "out/x.png", 3, "cannot read the photo: " + f + "ab\xEEm\xE9.jpg" },
        { f + "caf\xE9.jpg," + f + "out/caf\xE9.gif", 5, f + "out/caf\xE9.gif" },
        { f + "caf\xE9.jpg," + f + "manque\xE9/x.png", 5, "does not exist: " + f + "manque\xE9" },
        { f + "absent\xE9.jpg," + f + "out/x.png", 2, f + "absent\xE9.jpg" },
    };
    for (const Case& c : failures)
    {
        const ProgramRun run = runProgram({ "-r", c.arguments }, folder / "home");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        EXPECT_NE(run.standardError.find(c.message), std::string::npos) << run.standardError;
        EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
    }
    EXPECT_EQ(filesUnder(folder / "out").size(), 2u);
}

TEST_F(ProgramFixture, TwoRunsStartedTogetherOnOneNameLeaveTwoCompleteFiles)
{
    const std::vector<std::string> arguments { "-r", (folder / "in.jpg").string() + "," +
                                                         (folder / "out" / "result.png").string() };
    const StartedProgram first = startProgram(arguments, folder / "home");
    const StartedProgram second = startProgram(arguments, folder / "home");
    for (const ProgramRun& run : { finishProgram(first), finishProgram(second) })
        EXPECT_EQ(run.exitCode, 0) << run.standardError;

    EXPECT_EQ(filesUnder(folder / "out"), (std::vector<std::filesystem::path> { "result (1).png", "result.png" }));
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    for (const char* name : { "result.png", "result (1).png" })
    {
        OpenedPhoto written;
        ASSERT_TRUE(openPhoto(fileAt(folder / "out" / name), written)) << name;
        EXPECT_EQ(written.originalImage->width, 300) << name;
        EXPECT_EQ(written.originalImage->height, 400) << name;
    }
}

TEST_F(ProgramFixture, ARunKilledWhileWritingLeavesNoFileInTheOutputFolder)
{
    // Big enough that the program spends a good while writing the result.
    JpegSpec spec;
    spec.width = 3000;
    spec.height = 2000;
    writeFile(folder / "big.jpg", encodeJpeg(spec));
    const StartedProgram started = startProgram(
        { "-r", (folder / "big.jpg").string() + "," + (folder / "out" / "big.png").string() }, folder / "home");

    bool caught = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!caught && stateOf(started.pid) != 'Z' && std::chrono::steady_clock::now() < deadline)
    {
        caught = isWritingInto(started.pid, folder / "out");
        if (caught)
            kill(started.pid, SIGKILL);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const ProgramRun run = finishProgram(started);
    ASSERT_TRUE(caught) << "the program ended before it was seen writing: " << run.standardError;
    EXPECT_EQ(run.signal, SIGKILL);
    EXPECT_TRUE(filesUnder(folder / "out").empty());
}

namespace
{
    // The run's /proc, through which an unnamed file gets its name, hidden in a mount namespace.
    const std::string hideProcCommand = "mount -t tmpfs none /proc";

    bool canHideProc()
    {
        return std::system(
                   ("unshare --user --map-root-user --mount sh -c '" + hideProcCommand + "' 2>/dev/null").c_str()) == 0;
    }

    // The one line of a run that the signal ended.
    std::string endedBySignalLine(int signal)
    {
        const char* abbreviation = signal < SIGRTMIN ? sigabbrev_np(signal) : nullptr;
        return "Zarnello Pro: ended by signal " + std::to_string(signal) +
               (abbreviation != nullptr ? " (SIG" + std::string(abbreviation) + ")" : "") + ": nothing was written\n";
    }

    // A hidden file in the folder with bytes written into it.
    bool holdsHiddenFileWithBytes(const std::filesystem::path& folder)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename().string().rfind('.', 0) == 0 && entry.is_regular_file(error) &&
                entry.file_size(error) > 0)
                return true;
        return false;
    }
} // namespace

// Where the file system has no unnamed files (vfat, exFAT, network and FUSE file systems; here the
// run's /proc, through which an unnamed file gets its name, is hidden in a mount namespace of its
// own), the result is written into a short hidden file. A run that a signal ends while it writes
// (any signal whose default action ends a process: TERM, INT, HUP, QUIT, USR1, ... and the real-time
// ones) removes that file, says so in one line naming the signal and exits with 128 + the signal; a
// crash removes it too; a run started under nohup goes on through a HUP and writes its result.
TEST_F(ProgramFixture, ASignalWhileAHiddenFileIsWrittenLeavesNoFileUnlessTheRunIgnoresIt)
{
    if (!canHideProc())
        GTEST_SKIP() << "no mount namespace can be made here to hide /proc in";
    JpegSpec spec;
    spec.width = 3000;
    spec.height = 2000;
    writeFile(folder / "big.jpg", encodeJpeg(spec));

    struct Case
    {
        int signal;
        bool underNohup;
    };
    const Case cases[] = { { SIGTERM, false },      { SIGINT, false },  { SIGHUP, false },    { SIGQUIT, false },
                           { SIGUSR1, false },      { SIGUSR2, false }, { SIGALRM, false },   { SIGPIPE, false },
                           { SIGXCPU, false },      { SIGXFSZ, false }, { SIGVTALRM, false }, { SIGPROF, false },
                           { SIGRTMIN + 2, false }, { SIGSEGV, false }, { SIGHUP, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(strsignal(c.signal) + std::string(c.underNohup ? " under nohup" : ""));
        std::filesystem::remove_all(folder / "out");
        std::filesystem::create_directories(folder / "out");
        // The shell becomes the program: the pid started is the program's.
        const std::string launch = hideProcCommand + " && exec " + (c.underNohup ? "nohup " : "") + "\"$0\" \"$@\"";
        const StartedProgram started =
            startChild("/usr/bin/unshare",
                       { "--user", "--map-root-user", "--mount", "/bin/sh", "-c", launch, ZP_PROGRAM, "-r",
                         (folder / "big.jpg").string() + "," + (folder / "out" / "big.png").string() },
                       ownUserEnvironment(folder / "home", folder.path().string() + "-run", { "DISPLAY" }), true);
        ASSERT_GT(started.pid, 0);

        bool caught = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!caught && stateOf(started.pid) != 'Z' && std::chrono::steady_clock::now() < deadline)
        {
            caught = holdsHiddenFileWithBytes(folder / "out");
            if (caught)
                kill(started.pid, c.signal);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const ProgramRun run = finishProgram(started);
        ASSERT_TRUE(caught) << "the program ended before it was seen writing a hidden file: " << run.standardError;
        if (c.underNohup)
        {
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_EQ(filesUnder(folder / "out"), std::vector<std::filesystem::path> { "big.png" });
            continue;
        }
        if (c.signal == SIGSEGV)
            EXPECT_EQ(run.signal, SIGSEGV) << run.standardError;
        else
        {
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exitCode, 128 + c.signal) << run.standardError;
            EXPECT_EQ(run.standardError, endedBySignalLine(c.signal));
        }
        EXPECT_TRUE(filesUnder(folder / "out").empty());
    }
}

// A write past the file-size limit (`ulimit -f`) raises XFSZ: the run ends as by any other signal,
// with its line, and leaves no hidden file, of the output or in the settings folder. Started with
// XFSZ ignored, it keeps it ignored: the write fails and the run says so, naming the limit.
TEST_F(ProgramFixture, AWritePastTheFileSizeLimitEndsTheRunWithItsLineAndLeavesNoHiddenFile)
{
    if (!canHideProc())
        GTEST_SKIP() << "no mount namespace can be made here to hide /proc in";
    struct Case
    {
        bool ignoredAtStart;
        int exitCode;
        // The line for a limit of 16 blocks of 512 bytes (dash) and of 1024 bytes (bash).
        std::vector<std::string> standardError;
    };
    const std::string output = (folder / "out" / "result.png").string();
    const auto pastTheLimit = [&](int bytes)
    {
        return "Zarnello Pro: the output is larger than the file-size limit (" + std::to_string(bytes) +
               " bytes, see ulimit -f) or too large for its file system: " + output + "\n";
    };
    const Case cases[] = {
        { false, 128 + SIGXFSZ, { endedBySignalLine(SIGXFSZ) } },
        { true, 5, { pastTheLimit(16 * 512), pastTheLimit(16 * 1024) } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ignoredAtStart ? "XFSZ ignored" : "XFSZ by default");
        std::filesystem::remove_all(folder / "home");
        std::filesystem::create_directories(folder / "home");
        // 16 blocks (of 512 bytes in dash, 1024 in bash): the result is larger.
        const std::string launch = hideProcCommand + " && ulimit -f 16 && " +
                                   (c.ignoredAtStart ? "trap '' XFSZ && " : "") + "exec \"$0\" \"$@\"";
        const ProgramRun run = finishProgram(
            startChild("/usr/bin/unshare",
                       { "--user", "--map-root-user", "--mount", "/bin/sh", "-c", launch, ZP_PROGRAM, "-r",
                         (folder / "in.jpg").string() + "," + output },
                       ownUserEnvironment(folder / "home", folder.path().string() + "-run", { "DISPLAY" }), true));
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        EXPECT_TRUE(std::find(c.standardError.begin(), c.standardError.end(), run.standardError) !=
                    c.standardError.end())
            << run.standardError;
        EXPECT_TRUE(filesUnder(folder / "out").empty());
        EXPECT_TRUE(filesUnder(folder / "home").empty());
    }
}

TEST_F(ProgramFixture, ARenderBeyondTheAvailableMemoryExitsWithCode4AndItsLine)
{
    const ScopedEnvironment lowered("ZP_AVAILABLE_MEMORY_KB", "1024");
    const ProgramRun run =
        runProgram({ "-r", (folder / "in.jpg").string() + "," + (folder / "out" / "a.png").string() }, folder / "home");
    EXPECT_EQ(run.exitCode, 4) << run.standardError;
    EXPECT_EQ(run.standardError.rfind("Zarnello Pro: not enough memory to render the photo at full size", 0), 0u)
        << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
    EXPECT_TRUE(filesUnder(folder / "out").empty());
}

namespace
{
    // The product's own layers, registered for one test.
    struct ProductFixture : public ::testing::Test
    {
        ProductFixture() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            registerLayerTypes(effects);
            writeFile(folder / "in.jpg", portraitJpeg());
        }
        ~ProductFixture() override { LayerRegistry::layers().clear(); }

        TemporaryFolder folder;
        ScopedEnvironment config;
        EffectCategories effects;
    };
} // namespace

TEST_F(ProductFixture, WithAFixedSeedTwoRunsWriteTheSameBytes)
{
    const std::string input = (folder / "in.jpg").string();
    for (const char* name : { "first.png", "second.png" })
    {
        seedSystemRandom(20240613);
        const BatchOutcome outcome =
            runBatchJob(parseBatchCommandLine(juce::String("-r " + input + "," + (folder / name).string())), effects);
        ASSERT_EQ(outcome.exitCode, BatchExitCode::written) << outcome.message;
    }
    EXPECT_EQ(readFile(folder / "first.png"), readFile(folder / "second.png"));
}

TEST_F(ProductFixture, TheFullSizePictureIsTheSameWhetherOrNotThePreviewRenderedFirst)
{
    SxRef<SxImageRgbaBytes> pictures[2];
    for (int previewFirst = 0; previewFirst < 2; ++previewFirst)
    {
        seedSystemRandom(99);
        PhotoDocument document(effects);
        ASSERT_TRUE(document.openImage(fileAt(folder / "in.jpg")));
        if (previewFirst == 1)
        {
            ASSERT_NE(document.getLayers().render(nullptr, false, false), nullptr);
        }
        pictures[previewFirst] = document.renderFullSize();
        ASSERT_TRUE(pictures[previewFirst]);
    }
    ASSERT_EQ(pictures[0]->width, pictures[1]->width);
    ASSERT_EQ(pictures[0]->height, pictures[1]->height);
    EXPECT_EQ(0, std::memcmp(pictures[0]->data, pictures[1]->data,
                             static_cast<size_t>(pictures[0]->width) * pictures[0]->height * 4));
}

TEST_F(ProductFixture, EveryPuzzleStyleShowsThePhotoInEveryPiece)
{
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    for (int style = 0; style < 6; ++style)
    {
        seedSystemRandom(7);
        PhotoDocument document(effects);
        ASSERT_TRUE(document.openImage(fileAt(folder / "in.jpg")));
        auto* jigsaw = dynamic_cast<PuzzlePieces*>(document.getLayers().getLayer(2));
        ASSERT_NE(jigsaw, nullptr);
        jigsaw->getPuzzleData().tileRatio = style;

        const SxRef<SxImageRgbaBytes> picture = document.renderFullSize();
        ASSERT_TRUE(picture);
        const Likeness seen = likeness(*picture, *document.getOriginalImage());
        EXPECT_LT(seen.worstCellDifference, likeColour) << "style " << style;
        // The round style is one disc in the middle; every other style covers the picture.
        EXPECT_LT(style == 4 ? seen.middleWhiteShare() : seen.worstWhiteShare(), 0.1) << "style " << style;
    }
}

TEST_F(ProgramFixture, APhotoCutShortRendersWithOneWarningLineNamingIt)
{
    const Bytes whole = portraitJpeg();
    expectRenderedWithOneWarning("cut.jpg", Bytes(whole.begin(), whole.begin() + long(whole.size() * 6 / 10)));
}

TEST_F(ProgramFixture, AStartThatNeedsAWindowWithoutADisplayEndsWithOneLine)
{
    // Without DISPLAY the framework tries the local display :0.
    if (std::filesystem::exists("/tmp/.X11-unix/X0"))
        GTEST_SKIP() << "a display :0 is running";
    for (const std::vector<std::string>& arguments :
         { std::vector<std::string> {}, std::vector<std::string> { (folder / "in.jpg").string() } })
    {
        const ProgramRun run = runProgram(arguments, folder / "home");
        EXPECT_GT(run.exitCode, 0) << run.standardError; // -1 for a crash
        EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
        EXPECT_NE(run.standardError.find("no display"), std::string::npos) << run.standardError;
    }
}

TEST_F(ProgramFixture, ABatchRunAsksTheServerOfItsSettingsNothing)
{
    TestHttpServer server;
    std::filesystem::create_directories(folder / "home" / ".config" / "Zarnello Pro");
    std::ofstream(folder / "home" / ".config" / "Zarnello Pro" / "Zarnello Pro.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"onlineEnabled\" val=\"1\"/>\n"
        << "  <VALUE name=\"onlineServer\" val=\"" << server.base() << "\"/>\n</PROPERTIES>\n";

    const ProgramRun run = runProgram(
        { "-r", (folder / "in.jpg").string() + "," + (folder / "out" / "result.png").string() }, folder / "home");
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(server.requests().empty());
}

// The promise holds for every decoder: a PNG cut in half or with one failed checksum, a GIF and a
// TIFF cut in half each render from what was read, with one warning line naming the photo.
TEST_F(ProgramFixture, EveryDecoderRendersADamagedPhotoWithOneWarningLine)
{
    PngSpec pattern;
    pattern.width = 256;
    pattern.height = 192;
    const Bytes png = encodePng(pattern);
    const Bytes badChecksum = withFailingImageDataChecksum(png);
    const Bytes gif = encodeGif(256, 192);
    const Bytes tiff = encodeGreyTiff(256, 192);
    const auto half = [](const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + long(bytes.size() / 2)); };
    const std::pair<const char*, Bytes> cases[] = {
        { "cut.png", half(png) },
        { "bad-checksum.png", badChecksum },
        { "cut.gif", half(gif) },
        { "cut.tif", half(tiff) },
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(folder / "out");
        std::filesystem::create_directories(folder / "out");
        expectRenderedWithOneWarning(name, bytes);
    }
}

// A batch run that crashes while a display is set writes its dump and its line and shows nothing:
// no notice window, as the batch mode shows none.
TEST_F(ProgramFixture, ACrashingBatchRunWritesItsDumpAndLineAndShowsNoNotice)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == 0)
        GTEST_SKIP() << "no display: the notice would have nowhere to show";
    // Large enough that the render runs well after the crash handler is in place.
    JpegSpec photo;
    photo.width = 6000;
    photo.height = 4000;
    writeFile(folder / "large.jpg", encodeJpeg(photo));
    const StartedProgram started = startChild(
        ZP_PROGRAM, { "-r", (folder / "large.jpg").string() + "," + (folder / "out" / "result.png").string() },
        ownUserEnvironment(folder / "home", folder.path().string() + "-run", {}, { std::string("DISPLAY=") + display }),
        true);
    ASSERT_GT(started.pid, 0);
    // The handler is in place once the process catches SIGSEGV (bit 11 of its caught signals).
    const auto catchesSegv = [&]
    {
        std::ifstream status("/proc/" + std::to_string(started.pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGSEGV - 1) & 1) != 0;
        return false;
    };
    ASSERT_TRUE(waitUntil(catchesSegv, std::chrono::seconds(30)));
    kill(started.pid, SIGSEGV);
    const ProgramRun run = finishProgram(started);
    EXPECT_EQ(run.signal, SIGSEGV);
    EXPECT_NE(run.standardError.find("The Application has encountered an error"), std::string::npos)
        << run.standardError;
    const std::filesystem::path dumps = folder / "home" / ".config" / "VoskariCommon" / "CrashDumps";
    std::error_code error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dumps, error), {}), 1) << "one dump";
    EXPECT_TRUE(filesUnder(folder / "out").empty());
    // A notice would show within a few seconds; none may.
    const auto noticeShown = [] { return !outputOf("xdotool search --name '^Exception$' 2>/dev/null").empty(); };
    EXPECT_FALSE(waitUntil(noticeShown, std::chrono::seconds(5))) << "a notice window shows";
    if (noticeShown())
        outputOf("xdotool search --name '^Exception$' windowkill 2>/dev/null");
}
