#include "AppSettings.h"
#include "ChildProgram.h"
#include "MessageInbox.h"
#include "OnlineTestData.h"
#include "SingleInstance.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "WindowCapture.h"
#include "XDriver.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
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

        // A 600 x 400 green photo in the test's folder.
        void writeGreenPhoto()
        {
            juce::Image green(juce::Image::RGB, 600, 400, false);
            green.clear(green.getBounds(), juce::Colour(0, 255, 0));
            juce::FileOutputStream out(juce::File(juce::String((folder / "green.png").string())));
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(green, out));
        }

        // Whether most of a 40 x 40 box at the middle of the window's capture is green.
        bool greenInTheMiddle(const std::string& window)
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
        }

        // The first row under the menu bar, once the top bar is drawn there; -1 before.
        static int topBarRow(const Capture& capture)
        {
            const juce::Colour menuBar(uint8_t(40), uint8_t(40), uint8_t(40)),
                topBar(uint8_t(65), uint8_t(65), uint8_t(65));
            int top = 0;
            while (top < capture.height && capture.at(20, top) == menuBar)
                ++top;
            return top > 0 && top + 120 < capture.height && capture.at(20, top) == topBar ? top : -1;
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
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());

    const pid_t program = start({ "green.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("green.png")).empty(); }));

    // Within 10 s most of a 40 x 40 box at the canvas's centre is green.
    EXPECT_TRUE(waitUntil([&] { return greenInTheMiddle(window); }, std::chrono::seconds(10)));
    stop(program);
}

TEST_F(ProgramWindowTest, EachTabPressTogglesTheAdjustColumnOnce)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const pid_t program = start({ "green.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("green.png")).empty(); }));

    // Whether any pixel of the column's grey 52 lies in the rightmost 256
    // columns between the top bar and the middle (above the style browser);
    // empty before the screen is drawn.
    const juce::Colour column(uint8_t(52), uint8_t(52), uint8_t(52));
    const auto columnShown = [&]() -> std::optional<bool>
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width <= 256)
            return std::nullopt;
        const int top = topBarRow(*capture);
        if (top < 0)
            return std::nullopt;
        for (int y = top + 33; y < capture->height / 2; ++y)
            for (int x = capture->width - 256; x < capture->width; ++x)
                if (capture->at(x, y) == column)
                    return true;
        return false;
    };
    std::optional<bool> before;
    ASSERT_TRUE(waitUntil([&] { return (before = columnShown()).has_value(); }));
    // Tab acts once the photo has been rendered: then no busy box hides the
    // middle of the canvas, which is mostly the photo's green.
    ASSERT_TRUE(waitUntil([&] { return greenInTheMiddle(window); }));
    before = columnShown();
    ASSERT_TRUE(before.has_value());

    outputOf("xdotool windowfocus --sync " + window + " key Tab");
    EXPECT_TRUE(waitUntil([&] { return columnShown() == std::optional<bool>(!*before); }, std::chrono::seconds(10)));
    outputOf("xdotool windowfocus --sync " + window + " key Tab");
    EXPECT_TRUE(waitUntil([&] { return columnShown() == before; }, std::chrono::seconds(10)));
    stop(program);
}

TEST_F(ProgramWindowTest, TheNewsButtonShowsItsBadgeForTheServersItems)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    TestHttpServer server;
    server.setBody("/news_inapp/desktop.newslist", server.url("/items/1.plist") + "\n");
    server.setBody("/items/1.plist", propertyList({ { "newsID", "1" },
                                                    { "imageURL", juce::String(server.url("/p/1.png")) },
                                                    { "navigateToURL", "https://www.zarnello.example/" } }));
    server.setBody("/p/1.png", pngOf(juce::Colours::teal, 375, 127));
    {
        std::filesystem::create_directories(settingsFile().parent_path());
        AppSettings settings(settingsFile());
        settings.set(AppSettings::onlineServer, juce::String(server.base()));
        ASSERT_TRUE(settings.saveIfNeeded());
    }

    const pid_t program = start({});
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));
    // The badge's red disc on the news button, "parent.width - 234, 1, left + 50, top + 30" in the top bar.
    const auto badgeShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width < 300)
            return false;
        const int top = topBarRow(*capture);
        if (top < 0)
            return false;
        int red = 0;
        for (int y = top; y < top + 31; ++y)
            for (int x = capture->width - 234; x < capture->width - 184; ++x)
            {
                const juce::Colour pixel = capture->at(x, y);
                red += std::abs(pixel.getRed() - 230) < 20 && pixel.getGreen() < 60 && pixel.getBlue() < 60 ? 1 : 0;
            }
        return red >= 20;
    };
    EXPECT_TRUE(waitUntil(badgeShown, std::chrono::seconds(30)));
    EXPECT_EQ(server.countOf("/news_inapp/desktop.newslist"), 1);
    stop(program);
}

