// The filter plug-in in the test host with the real program, driven through
// the X server as a user would.
#include "ChildProgram.h"
#include "ExchangeFiles.h"
#include "TestFiles.h"
#include "XDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <thread>

using namespace testing_support;

namespace
{
    // The left edges of the quit alert's buttons in the alert.
    constexpr int quitButtonLeft = 600 - 194 - 40, applyButtonLeft = 600 - 97 - 30;
    // How long a program may take to show its window and read its request: generous, as
    // a start on a busy machine is slow.
    constexpr std::chrono::seconds startLimit(90);

    std::vector<uint8_t> bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Waits for the condition, checking every 50 ms, up to `limit`.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    class RealProgramFilterTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!driver.isOpen())
                GTEST_SKIP() << "needs a display with XTEST";
        }

        std::vector<std::string> environment() const
        {
            return ownUserEnvironment(home.path(), runtime / "run", { "ZARNELLO_PRO_PROGRAM" },
                                      { std::string("ZARNELLO_PRO_PROGRAM=") + ZP_PROGRAM });
        }

        // The test host running the filter on a 240 x 160 RGB picture with its
        // left half selected.
        StartedProgram startHost(const std::string& output, const std::vector<std::string>& extra = {})
        {
            std::vector<std::string> arguments = { ZP_PLUGIN_MODULE,
                                                   "--input",
                                                   (home / "before").string(),
                                                   "--output",
                                                   (home / output).string(),
                                                   "--mode",
                                                   "3",
                                                   "--planes",
                                                   "3",
                                                   "--size",
                                                   "240x160",
                                                   "--mask",
                                                   "0,0,120,160" };
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            return startChild(ZP_FILTER_TESTHOST, arguments, environment(), true);
        }

        // The program's window once it has read the request, moved to a known place.
        std::optional<unsigned long> hostedWindow(unsigned long other = 0)
        {
            const auto window = driver.findWindow("Zarnello Pro", startLimit, other);
            if (!window ||
                !waitFor([&] { return !std::filesystem::exists(paths.imageFile); }, startLimit) ||
                !driver.move(*window, 100, 50))
                return std::nullopt;
            return window;
        }

        // Closes the window and clicks a button of the "Quit or Apply?" alert,
        // centred at the top of the main component under the 24-pixel menu bar.
        // A click while the alert still slides is ignored, so it clicks until
        // the plug-in has finished (its flag file is gone).
        bool answerQuitAlert(unsigned long window, int buttonLeft)
        {
            constexpr int windowWidth = 1024, buttonTop = 135;
            driver.close(window);
            for (int attempt = 0; attempt < 20; ++attempt)
            {
                driver.click(window, (windowWidth - 600) / 2 + buttonLeft + 48, 24 - 25 + buttonTop + 15);
                if (waitFor([&] { return !std::filesystem::exists(paths.flagFile); }, std::chrono::seconds(3)))
                    return true;
            }
            return false;
        }

        std::vector<std::string> exchangeFilesLeft() const
        {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(paths.folder))
                names.push_back(entry.path().filename().string());
            return names;
        }

        TemporaryFolder home;
        const TemporaryFolder runtime;
        const ExchangePaths paths = ExchangePaths::in(home / ".local" / "share");
        XDriver driver;
    };
} // namespace

TEST_F(RealProgramFilterTest, QuitThroughTheQuitAlertCancelsAndLeavesAStandaloneInstanceAlone)
{
    // A standalone instance of the same user, started first.
    const StartedProgram standalone = startChild(ZP_PROGRAM, {}, environment(), false);
    const auto standaloneWindow = driver.findWindow("Zarnello Pro", startLimit);
    ASSERT_TRUE(standaloneWindow);

    const StartedProgram host = startHost("after");
    const auto window = hostedWindow(*standaloneWindow);
    ASSERT_TRUE(window) << "the plug-in's program shows a window of its own and reads the request";
    const bool ended = answerQuitAlert(*window, quitButtonLeft);
    const ProgramRun run = finishProgram(host);
    ASSERT_TRUE(ended) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("result: -128"), std::string::npos) << run.standardOutput;
    const std::vector<uint8_t> before = bytesOf(home / "before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(bytesOf(home / "after"), before) << "the document is untouched";

    EXPECT_FALSE(waitForEnd(standalone.pid, {}).has_value()) << "the standalone instance still runs";
    EXPECT_TRUE(driver.findWindow("Zarnello Pro", std::chrono::seconds(1)).has_value());
    ::kill(standalone.pid, SIGKILL);
    waitForEnd(standalone.pid, std::chrono::seconds(10));
}

TEST_F(RealProgramFilterTest, ApplyHandsTheSelectedHalfBackAndTheRecordedStepReplaysUnattended)
{
    const StartedProgram host = startHost("after");
    const auto window = hostedWindow();
    ASSERT_TRUE(window);
    const bool ended = answerQuitAlert(*window, applyButtonLeft);
    const ProgramRun run = finishProgram(host);
    ASSERT_TRUE(ended) << run.standardOutput;
    ASSERT_NE(run.standardOutput.find("result: 0"), std::string::npos) << run.standardOutput;
    const size_t recordedAt = run.standardOutput.find("recorded:\n");
    ASSERT_NE(recordedAt, std::string::npos) << run.standardOutput;
    const std::string recorded = run.standardOutput.substr(recordedAt + 10);
    EXPECT_NE(recorded.find("<key>EffectName</key>"), std::string::npos);

    const std::vector<uint8_t> before = bytesOf(home / "before"), applied = bytesOf(home / "after");
    ASSERT_EQ(applied.size(), before.size());
    constexpr size_t rowBytes = 240 * 3, half = 120 * 3;
    size_t leftChanged = 0;
    for (size_t y = 0; y < 160; ++y)
    {
        ASSERT_EQ(std::memcmp(before.data() + y * rowBytes + half, applied.data() + y * rowBytes + half, half), 0)
            << "row " << y;
        leftChanged += size_t(std::memcmp(before.data() + y * rowBytes, applied.data() + y * rowBytes, half) != 0);
    }
    EXPECT_GT(leftChanged, size_t(80));
    EXPECT_TRUE(exchangeFilesLeft().empty()) << "the host passed no recorded step, so none is kept";

    // The host replays the recorded step: nobody touches the program.
    const ProgramRun replay = finishProgram(startHost("replayed", { "--action", recorded, "--play-info", "0" }));
    EXPECT_NE(replay.standardOutput.find("result: 0"), std::string::npos) << replay.standardOutput;
    EXPECT_EQ(bytesOf(home / "replayed"), applied) << "the replay gives the same pixels";
    EXPECT_EQ(exchangeFilesLeft(), std::vector<std::string> { ".VoskActionData.dat" });
}
