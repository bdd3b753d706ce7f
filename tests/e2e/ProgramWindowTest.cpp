#include "ChildProgram.h"
#include "MessageInbox.h"
#include "SingleInstance.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace testing_support;

namespace
{
    constexpr auto startLimit = std::chrono::seconds(60);

    // The standard output of a shell command.
    std::string outputOf(const std::string& command)
    {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr)
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    template <typename Condition> bool waitUntil(Condition&& condition, std::chrono::seconds limit = startLimit)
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

    // A mapped window of that exact title: its id, or an empty text.
    std::string windowNamed(const std::string& title)
    {
        std::istringstream ids(outputOf("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
        std::string id;
        ids >> id;
        return id;
    }

    struct WindowPlace
    {
        int x = -1, y = -1, width = -1, height = -1;
    };

    WindowPlace placeOf(const std::string& id)
    {
        WindowPlace place;
        std::istringstream lines(outputOf("xwininfo -id " + id));
        for (std::string line; std::getline(lines, line);)
        {
            const auto value = [&](const char* label, int& target)
            {
                if (line.find(label) != std::string::npos)
                    target = std::stoi(line.substr(line.find(':') + 1));
            };
            value("Absolute upper-left X:", place.x);
            value("Absolute upper-left Y:", place.y);
            value("Width:", place.width);
            value("Height:", place.height);
        }
        return place;
    }

    // A window's pixels as xwd dumps them (32 bits per pixel); empty when the
    // dump cannot be read.
    struct WindowDump
    {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;

        // 0xRRGGBB at the point.
        uint32_t at(int x, int y) const { return pixels[(size_t)(y * width + x)] & 0xffffffu; }
    };

    uint32_t bigEndianAt(const std::string& bytes, size_t offset)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | (uint8_t)bytes[offset + i];
        return value;
    }

    // The binary standard output of a command.
    std::string bytesOf(const std::string& command)
    {
        std::string bytes;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char buffer[65536];
            for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                bytes.append(buffer, got);
            pclose(pipe);
        }
        return bytes;
    }

    WindowDump dumpOf(const std::string& id)
    {
        const std::string bytes = bytesOf("xwd -silent -id " + id);
        WindowDump dump;
        if (bytes.size() < 100)
            return dump;
        const uint32_t headerSize = bigEndianAt(bytes, 0);
        const uint32_t width = bigEndianAt(bytes, 16), height = bigEndianAt(bytes, 20);
        const uint32_t byteOrder = bigEndianAt(bytes, 28), bitsPerPixel = bigEndianAt(bytes, 44);
        const uint32_t bytesPerLine = bigEndianAt(bytes, 48), colours = bigEndianAt(bytes, 76);
        const uint64_t start = (uint64_t)headerSize + (uint64_t)colours * 12;
        if (bitsPerPixel != 32 || start + (uint64_t)bytesPerLine * height > bytes.size())
            return dump;
        dump.width = (int)width;
        dump.height = (int)height;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const size_t at = (size_t)(start + (uint64_t)y * bytesPerLine + x * 4);
                dump.pixels.push_back(byteOrder == 0
                                          ? (uint32_t)(uint8_t)bytes[at] | (uint32_t)(uint8_t)bytes[at + 1] << 8 |
                                                (uint32_t)(uint8_t)bytes[at + 2] << 16
                                          : bigEndianAt(bytes, at) & 0xffffffu);
            }
        return dump;
    }

    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The real program on the display, with a temporary HOME and its own
    // runtime folder (where the instance lock lives).
    class ProgramWindowTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const char* display = std::getenv("DISPLAY");
            ASSERT_TRUE(display != nullptr && display[0] != 0) << "no display: run under Xvfb";
            ASSERT_FALSE(outputOf("command -v xdotool").empty()) << "xdotool is missing (scripts/install-deps.sh)";
            std::filesystem::create_directories(folder / "home");
            std::filesystem::create_directories(runtime());
            ::chmod(runtime().c_str(), 0700);
        }

        void TearDown() override
        {
            for (pid_t pid : started)
                if (!waitForEnd(pid, std::chrono::milliseconds(0)))
                {
                    kill(pid, SIGKILL);
                    waitpid(pid, nullptr, 0);
                }
        }

        std::filesystem::path runtime() const { return folder / "run"; }
        std::filesystem::path instanceFolder() const { return runtime() / "zarnello-pro"; }
        std::filesystem::path settingsFile() const
        {
            return folder / "home" / ".config" / "Zarnello Pro" / "Zarnello Pro.plist";
        }

        pid_t start(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder = {})
        {
            const StartedProgram program =
                startChild(ZP_PROGRAM, arguments,
                           environmentWithout({ "HOME", "XDG_*" }, { "HOME=" + (folder / "home").string(),
                                                                     "XDG_RUNTIME_DIR=" + runtime().string() }),
                           false, workingFolder);
            started.push_back(program.pid);
            return program.pid;
        }

        // Ends a program that shows a window, as the session's end would.
        static void stop(pid_t pid)
        {
            kill(pid, SIGTERM);
            waitForEnd(pid, startLimit);
        }

        TemporaryFolder folder;
        std::vector<pid_t> started;
    };
} // namespace

