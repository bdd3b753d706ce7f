// The filter plug-in in a test host, with a stub that plays the program:
// selectors, the pixels that come back, waiting for and ending the program.
#include "ExchangeFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// Runs the filter module inside a test host process and judges it from outside: by the lines the
// host prints, the pixel files from before and after the filter, the stub's log and the files left
// in the exchange folder. The fixture steers the stub through environment variables, which the
// host inherits, so a test puts its own values in place before it calls runHost. runHost gathers
// the output and both pixel files into a HostRun for the checks. Runs within one test share the
// temporary folder, and with it the log and exchange files of the run before.
extern char** environ;

using testing_support::ScopedEnvironment;
using testing_support::TemporaryFolder;

namespace
{
    // What one run of the host left behind. The output holds both standard streams and starts with
    // an extra newline that code() relies on; the two vectors are the raw pixel files.
    struct HostRun
    {
        std::string output;
        std::vector<uint8_t> before, after;

        // Reads the number from the first output line that starts with the selector, a colon and a
        // space. Without such a line it gives 9999, which no check here expects, so a host that
        // died early cannot pass for a result of 0.
        int code(const std::string& selector) const
        {
            const size_t at = output.find("\n" + selector + ": ");
            // The 3 skips the newline, the colon and the space: for a newline followed by "result:
            // -128" the match is at 0, the selector has 6 characters, and the number starts at 0 +
            // 6 + 3 = 9.
            return at == std::string::npos ? 9999 : std::atoi(output.c_str() + at + selector.size() + 3);
        }
        bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
    };

    // A file that cannot be opened gives an empty vector, not an error, so two missing files would
    // compare as equal.
    std::vector<uint8_t> bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Keeps the bytes unchanged, carriage returns included, which the line-end test depends on. A
    // missing file reads as empty text.
    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One test's exchange folder, stub program and test host.
    class FilterPluginTest : public testing::Test
    {
    protected:
        // Declared first because the initialisers below build their paths from it; it is therefore
        // also destroyed last, after the environment entries that point into it.
        TemporaryFolder folder;
        ScopedEnvironment data { "XDG_DATA_HOME", (folder / "data").c_str() };
        ScopedEnvironment program { "ZARNELLO_PRO_PROGRAM", ZP_STUB_PROGRAM };
        ScopedEnvironment mode { "ZP_STUB_MODE", nullptr };
        ScopedEnvironment log { "ZP_STUB_LOG", (folder / "stub.log").c_str() };
        // Has to name the same folder as XDG_DATA_HOME above, or the tests would look for exchange
        // files in the wrong place.
        const ExchangePaths paths = ExchangePaths::in(folder / "data");

        // Runs the host once through the shell and returns when it has ended. The arguments are
        // pasted in unquoted so that the shell splits them into options; a value with spaces or
        // angle brackets needs its own single quotes, as in the --action calls.
        HostRun runHost(const std::string& arguments)
        {
            const std::string command = std::string("'" ZP_FILTER_TESTHOST "' '" ZP_PLUGIN_MODULE "' --input '") +
                                        (folder / "before").string() + "' --output '" + (folder / "after").string() +
                                        "' " + arguments + " 2>&1";
            HostRun run;
            FILE* pipe = ::popen(command.c_str(), "r");
            char buffer[4096];
            size_t got = 0;
            // Reads until the pipe ends, in blocks of up to 4096 bytes. If popen fails, the output
            // stays a lone newline, for which code() gives 9999.
            while (pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                run.output.append(buffer, got);
            // pclose waits for the shell to end, so the pixel files are read after the host has
            // finished with them.
            if (pipe != nullptr)
                ::pclose(pipe);
            // Lets code() find a selector on the very first line, which has no newline of its own
            // in front.
            run.output = "\n" + run.output;
            run.before = bytesOf(folder / "before");
            run.after = bytesOf(folder / "after");
            return run;
        }

        // The error code keeps a missing folder from throwing: the loop then visits nothing and
        // the list is empty. The names are sorted because directory order is unspecified and
        // callers compare whole lists.
        std::vector<std::string> exchangeFilesLeft() const
        {
            std::vector<std::string> names;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(paths.folder, error))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        }
    };
} // namespace

TEST_F(FilterPluginTest, SelectorCases)
{
    struct Case
    {
        const char* name;
        const char* arguments;
        const char* stubMode;
        int result;
        bool changed;
    };
    // In this table the pixels change exactly where the result is 0; a failure, whatever its
    // number, must leave the picture as it was.
    const Case cases[] = {
        { "no displayPixels", "--no-display-pixels", "apply", -128, false },
        { "refused 4-plane request retried with 3", "--planes 4 --refuse-planes 4", "apply", 0, true },
        { "refused 3-plane request", "--refuse-planes 3", "apply", -30000, false },
        { "failing allocation", "--fail-alloc", "apply", -108, false },
        { "image above the size limit", "--claim-size 32767x32767", "apply", -128, false },
        { "program quits without applying", "", "quit", -128, false },
        { "program crashes", "", "crash", -128, false },
        { "applied", "", "apply", 0, true },
    };
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so the next case sets its own mode.
        ScopedEnvironment stubMode("ZP_STUB_MODE", c.stubMode);
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.code("result"), c.result) << c.name << run.output;
        EXPECT_EQ(run.before != run.after, c.changed) << c.name;
        EXPECT_TRUE(run.has("children left: none")) << c.name;
        EXPECT_TRUE(run.has("filter: Zarnello Pro... in Voskari")) << c.name;
        // Passes on an empty folder too: .VoskActionData.dat may stay behind, other exchange files
        // may not.
        for (const std::string& left : exchangeFilesLeft())
            EXPECT_EQ(left, ".VoskActionData.dat") << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(paths.actionDataFile));
}

