#include "ChildProgram.h"
#include "MessageInbox.h"
#include "SingleInstance.h"
#include "TestFiles.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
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

TEST_F(ProgramWindowTest, TheMainScreenShowsTopBarToolRowGroundAndThePlaceholder)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const pid_t program = start({});
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));

    const juce::Colour menuBar(uint8_t(40), uint8_t(40), uint8_t(40)), topBar(uint8_t(65), uint8_t(65), uint8_t(65)),
        toolRow(uint8_t(77), uint8_t(77), uint8_t(77)), ground(uint8_t(120), uint8_t(120), uint8_t(120));
    std::optional<Capture> capture;
    int top = -1;
    // The first row under the menu bar that is not the menu bar's grey, once the screen is drawn.
    const bool drawn = waitUntil(
        [&]
        {
            capture = captureWindow(window, folder / "window.xwd");
            if (!capture || capture->height < 200)
                return false;
            top = 0;
            while (top < capture->height && capture->at(20, top) == menuBar)
                ++top;
            return top > 0 && top + 120 < capture->height && capture->at(20, top) == topBar;
        });
    ASSERT_TRUE(drawn) << "first row under the menu bar: " << top;
    EXPECT_EQ(capture->at(20, top + 48), toolRow);
    EXPECT_EQ(capture->at(20, top + 110), ground);
    // The canvas lies under the tool row and spans the window while both panels are hidden.
    const int canvasTop = top + 33 + 30;
    EXPECT_NE(capture->at(capture->width / 2, (canvasTop + capture->height) / 2), ground) << "the placeholder";
    stop(program);
}

TEST_F(ProgramWindowTest, F1ShowsTheAboutBoxAndAClickOutsideRemovesIt)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const pid_t program = start({});
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));

    // The about box's body is a block of grey 53, at least 200 x 60, over the
    // canvas: left of the Adjust column, whose grey 52 is as dark.
    const juce::Colour body(uint8_t(53), uint8_t(53), uint8_t(53));
    const auto aboutBoxShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width <= 300)
            return false;
        Capture leftOfColumn;
        leftOfColumn.width = capture->width - 300;
        leftOfColumn.height = capture->height;
        for (int y = 0; y < capture->height; ++y)
            for (int x = 0; x < leftOfColumn.width; ++x)
                leftOfColumn.pixels.push_back(capture->at(x, y));
        return hasSolidBlock(leftOfColumn, body, 200, 60);
    };
    ASSERT_FALSE(aboutBoxShown());
    outputOf("xdotool windowfocus --sync " + window + " key F1");
    ASSERT_TRUE(waitUntil(aboutBoxShown, std::chrono::seconds(10)));

    const WindowPlace place = placeOf(window);
    outputOf("xdotool mousemove " + std::to_string(place.x + place.width - 20) + " " +
             std::to_string(place.y + place.height - 20) + " click 1");
    EXPECT_TRUE(waitUntil([&] { return !aboutBoxShown(); }, std::chrono::seconds(10)));
}

TEST_F(ProgramWindowTest, APhotoOnTheCommandLineOpensRenderedOnTheCanvas)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    juce::Image green(juce::Image::RGB, 600, 400, false);
    green.clear(green.getBounds(), juce::Colour(0, 255, 0));
    {
        juce::FileOutputStream out(juce::File(juce::String((folder / "green.png").string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(green, out));
    }

    const pid_t program = start({ "green.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("green.png")).empty(); }));

    // Within 10 s most of a 40 x 40 box at the canvas's centre is green.
    const auto greenEnough = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width < 100 || capture->height < 100)
            return false;
        int greenPixels = 0;
        for (int y = capture->height / 2 - 20; y < capture->height / 2 + 20; ++y)
            for (int x = capture->width / 2 - 20; x < capture->width / 2 + 20; ++x)
            {
                const juce::Colour pixel = capture->at(x, y);
                if (pixel.getGreen() > pixel.getRed() + 50 && pixel.getGreen() > pixel.getBlue() + 50)
                    ++greenPixels;
            }
        return greenPixels > 800;
    };
    EXPECT_TRUE(waitUntil(greenEnough, std::chrono::seconds(10)));
    stop(program);
}

TEST_F(ProgramWindowTest, APhotosJigsawShowsTheAutoGenerateButtonInTheAdjustColumn)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    juce::Image photo(juce::Image::RGB, 600, 400, false);
    photo.clear(photo.getBounds(), juce::Colour(200, 120, 40));
    {
        juce::FileOutputStream out(juce::File(juce::String((folder / "photo.png").string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
    }

    const pid_t program = start({ "photo.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("photo.png")).empty(); }));

    // The button's fill: a run of 150 or more pixels of (78, 197, 214) in the column at the right.
    const juce::Colour fill(78, 197, 214);
    const auto buttonShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width <= 300)
            return false;
        for (int y = 0; y < capture->height; ++y)
        {
            int run = 0;
            for (int x = capture->width - 300; x < capture->width; ++x)
            {
                run = capture->at(x, y) == fill ? run + 1 : 0;
                if (run >= 150)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(buttonShown, std::chrono::seconds(10)));
    stop(program);
}
