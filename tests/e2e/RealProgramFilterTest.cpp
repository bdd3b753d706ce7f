// The filter plug-in in the test host with the real program, driven through
// the X server as a user would.
#include "ChildProgram.h"
#include "ExchangeFiles.h"
#include "PhotoOpening.h"
#include "TestFiles.h"
#include "WindowCapture.h"
#include "XDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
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

    // A box of a picture, its right and bottom edges outside it.
    struct PictureBox
    {
        int left = 0, top = 0, right = 0, bottom = 0;

        bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    // The share of the box's pixels where the grey level, after a 3 x 3 median that takes out
    // lone grains, steps by more than 30 to the next pixel across or down: the cut lines and
    // bevels of puzzle pieces. A plain picture, gentle ramps or scattered grain give none.
    double strongEdgeShare(const std::function<int(int, int)>& grey, const PictureBox& box)
    {
        const int width = box.right - box.left, height = box.bottom - box.top;
        std::vector<int> median(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                std::array<int, 9> around {};
                size_t n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around[n++] = grey(box.left + std::clamp(x + dx, 0, width - 1),
                                           box.top + std::clamp(y + dy, 0, height - 1));
                std::nth_element(around.begin(), around.begin() + 4, around.end());
                median[size_t(y * width + x)] = around[4];
            }
        size_t steps = 0;
        for (int y = 0; y + 1 < height; ++y)
            for (int x = 0; x + 1 < width; ++x)
            {
                const int here = median[size_t(y * width + x)];
                steps += size_t(std::abs(here - median[size_t(y * width + x + 1)]) > 30 ||
                                std::abs(here - median[size_t((y + 1) * width + x)]) > 30);
            }
        return double(steps) / double(width * height);
    }

    // The grey level of an 8-bit picture with `planes` bytes a pixel, `width` pixels a row.
    std::function<int(int, int)> greyOf(const std::vector<uint8_t>& pixels, int width, int planes)
    {
        return [&pixels, width, planes](int x, int y)
        {
            const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(planes);
            return (p[0] + p[1] + p[2]) / 3;
        };
    }

    // The value stored under `key` in the recorded stack's jigsaw layer; -1 when there is none.
    int recordedJigsawValue(const std::string& recorded, const std::string& key)
    {
        std::smatch match;
        const std::regex pattern(key + "&lt;/key&gt;&lt;string&gt;([0-9]+)");
        return std::regex_search(recorded, match, pattern) ? std::stoi(match[1]) : -1;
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

        // The test host's arguments for an RGB picture of `planes` planes and that size.
        std::vector<std::string> hostArguments(const std::string& output, int planes, const std::string& size) const
        {
            return { ZP_PLUGIN_MODULE,
                     "--input",
                     (home / "before").string(),
                     "--output",
                     (home / output).string(),
                     "--mode",
                     "3",
                     "--planes",
                     std::to_string(planes),
                     "--size",
                     size };
        }

        // Starts the test host. A host works in a folder of its own, never the program's,
        // so the program finds its resources wherever it is started.
        StartedProgram startTestHost(const std::vector<std::string>& arguments)
        {
            return startChild(ZP_FILTER_TESTHOST, arguments, environment(), true, home.path());
        }

        // The test host running the filter on a 240 x 160 RGB picture with its left half selected.
        StartedProgram startHost(const std::string& output, const std::vector<std::string>& extra = {})
        {
            std::vector<std::string> arguments = hostArguments(output, 3, "240x160");
            arguments.insert(arguments.end(), { "--mask", "0,0,120,160" });
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            return startTestHost(arguments);
        }

        // The program's window once it has read the request, moved to a known place.
        std::optional<unsigned long> hostedWindow(unsigned long other = 0)
        {
            const auto window = driver.findWindow("Zarnello Pro", startLimit, other);
            if (!window || !waitFor([&] { return !std::filesystem::exists(paths.imageFile); }, startLimit) ||
                !driver.move(*window, 100, 50))
                return std::nullopt;
            return window;
        }

        // Clicks at (x, y) in the window until the plug-in has finished (its flag
        // file is gone): a click while an alert slides or a render runs is lost.
        bool clickUntilFinished(unsigned long window, int x, int y)
        {
            for (int attempt = 0; attempt < 20; ++attempt)
            {
                driver.click(window, x, y);
                if (waitFor([&] { return !std::filesystem::exists(paths.flagFile); }, std::chrono::seconds(3)))
                    return true;
            }
            return false;
        }

        // Closes the window and clicks a button of the "Quit or Apply?" alert,
        // centred at the top of the main component under the 24-pixel menu bar.
        bool answerQuitAlert(unsigned long window, int buttonLeft)
        {
            constexpr int windowWidth = 1024, buttonTop = 135;
            driver.close(window);
            return clickUntilFinished(window, (windowWidth - 600) / 2 + buttonLeft + 48, 24 - 25 + buttonTop + 15);
        }

        // Clicks the top bar's "Apply to Photo".
        bool applyToPhoto(unsigned long window) { return clickUntilFinished(window, 79, 41); }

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
    ::kill(standalone.pid, SIGTERM);
    const bool standaloneEnded = waitForEnd(standalone.pid, startLimit).has_value();
    EXPECT_TRUE(standaloneEnded) << "the standalone instance ends on TERM";
    if (!standaloneEnded)
        ::kill(standalone.pid, SIGKILL);
}

TEST_F(RealProgramFilterTest, ApplyHandsTheSelectedHalfBackAndTheRecordedStepReplaysUnattended)
{
    // The recorded stack holds the pieces' masks, too long for a command line.
    const std::filesystem::path recordedFile = home / "recorded";
    const StartedProgram host = startHost("after", { "--recorded", recordedFile.string() });
    const auto window = hostedWindow();
    ASSERT_TRUE(window);
    const bool ended = answerQuitAlert(*window, applyButtonLeft);
    const ProgramRun run = finishProgram(host);
    ASSERT_TRUE(ended) << run.standardOutput.substr(0, 400);
    ASSERT_NE(run.standardOutput.find("result: 0"), std::string::npos) << run.standardOutput.substr(0, 400);
    const std::vector<uint8_t> recorded = bytesOf(recordedFile);
    EXPECT_NE(std::string(recorded.begin(), recorded.end()).find("<key>EffectName</key>"), std::string::npos);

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
    const ProgramRun replay =
        finishProgram(startHost("replayed", { "--action-file", recordedFile.string(), "--play-info", "0" }));
    EXPECT_NE(replay.standardOutput.find("result: 0"), std::string::npos) << replay.standardOutput;
    EXPECT_EQ(bytesOf(home / "replayed"), applied) << "the replay gives the same pixels";
    EXPECT_EQ(exchangeFilesLeft(), std::vector<std::string> { ".VoskActionData.dat" });
}

namespace
{
    // A host's request for the puzzle: a 640 x 480 picture of gentle ramps, so that every
    // strong edge in what comes back was drawn by the program.
    struct HostPictureCase
    {
        const char* name;
        int planes;
        // The host's selection; none selects the whole picture.
        std::optional<PictureBox> selection;
    };

    void PrintTo(const HostPictureCase& request, std::ostream* out)
    {
        *out << request.name;
    }

    const HostPictureCase hostPictureCases[] = {
        { "ThreePlanes", 3, std::nullopt },
        { "FourPlanes", 4, std::nullopt },
        { "RectangleMask", 3, PictureBox { 160, 120, 480, 360 } },
    };

    class HostPictureTest : public RealProgramFilterTest, public testing::WithParamInterface<HostPictureCase>
    {
    protected:
        static constexpr int width = 640, height = 480;

        StartedProgram startOnRamps(const std::string& output, std::vector<std::string> extra = {})
        {
            const HostPictureCase& request = GetParam();
            std::vector<std::string> arguments = hostArguments(output, request.planes, "640x480");
            arguments.push_back("--smooth");
            if (request.selection)
            {
                const PictureBox& box = *request.selection;
                arguments.insert(arguments.end(),
                                 { "--mask", std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                                                 std::to_string(box.right) + "," + std::to_string(box.bottom) });
            }
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            return startTestHost(arguments);
        }

        PictureBox selected() const { return GetParam().selection.value_or(PictureBox { 0, 0, width, height }); }

        // Waits until the part of the window's canvas that shows the picture shows pieces.
        bool canvasShowsPieces(unsigned long window)
        {
            // Inside the picture as the canvas fits it, clear of the panels and of any tooltip.
            const PictureBox shown { 130, 130, 520, 480 };
            driver.movePointer(window, 5, 300);
            double share = 0.0;
            const bool shows = waitFor(
                [&]
                {
                    const std::optional<Capture> capture = captureWindow(std::to_string(window), home / "window.xwd");
                    if (!capture || capture->width < shown.right || capture->height < shown.bottom)
                        return false;
                    share = strongEdgeShare(
                        [&](int x, int y)
                        {
                            const juce::Colour c = capture->at(x, y);
                            return (c.getRed() + c.getGreen() + c.getBlue()) / 3;
                        },
                        shown);
                    return share > 0.005;
                },
                startLimit);
            EXPECT_TRUE(shows) << "strong edges on " << share * 100.0 << " % of the canvas";
            return shows;
        }
    };
} // namespace

TEST_P(HostPictureTest, TheHostsPictureIsCutShownAndAppliedAndTheRecordedStackReplaysToTheSameBytes)
{
    const HostPictureCase& request = GetParam();
    const StartedProgram host = startOnRamps("after", { "--recorded", (home / "recorded").string() });
    const auto window = hostedWindow();
    ASSERT_TRUE(window);
    canvasShowsPieces(*window);

    const bool finished = applyToPhoto(*window);
    const ProgramRun run = finishProgram(host);
    ASSERT_TRUE(finished) << run.standardError;
    ASSERT_NE(run.standardOutput.find("result: 0"), std::string::npos) << run.standardOutput.substr(0, 400);

    const std::vector<uint8_t> before = bytesOf(home / "before"), applied = bytesOf(home / "after");
    const size_t planes = size_t(request.planes);
    ASSERT_EQ(before.size(), size_t(width * height) * planes);
    ASSERT_EQ(applied.size(), before.size());
    const PictureBox selection = selected();
    size_t changedInside = 0, changedOutside = 0, alphaChanged = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t at = (size_t(y) * width + size_t(x)) * planes;
            const bool changed = std::memcmp(before.data() + at, applied.data() + at, 3) != 0;
            (selection.contains(x, y) ? changedInside : changedOutside) += size_t(changed);
            alphaChanged += size_t(planes == 4 && applied[at + 3] != before[at + 3]);
        }
    const size_t insideCount = size_t(selection.right - selection.left) * size_t(selection.bottom - selection.top);
    EXPECT_EQ(changedOutside, size_t(0)) << "the host's own bytes outside its selection";
    EXPECT_GT(changedInside, insideCount / 2);
    EXPECT_EQ(alphaChanged, size_t(0)) << "an opaque layer stays opaque";
    EXPECT_EQ(strongEdgeShare(greyOf(before, width, request.planes), selection), 0.0) << "the request's ramps";
    EXPECT_GT(strongEdgeShare(greyOf(applied, width, request.planes), selection), 0.005) << "the pieces' cut lines";

    // The pieces were cut on the host's picture, as on a photo of its size.
    std::ifstream recordedFile(home / "recorded", std::ios::binary);
    const std::string recorded((std::istreambuf_iterator<char>(recordedFile)), {});
    EXPECT_GT(recordedJigsawValue(recorded, "numOfTiles"), 20);
    const juce::Point<int> preview = previewSizeFor(width, height);
    EXPECT_EQ(recordedJigsawValue(recorded, "origImageSize.x"), preview.x);
    EXPECT_EQ(recordedJigsawValue(recorded, "origImageSize.y"), preview.y);

    // The host replays the recorded stack: nobody touches the program.
    const ProgramRun replay =
        finishProgram(startOnRamps("replayed", { "--action-file", (home / "recorded").string(), "--play-info", "0" }));
    EXPECT_NE(replay.standardOutput.find("result: 0"), std::string::npos) << replay.standardError;
    EXPECT_TRUE(bytesOf(home / "replayed") == applied) << "the replay gives the applied bytes";
}

INSTANTIATE_TEST_SUITE_P(Requests, HostPictureTest, testing::ValuesIn(hostPictureCases),
                         [](const testing::TestParamInfo<HostPictureCase>& info) { return info.param.name; });