// With play-info 0 the stub logs the settings passed in, with 1 it logs nothing. Both runs use the
// same stub.log, so the empty text after the second run also requires that the first run's text
// has been replaced.
TEST_F(FilterPluginTest, RecordedSettingsReachTheProgramOnlyOnSilentPlayback)
{
    const HostRun silent = runHost("--action '<plist>recorded</plist>' --play-info 0");
    EXPECT_EQ(silent.code("result"), 0);
    EXPECT_EQ(textOf(folder / "stub.log"), "<plist>recorded</plist>");
    // The settings passed in have no XML declaration, so "<?xml" right after "recorded:" shows
    // that the host was given newly written settings, not an echo of its own.
    EXPECT_TRUE(silent.has("recorded:\n<?xml")) << silent.output;
    EXPECT_TRUE(silent.has("<key>EffectName</key>"));
    // One continue reads the result; the second changes nothing.
    EXPECT_EQ(silent.code("continue"), 0);

    const HostRun withDialog = runHost("--action '<plist>recorded</plist>' --play-info 1");
    EXPECT_EQ(withDialog.code("result"), 0);
    EXPECT_EQ(textOf(folder / "stub.log"), "");
    EXPECT_EQ(exchangeFilesLeft(), std::vector<std::string> { ".VoskActionData.dat" });
}

TEST_F(FilterPluginTest, RecordedSettingsAreStoredWithCarriageReturnLineEnds)
{
    // Bare line feeds gain their carriage return; lines that have one keep it single.
    const std::filesystem::path recorded = folder / "recorded.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host opens it.
    std::ofstream(recorded, std::ios::binary) << "<plist>\n<dict>\r\n</dict>\n</plist>\n";
    const HostRun run = runHost("--action-file '" + recorded.string() + "' --play-info 0");
    EXPECT_EQ(run.code("result"), 0) << run.output;
    EXPECT_EQ(textOf(folder / "stub.log"), "<plist>\r\n<dict>\r\n</dict>\r\n</plist>\r\n");
}

// Checks sample by sample over 7 layouts, 3 selections and 2 paddings, 42 host runs in total.
// Selected colour samples must be inverted; alpha samples and everything outside the selection
// must keep their value.
TEST_F(FilterPluginTest, ExactlyTheSelectedPixelsAreInverted)
{
    struct Layout
    {
        const char* name;
        int mode, planes, sampleBytes;
        bool lastIsAlpha;
    };
    const Layout layouts[] = {
        { "gray8", 1, 1, 1, false },  { "grayAlpha8", 1, 2, 1, true }, { "rgb8", 3, 3, 1, false },
        { "rgba8", 3, 4, 1, true },   { "gray16", 10, 1, 2, false },   { "rgb16", 11, 3, 2, false },
        { "rgba16", 11, 4, 2, true },
    };
    struct Selection
    {
        const char* name;
        const char* arguments;
    };
    // The numbers are left, top, right and bottom, with right and bottom exclusive: 3,2,11,7
    // covers 8 columns by 5 rows, 40 pixels. The loop below repeats them, so both places have to
    // change together.
    const Selection selections[] = { { "none", "" },
                                     { "mask", "--mask 3,2,11,7" },
                                     { "rectangle", "--rect 5,1,13,9" } };
    // Must agree with the 17x10 in the --size option.
    const int width = 17, height = 10;
    for (const Layout& layout : layouts)
        for (const Selection& selection : selections)
            for (int padding : { 0, 5 })
            {
                const std::string arguments = "--mode " + std::to_string(layout.mode) + " --planes " +
                                              std::to_string(layout.planes) + " --size 17x10 --out-padding " +
                                              std::to_string(padding) + " " + selection.arguments;
                const HostRun run = runHost(arguments);
                const std::string where =
                    std::string(layout.name) + " " + selection.name + " padding " + std::to_string(padding);
                ASSERT_EQ(run.code("result"), 0) << where << run.output;
                // The loop uses one offset for both files, so unequal sizes have to stop the test
                // here.
                ASSERT_EQ(run.before.size(), run.after.size()) << where;
                int left = 0, top = 0, right = width, bottom = height;
                if (std::string(selection.name) == "mask")
                    left = 3, top = 2, right = 11, bottom = 7;
                if (std::string(selection.name) == "rectangle")
                    left = 5, top = 1, right = 13, bottom = 9;
                const int pixelBytes = layout.planes * layout.sampleBytes;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const bool selected = x >= left && x < right && y >= top && y < bottom;
                        for (int plane = 0; plane < layout.planes; ++plane)
                        {
                            // Rows lie back to back in the files, whatever the padding. For rgb16
                            // a pixel takes 6 bytes, so plane 2 of the pixel at x 5, y 1 is at (17
                            // + 5) * 6 + 2 * 2 = 136.
                            const size_t at = size_t((y * width + x) * pixelBytes + plane * layout.sampleBytes);
                            int before = run.before[at], after = run.after[at];
                            // Two-byte samples are stored low byte first: the bytes 0x34, 0x12
                            // read as 0x1234.
                            if (layout.sampleBytes == 2)
                                before |= run.before[at + 1] << 8, after |= run.after[at + 1] << 8;
                            const bool alpha = layout.lastIsAlpha && plane == layout.planes - 1;
                            // Unselected samples must match exactly at either depth. Selected
                            // 16-bit samples run from 0 to 32768 and may be off by 257: 10000
                            // should become 22768, and 22511 to 23025 is accepted.
                            if (!selected)
                                ASSERT_EQ(after, before) << where << " at " << x << "," << y;
                            else if (layout.sampleBytes == 1)
                                ASSERT_EQ(after, alpha ? before : 255 - before) << where << " at " << x << "," << y;
                            else
                                ASSERT_NEAR(after, alpha ? before : 32768 - before, 257)
                                    << where << " at " << x << "," << y;
                        }
                    }
            }
}