TEST_F(ProgramWindowTest, TheWindowMapsAtItsSmallestWidthAndComesBackWhereItWasMoved)
{
    const pid_t first = start({});
    ASSERT_GT(first, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));
    const WindowPlace shown = placeOf(window);
    EXPECT_EQ(shown.width, 1024);
    EXPECT_GE(shown.height, 660);

    outputOf("xdotool windowmove " + window + " 321 234");
    ASSERT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("\"321 234 1024 ") != std::string::npos; }))
        << textOf(settingsFile());
    stop(first);

    const pid_t second = start({});
    ASSERT_GT(second, 0);
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));
    const WindowPlace back = placeOf(window);
    EXPECT_EQ(back.x, 321);
    EXPECT_EQ(back.y, 234);
    EXPECT_EQ(back.width, 1024);
    stop(second);
}

TEST_F(ProgramWindowTest, ASecondLaunchHandsItsAbsolutePhotoPathToTheRunningInstanceAndEnds)
{
    MessageInbox inbox;
    platform::SingleInstance running(instanceFolder());
    ASSERT_EQ(running.start("", inbox.handler()), platform::SingleInstance::Role::first);
    std::filesystem::create_directories(folder / "elsewhere");

    const pid_t launch = start({ "photo.jpg" }, folder / "elsewhere");
    ASSERT_GT(launch, 0);
    const std::optional<int> status = waitForEnd(launch, startLimit);
    ASSERT_TRUE(status.has_value()) << "the second launch did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(inbox.taken(), std::vector<std::string> { (folder / "elsewhere" / "photo.jpg").string() });
}

TEST_F(ProgramWindowTest, BatchAndPlugInStartsNeverAskTheRunningInstance)
{
    MessageInbox inbox;
    platform::SingleInstance running(instanceFolder());
    ASSERT_EQ(running.start("", inbox.handler()), platform::SingleInstance::Role::first);

    const pid_t batch = start({ "-r", (folder / "missing.jpg").string() + "," + (folder / "out.png").string() });
    ASSERT_GT(batch, 0);
    EXPECT_TRUE(waitForEnd(batch, startLimit).has_value());

    // A plug-in start goes on by itself: it ends, or it shows its window.
    const pid_t plugIn = start({ "photoshop " });
    ASSERT_GT(plugIn, 0);
    bool ended = false;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return (ended = waitForEnd(plugIn, std::chrono::milliseconds(0)).has_value()) ||
                   !windowNamed("Zarnello Pro").empty();
        }));
    if (!ended)
        stop(plugIn);
    EXPECT_TRUE(inbox.taken().empty());
}

TEST_F(ProgramWindowTest, TheCrashNoticeShowsAnAlertTitledException)
{
    const pid_t notice = start({ "--crash-notice" });
    ASSERT_GT(notice, 0);
    EXPECT_TRUE(waitUntil([&] { return !windowNamed("Exception").empty(); }));
    EXPECT_FALSE(std::filesystem::exists(instanceFolder() / "instance.lock"));
    stop(notice);
}

TEST_F(ProgramWindowTest, TheMainScreenShowsTopBarToolRowAndGround)
{
    const pid_t program = start({});
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));

    constexpr uint32_t menuBar = 0x282828, topBar = 0x414141, toolRow = 0x4d4d4d, ground = 0x787878;
    WindowDump dump;
    int top = -1;
    // The first row under the menu bar that is not the menu bar's grey, once the screen is drawn.
    const bool drawn = waitUntil(
        [&]
        {
            dump = dumpOf(window);
            if (dump.height < 200)
                return false;
            top = 0;
            while (top < dump.height && dump.at(20, top) == menuBar)
                ++top;
            return top > 0 && top + 120 < dump.height && dump.at(20, top) == topBar;
        });
    ASSERT_TRUE(drawn) << "first row under the menu bar: " << top;
    EXPECT_EQ(dump.at(20, top + 48), toolRow);
    EXPECT_EQ(dump.at(20, top + 110), ground);
    stop(program);
}
