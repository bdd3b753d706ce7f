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