TEST_F(FilterPluginTest, WaitingEndsWithTheProgramAndCancelEndsOnlyIt)
{
    {
        // The user cancels while the program runs: it is ended (175) and the host keeps its pixels.
        ScopedEnvironment stubMode("ZP_STUB_MODE", "sleep");
        const HostRun run = runHost("--abort-after 2000");
        EXPECT_EQ(run.code("result"), -128);
        EXPECT_EQ(run.before, run.after);
        EXPECT_NE(textOf(folder / "stub.log").find("ended by SIGTERM"), std::string::npos);
        EXPECT_TRUE(run.has("children left: none"));
    }
    {
        // A program that ignores SIGTERM is killed and reaped.
        ScopedEnvironment stubMode("ZP_STUB_MODE", "ignore-term");
        const HostRun run = runHost("--abort-after 200");
        EXPECT_EQ(run.code("result"), -128);
        // The first block's run logged this text to the same file, so the check also needs the log
        // to have been replaced since.
        EXPECT_EQ(textOf(folder / "stub.log").find("ended by SIGTERM"), std::string::npos);
        EXPECT_TRUE(run.has("children left: none"));
    }
    {
        // A missing program fails at once: the wait never ticks.
        ScopedEnvironment missing("ZARNELLO_PRO_PROGRAM", (folder / "missing").c_str());
        const HostRun run = runHost("");
        EXPECT_EQ(run.code("result"), -128);
        EXPECT_TRUE(run.has("progress calls: 0")) << run.output;
        // After a start that failed, even .VoskActionData.dat must be absent, which SelectorCases
        // would tolerate.
        EXPECT_EQ(exchangeFilesLeft(), std::vector<std::string> {});
    }
}

// The stub is started here as the test's own child, beside the one the host starts, so that
// waitpid can tell whether the cancel reached it.
TEST_F(FilterPluginTest, ASeparatelyStartedProgramSurvivesACancel)
{
    ScopedEnvironment stubMode("ZP_STUB_MODE", "sleep");
    ScopedEnvironment noLog("ZP_STUB_LOG", nullptr);
    pid_t separate = -1;
    char name[] = "Zarnello Pro";
    char* argv[] = { name, nullptr };
    ASSERT_EQ(posix_spawn(&separate, ZP_STUB_PROGRAM, nullptr, nullptr, argv, environ), 0);
    const HostRun run = runHost("--abort-after 300");
    // These checks use EXPECT, not ASSERT, so that a failure still reaches the kill and the
    // reaping below and leaves no sleeping process behind.
    EXPECT_EQ(run.code("result"), -128);
    // With WNOHANG, waitpid returns 0 while the child is still running and its pid once it has
    // ended.
    EXPECT_EQ(::waitpid(separate, nullptr, WNOHANG), 0) << "the separate program was ended";
    ::kill(separate, SIGKILL);
    ::waitpid(separate, nullptr, 0);
}

// A done flag and a result file are in place before the host starts, and the stub quits without
// applying. Taking the old files for this run's answer would give another result than -128 or
// change the pixels.
TEST_F(FilterPluginTest, AStaleResultIsNotTakenForANewOne)
{
    ASSERT_TRUE(ensureExchangeFolder(paths));
    ASSERT_TRUE(writeExchangeFlag(paths.doneFile));
    std::ofstream(paths.imageFile, std::ios::binary) << "stale";
    ScopedEnvironment stubMode("ZP_STUB_MODE", "quit");
    const HostRun run = runHost("");
    EXPECT_EQ(run.code("result"), -128);
    EXPECT_EQ(run.before, run.after);
}