namespace
{
    // The box and centre of the pure red pixels of a capture; none when there are none.
    struct RedMark
    {
        int left = 0, right = 0, count = 0;
        double centreX = 0.0, centreY = 0.0;
        int width() const { return right - left + 1; }
    };

    std::optional<RedMark> findRedMark(const Capture& capture)
    {
        RedMark mark;
        mark.left = capture.width;
        for (int y = 0; y < capture.height; ++y)
            for (int x = 0; x < capture.width; ++x)
            {
                const juce::Colour pixel = capture.at(x, y);
                if (pixel.getRed() < 200 || pixel.getGreen() > 60 || pixel.getBlue() > 60)
                    continue;
                mark.left = std::min(mark.left, x);
                mark.right = std::max(mark.right, x);
                mark.centreX += x;
                mark.centreY += y;
                ++mark.count;
            }
        if (mark.count < 100)
            return std::nullopt;
        mark.centreX /= mark.count;
        mark.centreY /= mark.count;
        return mark;
    }
} // namespace

TEST_F(ProgramWindowTest, TheHandToolDragsThePhotoAndADoubleClickZoomsInAndBackToFit)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    // A photo larger than the preview (1400 px), so the fitted view is well below 0.85:
    // grey with a red square a little left of the centre.
    juce::Image photo(juce::Image::RGB, 2800, 1800, false);
    photo.clear(photo.getBounds(), juce::Colour(128, 128, 128));
    photo.clear({ 1100, 800, 240, 240 }, juce::Colour(255, 0, 0));
    {
        juce::FileOutputStream out(juce::File(juce::String((folder / "mark.png").string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
    }
    const pid_t program = start({ "mark.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("mark.png")).empty(); }));

    std::optional<RedMark> mark;
    const auto markWhere = [&](const std::function<bool(const RedMark&)>& wanted)
    {
        return waitUntil(
            [&]
            {
                const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
                mark = capture ? findRedMark(*capture) : std::nullopt;
                return mark && wanted(*mark);
            },
            std::chrono::seconds(30));
    };
    // The same mark in two captures in a row: rendering, layout and zoom animations are over.
    const auto settledMark = [&]
    {
        std::optional<RedMark> previous;
        const bool settled = markWhere(
            [&](const RedMark& now)
            {
                const bool same = previous && previous->count == now.count && previous->centreX == now.centreX;
                previous = now;
                return same;
            });
        return settled ? mark : std::nullopt;
    };

    // A photo opened from the command line is fitted once more shortly after it
    // opens, which may undo a drag made before; a drag after that stays.
    bool dragged = false;
    for (int attempt = 0; attempt < 3 && !dragged; ++attempt)
    {
        const std::optional<RedMark> before = settledMark();
        ASSERT_TRUE(before);
        const int x = static_cast<int>(before->centreX), y = static_cast<int>(before->centreY);
        driver.drag(std::stoul(window), { x, y }, { x + 100, y });
        dragged = settledMark() && std::abs(mark->centreX - before->centreX - 100.0) < 2.0 &&
                  std::abs(mark->centreY - before->centreY) < 2.0;
    }
    EXPECT_TRUE(dragged);

    // Twice the tool's fit (85 % of the view) against the canvas's fit (95 %).
    const int x = static_cast<int>(mark->centreX), y = static_cast<int>(mark->centreY);
    const int fittedWidth = mark->width();
    driver.click(std::stoul(window), x, y);
    driver.click(std::stoul(window), x, y);
    ASSERT_TRUE(markWhere([&](const RedMark& now) { return now.width() > fittedWidth * 3 / 2; }));
    const std::optional<RedMark> closeUp = settledMark();
    ASSERT_TRUE(closeUp);

    // 30 px away from the last clicks, so the next two start a count of their own.
    driver.click(std::stoul(window), x + 30, y);
    driver.click(std::stoul(window), x + 30, y);
    ASSERT_TRUE(markWhere([&](const RedMark& now) { return now.width() < closeUp->width() * 2 / 3; }));
    const std::optional<RedMark> fitted = settledMark();
    ASSERT_TRUE(fitted);
    EXPECT_NEAR(static_cast<double>(closeUp->width()) / fitted->width(), 2.0 * 0.85 / 0.95, 0.06)
        << closeUp->width() << " against " << fitted->width();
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

TEST_F(ProgramWindowTest, ThePieceToolMovesAPieceUndoPutsItBackAndTheImageToolMovesThePhotoInside)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    // Grey with a red square in the middle, which the cut spreads over several pieces.
    juce::Image photo(juce::Image::RGB, 1200, 800, false);
    photo.clear(photo.getBounds(), juce::Colour(128, 128, 128));
    photo.clear({ 480, 280, 240, 240 }, juce::Colour(255, 0, 0));
    {
        juce::FileOutputStream out(juce::File(juce::String((folder / "pieces.png").string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
    }
    const pid_t program = start({ "pieces.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("pieces.png")).empty(); }));
    const unsigned long id = std::stoul(window);

    // The same capture twice in a row: rendering, layout and animations are over.
    const auto settled = [&]
    {
        std::optional<Capture> previous, now;
        waitUntil(
            [&]
            {
                previous = std::move(now);
                now = captureWindow(window, folder / "window.xwd");
                return now && previous && now->pixels == previous->pixels && findRedMark(*now);
            },
            std::chrono::seconds(30));
        return now;
    };
    const auto differingPixels = [](const Capture& a, const Capture& b)
    {
        if (a.width != b.width || a.height != b.height)
            return a.pixels.size();
        size_t count = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            count += a.pixels[i] != b.pixels[i] ? 1 : 0;
        return count;
    };

    // The photo is fitted once more shortly after it opens: select a piece until
    // the view around it stays put.
    std::optional<Capture> start;
    RedMark mark;
    bool steady = false;
    for (int attempt = 0; attempt < 3 && !steady; ++attempt)
    {
        start = settled();
        ASSERT_TRUE(start);
        mark = *findRedMark(*start);
        driver.type("t");
        driver.click(id, static_cast<int>(mark.centreX), static_cast<int>(mark.centreY));
        const std::optional<Capture> selected = settled();
        ASSERT_TRUE(selected);
        const RedMark now = *findRedMark(*selected);
        steady = std::abs(now.centreX - mark.centreX) < 1.0 && std::abs(now.centreY - mark.centreY) < 1.0;
    }
    ASSERT_TRUE(steady);
    const int x = static_cast<int>(mark.centreX), y = static_cast<int>(mark.centreY);
    driver.drag(id, { x, y }, { x + 40, y });
    const std::optional<Capture> moved = settled();
    ASSERT_TRUE(moved);
    const RedMark movedMark = *findRedMark(*moved);
    EXPECT_GT(movedMark.centreX, mark.centreX + 2.0) << "the piece carries its part of the square along";
    EXPECT_NEAR(movedMark.centreY, mark.centreY, 2.0);

    driver.type("z", true);
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = settled();
            const std::optional<RedMark> red = now ? findRedMark(*now) : std::nullopt;
            return red && std::abs(red->centreX - mark.centreX) < 0.5 &&
                   std::abs(red->count - mark.count) <= mark.count / 100 &&
                   differingPixels(*now, *start) < start->pixels.size() / 100;
        },
        std::chrono::seconds(30)))
        << "one undo shows the picture from before the move";

    driver.type("t");
    driver.click(id, x, y);
    ASSERT_TRUE(settled());
    driver.type("p");
    const std::optional<Capture> beforeImageMove = settled();
    ASSERT_TRUE(beforeImageMove);
    const RedMark before = *findRedMark(*beforeImageMove);
    driver.drag(id, { x, y }, { x + 40, y });
    const std::optional<Capture> shifted = settled();
    ASSERT_TRUE(shifted);
    const RedMark after = *findRedMark(*shifted);
    EXPECT_GT(after.centreX, before.centreX + 1.0) << "the photo inside the piece moved right";
    stop(program);
}
