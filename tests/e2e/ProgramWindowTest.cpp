#include "AppSettings.h"
#include "BackgroundLayer.h"
#include "ChildProgram.h"
#include "CrashHandler.h"
#include "EffectCategories.h"
#include "FrameworkAssertions.h"
#include "MessageInbox.h"
#include "OnlineTestData.h"
#include "PhotoDocument.h"
#include "PresetFiles.h"
#include "ProductDefinition.h"
#include "ProgramWindowRig.h"
#include "PuzzlePieces.h"
#include "ResourcePack.h"
#include "SingleInstance.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "WindowCapture.h"
#include "XDriver.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace testing_support;

namespace
{
    // The picture of a preset file: "VER3", the picture's offset and length, then
    // a JPEG that ends the file; none when the file is not laid out so.
    std::optional<juce::Image> presetPictureOf(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() <= 12 || bytes.substr(0, 4) != "VER3")
            return std::nullopt;
        const auto int32At = [&](size_t at)
        {
            return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                        static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                        static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
        };
        const int32_t offset = int32At(4), length = int32At(8);
        if (offset <= 12 || length <= 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) != bytes.size())
            return std::nullopt;
        juce::Image picture = juce::JPEGImageFormat::loadFrom(bytes.data() + offset, static_cast<size_t>(length));
        return picture.isValid() ? std::optional<juce::Image>(picture) : std::nullopt;
    }

    // The jigsaw a preset file makes on a photo, as the program loads it.
    class LoadedPreset
    {
    public:
        LoadedPreset(const juce::File& photo, const juce::File& preset)
        {
            registerLayerTypes(effects);
            if (document.openImage(photo))
                result = PresetFiles::load(preset, document.getLayers(), &document);
            for (Layer* layer : document.getLayers().getLayers())
            {
                if (auto* found = dynamic_cast<PuzzlePieces*>(layer))
                    jigsaw = found;
                if (auto* found = dynamic_cast<BackgroundLayer*>(layer))
                    background = found;
            }
        }

        PresetFiles::LoadResult result = PresetFiles::LoadResult::nothing;
        const PuzzlePieces* jigsaw = nullptr;
        BackgroundLayer* background = nullptr;

    private:
        EffectCategories effects;
        PhotoDocument document { effects };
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

    // The window is placed by the program once more after it appears; it keeps its own place in
    // the settings once it has been placed. A move made before would be undone, so the move waits
    // for that. Under a heavily loaded machine the program was seen, about once in twenty starts,
    // to miss the move that came right after it appeared, while the X server had the window at
    // its new place. A move to where the window already is sends no event, so a repeated move
    // goes elsewhere first.
    ASSERT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("windowSavedState") != std::string::npos; }))
        << textOf(settingsFile());
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt)
    {
        if (attempt > 0)
            outputOf("xdotool windowmove --sync " + window + " 300 200");
        outputOf("xdotool windowmove " + window + " 321 234");
        moved = waitUntil([&] { return textOf(settingsFile()).find("\"321 234 1024 ") != std::string::npos; },
                          std::chrono::seconds(10));
    }
    ASSERT_TRUE(moved) << textOf(settingsFile());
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

namespace
{
    // The System V shared memory segments a process created that are still there: how many, how
    // many of them are attached somewhere, and their modes' permission bits together.
    struct SegmentsLeft
    {
        int all = 0;
        int attached = 0;
        unsigned modes = 0;
        std::vector<int> ids;

        // Whether any of them is open to a user other than their own (wider than 0600).
        bool openToOthers() const { return (modes & ~0600u) != 0; }
    };

    SegmentsLeft sharedMemoryCreatedBy(pid_t pid)
    {
        std::ifstream table("/proc/sysvipc/shm");
        std::string line;
        std::getline(table, line);
        SegmentsLeft left;
        while (std::getline(table, line))
        {
            std::istringstream fields(line);
            long key = 0, id = 0, size = 0, creator = 0, lastAttacher = 0, attaches = 0;
            std::string perms;
            if (fields >> key >> id >> perms >> size >> creator >> lastAttacher >> attaches && creator == pid)
            {
                ++left.all;
                left.attached += attaches > 0 ? 1 : 0;
                left.modes |= std::stoul(perms, nullptr, 8) & 0777;
                left.ids.push_back(static_cast<int>(id));
            }
        }
        return left;
    }

    // What is left of an ended program's segments once the display has let go of its attaches (when
    // it has seen the program's connection close) and the program's helper process has marked what
    // the program left. What is left is then removed: a failing test leaves nothing behind until the
    // machine restarts.
    SegmentsLeft sharedMemoryLeftBy(pid_t ended)
    {
        SegmentsLeft left;
        waitUntil([&] { return (left = sharedMemoryCreatedBy(ended)).attached == 0; }, std::chrono::seconds(30));
        waitUntil([&] { return (left = sharedMemoryCreatedBy(ended)).all == 0; }, std::chrono::seconds(10));
        for (const int id : left.ids)
            ::shmctl(id, IPC_RMID, nullptr);
        return left;
    }

    // The middle of the rightmost button along the bottom of a question window: the buttons are
    // pale blue pills, laid out left to right in the order they were added.
    std::optional<std::pair<int, int>> rightmostButton(const Capture& question)
    {
        const auto bluish = [&](int x, int y)
        {
            const juce::Colour pixel = question.at(x, y);
            return pixel.getBlue() > pixel.getRed() + 30;
        };
        int bestRow = -1, bestCount = 0;
        for (int y = question.height / 2; y < question.height; ++y)
        {
            int count = 0;
            for (int x = 0; x < question.width; ++x)
                count += bluish(x, y) ? 1 : 0;
            if (count > bestCount)
                bestCount = count, bestRow = y;
        }
        if (bestRow < 0)
            return std::nullopt;
        int right = question.width - 1;
        while (right > 0 && !bluish(right, bestRow))
            --right;
        // The button's left end: where a gap wider than its text's letters begins.
        int left = right, gap = 0;
        for (int x = right; x >= 0 && gap < 8; --x)
        {
            gap = bluish(x, bestRow) ? 0 : gap + 1;
            if (gap == 0)
                left = x;
        }
        return std::make_pair((left + right) / 2, bestRow);
    }
} // namespace

// A TERM (the session ending, `kill`) ends the program as a quit does: it ends with 0, and the
// shared memory the display's pictures of its window use is given back to the system; a process
// ended on the spot leaves it taken until the machine restarts.
TEST_F(ProgramWindowTest, ATermEndsTheProgramAsAQuitDoesAndGivesBackTheWindowsSharedMemory)
{
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "the photo's name never became the title";
    ASSERT_TRUE(waitUntil([&] { return sharedMemoryCreatedBy(program.pid).all > 0; }))
        << "the window's pictures reach the display through shared memory";

    kill(program.pid, SIGTERM);
    const std::optional<int> status = waitForEnd(program.pid, startLimit);
    ASSERT_TRUE(status) << "still running after TERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_EQ(sharedMemoryCreatedBy(program.pid).all, 0) << "the window's shared memory is left taken";
}

// A HUP (the terminal closed) or an INT (Ctrl+C) while a save writes the photo over itself ends the
// program as a TERM does: the save is finished, the program ends with 0 and none of its shared
// memory is left. A KILL, which nothing catches, leaves the photo as it was and no shared memory
// either: the program marks each segment for removal as soon as it has attached it.
TEST_F(ProgramWindowTest, AHupOrIntDuringASaveEndsTheProgramAsTermDoesAndNoEndLeavesSharedMemory)
{
    std::filesystem::create_directories(folder / "photos");
    const std::filesystem::path photo = folder / "photos" / "big.png";
    // Large enough that writing its jigsaw takes a good while.
    ASSERT_NO_FATAL_FAILURE(writePhoto("photos/big.png", 3000, 2000, juce::Colour(40, 160, 90)));
    const std::string original = textOf(photo);

    for (const int signal : { SIGHUP, SIGINT, SIGKILL })
    {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(photo);
        std::ofstream(photo, std::ios::binary) << original;

        const pid_t pid = start({ photo.string() });
        ASSERT_GT(pid, 0);
        const std::string window = shownWithin("big.png");
        ASSERT_FALSE(window.empty()) << "the photo's name never became the title";
        ASSERT_TRUE(waitUntilQuiet("big.png"));

        // Save, on the photo's own name, and Replace.
        const std::string saving = dialogAfter(window, "ctrl+s", "Save Image Location");
        ASSERT_FALSE(saving.empty()) << "Ctrl+S shows the save dialog once the full-size render is done";
        std::string question;
        ASSERT_TRUE(actUntil([&] { outputOf("xdotool windowfocus --sync " + saving + " key Return"); },
                             [&] { return !(question = windowNamed("File already exists")).empty(); }))
            << "Return on the photo's own name asks before replacing it";
        std::optional<std::pair<int, int>> replace;
        const std::optional<Capture> asked = captureAtRest(
            [&] { return captureWindow(question, folder / "question.xwd"); },
            [&](const Capture& capture) { return (replace = rightmostButton(capture)).has_value(); });
        ASSERT_TRUE(asked) << "the question never showed its buttons";
        ASSERT_GT(sharedMemoryCreatedBy(pid).all, 0) << "the window's pictures are in shared memory";

        // The signal goes the moment the save is seen under way: the save's job as the program
        // reports it, or the write itself. Looked for from before the click on, without a pause:
        // on a fast machine the whole write fits between two looks of the test's own steps.
        std::atomic<bool> writing { false }, clicked { false };
        std::thread watcher(
            [&]
            {
                const auto deadline = std::chrono::steady_clock::now() + startLimit;
                while (!clicked.load() || (std::chrono::steady_clock::now() < deadline &&
                                           !waitForEnd(pid, std::chrono::milliseconds(0))))
                    if (programState().rendering || isWritingInto(pid, folder / "photos"))
                    {
                        kill(pid, signal);
                        writing = true;
                        return;
                    }
            });
        // A click the question window takes before it is ready for the pointer is lost: click
        // again until the question goes.
        const bool replaced = actUntil([&] { clickAt(question, *replace); },
                                       [&] { return windowNamed("File already exists").empty(); });
        clicked = true;
        watcher.join();
        ASSERT_TRUE(replaced) << "Replace never closed the question";
        ASSERT_TRUE(writing) << "the save never began";

        const std::optional<int> status = waitForEnd(pid, startLimit);
        ASSERT_TRUE(status) << "still running after the signal";
        if (signal == SIGKILL)
        {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "status " << *status;
            EXPECT_EQ(textOf(photo), original) << "a killed save changed the photo";
        }
        else
        {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
            const juce::Image saved = juce::ImageFileFormat::loadFrom(juce::File(juce::String(photo.string())));
            EXPECT_TRUE(saved.getWidth() == 3000 && saved.getHeight() == 2000 && textOf(photo) != original)
                << "the save under way was not finished";
        }
        // The display lets go of its attaches once it has seen the program's connection close.
        EXPECT_TRUE(waitUntil([&] { return sharedMemoryCreatedBy(pid).all == 0; }, std::chrono::seconds(30)))
            << sharedMemoryCreatedBy(pid).all << " segments of the ended program are left";
    }
}

// A KILL, which nothing catches, at a random moment while the window is resized over and over leaves
// none of the program's shared memory behind, and none of its segments is ever open to other users.
// The window grows at each step, so that a new picture of it, in a new segment, comes every few
// steps. Each start takes the size the one before left in the settings: the window is brought back
// to its smallest size first.
TEST_F(ProgramWindowTest, AKillWhileTheWindowIsResizedLeavesNoSharedMemoryAndNoneIsOpenToOthers)
{
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    std::mt19937 random(std::random_device {}());
    std::set<int> seen;
    for (int run = 0; run < 20; ++run)
    {
        const std::chrono::milliseconds killAfter(std::uniform_int_distribution<int>(50, 800)(random));
        SCOPED_TRACE("run " + std::to_string(run) + ", KILL " + std::to_string(killAfter.count()) +
                     " ms into the resizes");
        const pid_t pid = start({ "green.png" }, folder.path());
        ASSERT_GT(pid, 0);
        const std::string window = shownWithin("green.png");
        ASSERT_FALSE(window.empty()) << "the photo's name never became the title";
        outputOf("xdotool windowsize --sync " + window + " 1024 700");

        std::atomic<bool> resizing { true };
        std::thread resizer(
            [&]
            {
                for (int step = 1; resizing; ++step)
                    outputOf("xdotool windowsize " + window + " " + std::to_string(1024 + 8 * step) + " " +
                             std::to_string(700 + 6 * step) + " 2>/dev/null");
            });
        unsigned modes = 0;
        const auto killAt = std::chrono::steady_clock::now() + killAfter;
        while (std::chrono::steady_clock::now() < killAt)
        {
            const SegmentsLeft now = sharedMemoryCreatedBy(pid);
            modes |= now.modes;
            seen.insert(now.ids.begin(), now.ids.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGKILL);
        resizing = false;
        resizer.join();
        const std::optional<int> status = waitForEnd(pid, startLimit);
        ASSERT_TRUE(status) << "still running after KILL";
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
            << "the program ended by itself while the window grew, status " << *status;

        EXPECT_EQ(modes & ~0600u, 0u) << "a segment of mode " << std::oct << modes << " was open to others";
        const SegmentsLeft left = sharedMemoryLeftBy(pid);
        EXPECT_EQ(left.all, 0) << left.all << " segments of the killed program are left";
    }
    EXPECT_GT(seen.size(), 20u) << "the growing window's pictures reach the display through shared memory";
}

// A TERM or a HUP while the crash notice shows ends it on the spot and leaves none of its shared
// memory behind; none of it is open to other users meanwhile.
TEST_F(ProgramWindowTest, ATermOrHupWhileTheCrashNoticeShowsLeavesNoSharedMemory)
{
    for (const int signal : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE(strsignal(signal));
        const pid_t notice = start({ platform::crashNoticeArgument });
        ASSERT_GT(notice, 0);
        ASSERT_FALSE(shownWithin("Exception").empty()) << "no crash notice";
        SegmentsLeft shown;
        ASSERT_TRUE(waitUntil([&] { return (shown = sharedMemoryCreatedBy(notice)).all > 0; }))
            << "the notice's picture reaches the display through shared memory";
        EXPECT_FALSE(shown.openToOthers()) << "a segment of mode " << std::oct << shown.modes;

        kill(notice, signal);
        const std::optional<int> status = waitForEnd(notice, startLimit);
        ASSERT_TRUE(status) << "still running after the signal";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << "status " << *status;
        const SegmentsLeft left = sharedMemoryLeftBy(notice);
        EXPECT_EQ(left.all, 0) << left.all << " segments of the notice are left";
    }
}

TEST_F(ProgramWindowTest, ASecondLaunchHandsItsAbsolutePhotoPathToTheRunningInstanceAndEnds)
{
    MessageInbox inbox;
    platform::SingleInstance running(instanceFolder());
    ASSERT_EQ(running.start("", inbox.handler()), platform::SingleInstance::Role::first);
    std::filesystem::create_directories(folder / "elsewhere");
    std::ofstream(folder / "elsewhere" / "photo.jpg") << "a photo";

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

    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
    const std::string& window = program.window;

    // Once the program is at rest, a 40 x 40 box at the canvas's centre is green.
    EXPECT_TRUE(waitUntil([&] { return greenInTheMiddle(window); }));
    stop(program.pid);
}

TEST_F(ProgramWindowTest, EachTabPressTogglesTheAdjustColumnOnce)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
    const std::string& window = program.window;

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

    // The keys go to the window once the user has clicked into it: a click on the canvas
    // beside the photo, where the hand tool does nothing. A press is made again when the
    // column has not moved within 5 s.
    focusByClickBesideThePhoto(window);
    const auto pressTabUntil = [&](std::optional<bool> shown)
    {
        return pressUntil(
            window, "Tab", [&] { return columnShown() == shown; }, std::chrono::seconds(5));
    };
    EXPECT_TRUE(pressTabUntil(!*before)) << "Tab hides or shows the column";
    EXPECT_TRUE(pressTabUntil(before)) << "Tab brings it back as it was";
    stop(program.pid);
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
    const auto badgeShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && showsNewsBadge(*capture);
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

    // The box and centre of the pixels of `area` that `wanted` picks; none when
    // there are fewer than `fewest`.
    std::optional<RedMark> findMark(const Capture& capture, juce::Rectangle<int> area,
                                    const std::function<bool(juce::Colour)>& wanted, int fewest)
    {
        RedMark mark;
        mark.left = capture.width;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (!wanted(capture.at(x, y)))
                    continue;
                mark.left = std::min(mark.left, x);
                mark.right = std::max(mark.right, x);
                mark.centreX += x;
                mark.centreY += y;
                ++mark.count;
            }
        if (mark.count < fewest)
            return std::nullopt;
        mark.centreX /= mark.count;
        mark.centreY /= mark.count;
        return mark;
    }

    // The canvas of a window capture: below the tool row and left of the Adjust
    // column; the style browser's pictures along the bottom, whose photo may
    // hold pure reds and yellows, are left out.
    juce::Rectangle<int> canvasOf(const Capture& capture)
    {
        const int top = 24 + 33 + 31;
        return { 0, top, capture.width - 256, capture.height - 150 - top };
    }

    std::optional<RedMark> findRedMark(const Capture& capture)
    {
        return findMark(
            capture, canvasOf(capture),
            [](juce::Colour pixel) { return pixel.getRed() >= 200 && pixel.getGreen() <= 60 && pixel.getBlue() <= 60; },
            100);
    }

    // The yellow of the selected bulb on the canvas: its box and centre.
    std::optional<RedMark> findBulb(const Capture& capture)
    {
        return findMark(
            capture, canvasOf(capture),
            [](juce::Colour pixel)
            { return pixel.getRed() >= 200 && pixel.getGreen() >= 160 && pixel.getBlue() <= 130; },
            50);
    }

    // The share of reddish pixels in the 9 x 9 block around a point (pieces
    // have a grain, cut lines and shaded edges, so single pixels may be dark).
    double redShare(const Capture& capture, juce::Point<int> point)
    {
        int red = 0;
        for (int y = point.y - 4; y <= point.y + 4; ++y)
            for (int x = point.x - 4; x <= point.x + 4; ++x)
            {
                const juce::Colour pixel = capture.at(x, y);
                red += pixel.getRed() - std::max(pixel.getGreen(), pixel.getBlue()) > 60 ? 1 : 0;
            }
        return red / 81.0;
    }

    // The view box of the pieces test's photo (1200 x 800 with a red square of
    // 240 at its centre), from the square as shown.
    juce::Rectangle<int> photoAround(const RedMark& square)
    {
        const double scale = square.width() / 240.0;
        return juce::Rectangle<double>(1200.0 * scale, 800.0 * scale)
            .withCentre({ (square.left + square.right) / 2.0, square.centreY })
            .getSmallestIntegerContainer();
    }

    // The box around the handle dots inside `area` (white discs 10 px across
    // in a grey ring; the canvas draws them only for selected pieces); none
    // when there are none. A dot's middle is a pixel whose 5 x 5 block is pure
    // white with darker pixels 5 to 7 px away in each of the four directions.
    std::optional<juce::Rectangle<int>> handlesIn(const Capture& capture, juce::Rectangle<int> area)
    {
        area = area.getIntersection({ 8, 8, capture.width - 16, capture.height - 16 });
        const auto white = [&](int x, int y) { return capture.at(x, y) == juce::Colours::white; };
        const auto darkerWithin = [&](int x, int y, int dx, int dy)
        {
            for (int distance = 5; distance <= 7; ++distance)
                if (capture.at(x + dx * distance, y + dy * distance).getBrightness() < 0.92f)
                    return true;
            return false;
        };
        std::optional<juce::Rectangle<int>> box;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                bool dot = true;
                for (int dy = -2; dy <= 2 && dot; ++dy)
                    for (int dx = -2; dx <= 2 && dot; ++dx)
                        dot = white(x + dx, y + dy);
                dot = dot && darkerWithin(x, y, 1, 0) && darkerWithin(x, y, -1, 0) && darkerWithin(x, y, 0, 1) &&
                      darkerWithin(x, y, 0, -1);
                if (dot)
                    box = box ? box->getUnion({ x, y, 1, 1 }) : juce::Rectangle<int>(x, y, 1, 1);
            }
        return box;
    }
} // namespace

TEST_F(ProgramWindowTest, TheHandToolDragsThePhotoAndADoubleClickZoomsInAndBackToFit)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    // A photo larger than the preview (1400 px), so the fitted view is well below 0.85:
    // grey with a red square a little left of the centre.
    ASSERT_NO_FATAL_FAILURE(writePhoto("mark.png", 2800, 1800, juce::Colour(128, 128, 128), { 1100, 800, 240, 240 }));
    const ShownProgram program = startOnPhoto("mark.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows mark.png";
    const std::string& window = program.window;
    // A double click fits instead of zooming in while the zoom is the fit of the
    // canvas before the panels took their room: startOnPhoto waited for the fit after that.

    std::optional<RedMark> mark;
    const auto markWhere =
        [&](const std::function<bool(const RedMark&)>& wanted, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        return waitUntil(
            [&]
            {
                const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
                mark = capture ? findRedMark(*capture) : std::nullopt;
                return mark && wanted(*mark);
            },
            limit);
    };
    // Two clicks at (x, y) until the mark is as wanted. On a busy machine the second
    // click may come too late to make a double click; the two are made again when the
    // zoom has not changed 10 s later, where a double click that landed has long shown.
    const auto doubleClickUntil = [&](int x, int y, const std::function<bool(const RedMark&)>& wanted)
    {
        return waitUntil(
            [&]
            {
                driver.click(std::stoul(window), x, y);
                driver.click(std::stoul(window), x, y);
                return markWhere(wanted, std::chrono::seconds(10));
            });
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

    // The jigsaw's piece tool is current once the photo is open.
    ASSERT_TRUE(chooseHandTool(window)) << "the hand tool's button shows it chosen";

    // Should the machine be too busy for the photo's late fit to have come yet,
    // it undoes a drag; the drag is made again then.
    bool dragged = false;
    for (int attempt = 0; attempt < 3 && !dragged; ++attempt)
    {
        ASSERT_TRUE(chooseHandTool(window));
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
    ASSERT_TRUE(doubleClickUntil(x, y, [&](const RedMark& now) { return now.width() > fittedWidth * 3 / 2; }));
    const std::optional<RedMark> closeUp = settledMark();
    ASSERT_TRUE(closeUp);

    // 30 px away from the last clicks, so the next two start a count of their own.
    ASSERT_TRUE(
        doubleClickUntil(x + 30, y, [&](const RedMark& now) { return now.width() < closeUp->width() * 2 / 3; }));
    const std::optional<RedMark> fitted = settledMark();
    ASSERT_TRUE(fitted);
    EXPECT_NEAR(static_cast<double>(closeUp->width()) / fitted->width(), 2.0 * 0.85 / 0.95, 0.06)
        << closeUp->width() << " against " << fitted->width();
    stop(program.pid);
}

TEST_F(ProgramWindowTest, APhotosJigsawShowsTheAutoGenerateButtonInTheAdjustColumn)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(writePhoto("photo.png", 600, 400, juce::Colour(200, 120, 40)));

    const ShownProgram program = startOnPhoto("photo.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows photo.png";
    const std::string& window = program.window;

    // The button's fill: a run of 150 or more pixels of (78, 197, 214) in the column at the right.
    const juce::Colour fill(78, 197, 214);
    const auto buttonShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && capture->width > 300 && runOf(*capture, fill, 150, 300).has_value();
    };
    EXPECT_TRUE(waitUntil(buttonShown, std::chrono::seconds(10)));
    stop(program.pid);
}

TEST_F(ProgramWindowTest, ThePieceToolMovesAPieceUndoPutsItBackAndTheImageToolMovesThePhotoInside)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    // Grey with a red square in the middle, which the cut spreads over several pieces.
    ASSERT_NO_FATAL_FAILURE(writePhoto("pieces.png", 1200, 800, juce::Colour(128, 128, 128), { 480, 280, 240, 240 }));
    const pid_t program = start({ "pieces.png" }, folder.path());
    ASSERT_GT(program, 0);
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("pieces.png")).empty(); }));
    // The window may be made again just after it shows the photo's name: a
    // capture that fails looks the window up again.
    unsigned long id = std::stoul(window);
    // The pieces are chosen where the view shows them after that fit.
    ASSERT_TRUE(waitUntilQuiet("pieces.png"));
    // A capture that shows `wanted` twice in a row, so rendering, layout and
    // animations are over; none when that takes longer than `limit`.
    const auto settledWhere =
        [&](const std::function<bool(const Capture&)>& wanted, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        return captureAtRest(
            [&]
            {
                std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                if (!now && !(window = windowNamed("pieces.png")).empty())
                    id = std::stoul(window);
                return now;
            },
            [&](const Capture& capture) { return findRedMark(capture) && wanted(capture); }, limit);
    };
    const auto settled = [&] { return settledWhere([](const Capture&) { return true; }); };

    // A press near a selected piece's handle takes the handle instead of
    // choosing the piece under it, and the jigsaw selects a piece of its own
    // once the photo opens (after a render, so possibly after a click): a
    // click on the canvas left of the photo, a rubber band that holds no
    // piece, clears the selection first, once more if a piece is still
    // selected. The window takes no input while a render runs, so the handles
    // gone also tell that the window takes keys again. The capture without
    // handles.
    juce::Point<int> emptySpot;
    const auto clearSelection = [&](const RedMark& square) -> std::optional<Capture>
    {
        emptySpot = { std::max(5, photoAround(square).getX() - 20), static_cast<int>(square.centreY) };
        driver.type("t");
        std::optional<Capture> cleared;
        for (int attempt = 0; attempt < 3 && !cleared; ++attempt)
        {
            driver.click(id, emptySpot.x, emptySpot.y);
            cleared = settledWhere([&](const Capture& now) { return !handlesIn(now, photoAround(*findRedMark(now))); },
                                   std::chrono::seconds(10));
        }
        return cleared;
    };
    // Clicks the piece under (x, y): the capture showing its handles, and their centre.
    struct Selection
    {
        Capture capture;
        juce::Point<int> centre;
    };
    const auto selectPieceAt = [&](const RedMark& square, int x, int y) -> std::optional<Selection>
    {
        driver.click(id, x, y);
        std::optional<juce::Rectangle<int>> handles;
        const std::optional<Capture> selected = settledWhere(
            [&](const Capture& now)
            {
                handles = handlesIn(now, photoAround(square));
                return handles && handles->expanded(2).contains(x, y);
            });
        if (!selected)
            return std::nullopt;
        return Selection { *selected, handles->getCentre() };
    };

    // The photo is fitted once more shortly after it opens: select the piece
    // under the square's right edge until the view around it stays put.
    std::optional<Capture> start;
    std::optional<Selection> selected;
    RedMark mark;
    int x = 0, y = 0;
    bool steady = false;
    for (int attempt = 0; attempt < 3 && !steady; ++attempt)
    {
        const std::optional<Capture> opened = settled();
        ASSERT_TRUE(opened);
        start = clearSelection(*findRedMark(*opened));
        ASSERT_TRUE(start) << "an empty click clears the selection";
        mark = *findRedMark(*start);
        // A red piece at the square's right edge: the piece under a point is
        // the topmost whose box holds it, which may be a grey piece right of
        // the edge, so try points further left until the piece's middle is red
        // in the capture without handles.
        y = static_cast<int>(mark.centreY);
        selected.reset();
        bool red = false;
        for (x = mark.right - 5; x > mark.right - 60 && !red; x -= 6)
        {
            if (selected)
            {
                ASSERT_TRUE(clearSelection(mark));
            }
            selected = selectPieceAt(mark, x, y);
            ASSERT_TRUE(selected) << "the clicked piece shows its handles";
            red = redShare(*start, selected->centre) > 0.9;
        }
        ASSERT_TRUE(red) << "a red piece at the square's right edge";
        // The handles cover some of the square's right side, not its left edge.
        steady = findRedMark(selected->capture)->left == mark.left;
    }
    ASSERT_TRUE(steady);
    const juce::Point<int> pieceCentre = selected->centre;

    // A press at the centre of the selected piece moves it (near a corner or an
    // edge it would turn or resize it).
    driver.drag(id, { pieceCentre.x, pieceCentre.y }, { pieceCentre.x + 40, pieceCentre.y });
    const std::optional<Capture> moved = settledWhere(
        [&](const Capture& now)
        {
            const std::optional<juce::Rectangle<int>> handles = handlesIn(now, photoAround(mark));
            return handles && std::abs(handles->getCentreX() - pieceCentre.x - 40) <= 3 &&
                   std::abs(handles->getCentreY() - pieceCentre.y) <= 3;
        });
    ASSERT_TRUE(moved) << "the handles follow the piece 40 px to the right";
    // Without the handles, which may cover the piece's middle, and once the
    // render that ends the move is over, so that the undo key is taken.
    const std::optional<Capture> movedPlain = clearSelection(mark);
    ASSERT_TRUE(movedPlain);
    EXPECT_GT(redShare(*movedPlain, pieceCentre + juce::Point<int>(40, 0)), 0.7)
        << "the piece carries its part of the square along";

    // The undo brings the piece's selection back, whose handles may cover part
    // of the square: clear it (which also takes the pointer off the pieces and
    // their hover outline) before comparing.
    driver.type("z", true);
    ASSERT_TRUE(clearSelection(mark));
    EXPECT_TRUE(settledWhere(
        [&](const Capture& now)
        {
            const RedMark red = *findRedMark(now);
            return red.right == mark.right && std::abs(red.centreX - mark.centreX) < 0.5 &&
                   std::abs(red.count - mark.count) <= mark.count / 100;
        }))
        << "one undo shows the picture from before the move";

    // A piece right of the square whose middle is grey, in a row the square
    // spans. The piece under a point is the topmost whose box holds it, and a
    // box reaches past the piece's outline, so the piece under a point just
    // right of the edge may lie within the square: try points further right.
    // The image tool then moves the photo inside that piece so that a point a
    // quarter of the square's width left of its right edge comes to the
    // piece's middle.
    std::optional<Selection> outside;
    for (int probeX = mark.right + 3; probeX < mark.right + 60 && !outside; probeX += 6)
    {
        ASSERT_TRUE(clearSelection(mark));
        outside = selectPieceAt(mark, probeX, y);
        ASSERT_TRUE(outside);
        if (redShare(*start, outside->centre) > 0.1 || std::abs(outside->centre.y - mark.centreY) > mark.width() / 4)
            outside.reset();
    }
    ASSERT_TRUE(outside) << "a grey piece right of the square";
    const juce::Point<int> middle = outside->centre;
    driver.type("p");
    driver.drag(id, { middle.x, middle.y }, { 2 * middle.x - mark.right + mark.width() / 4, middle.y });
    const std::optional<Capture> shifted =
        settledWhere([&](const Capture& now) { return redShare(now, middle) > 0.7; });
    ASSERT_TRUE(shifted) << "the photo inside the piece moved right";
    EXPECT_EQ(findRedMark(*shifted)->left, mark.left) << "the pieces stay";
    stop(program);
}

// Pieces below the shrink floor (3 x int(15 / zoom) image pixels, about 45 view pixels) still
// shrink as a group by a corner of the group's frame, as long as the frame stays above it.
TEST_F(ProgramWindowTest, AGroupOfAllPiecesShrinksByTheCornerOfItsFrame)
{
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    ASSERT_NO_FATAL_FAILURE(writePhoto("pieces.png", 1200, 800, juce::Colour(128, 128, 128), { 480, 280, 240, 240 }));
    const ShownProgram program = startOnPhoto("pieces.png");
    ASSERT_FALSE(program.window.empty());
    const std::string& window = program.window;
    const unsigned long id = std::stoul(window);
    const auto settledWhere = [&](const std::function<bool(const Capture&)>& wanted,
                                  std::chrono::seconds limit = std::chrono::seconds(30))
    {
        return captureAtRest([&] { return captureWindow(window, folder / "window.xwd"); },
                             [&](const Capture& capture) { return findRedMark(capture) && wanted(capture); }, limit);
    };
    const std::optional<Capture> opened = settledWhere([](const Capture&) { return true; });
    ASSERT_TRUE(opened);
    const RedMark mark = *findRedMark(*opened);
    const juce::Rectangle<int> photo = photoAround(mark);

    // Ctrl+A with the piece tool selects every piece: the group's frame holds the whole cut,
    // which the sheet may leave short of the photo's edges (the round one cuts a disc). A click
    // beside the photo gives the window the keys and clears the piece the jigsaw chose.
    std::optional<juce::Rectangle<int>> frame;
    const juce::Rectangle<int> square(mark.left, static_cast<int>(mark.centreY) - mark.width() / 2, mark.width(),
                                      mark.width());
    const auto frameShown = [&](const Capture& capture)
    {
        frame = handlesIn(capture, photo.expanded(30));
        return frame && frame->contains(square) && frame->getWidth() > 3 * mark.width() / 2;
    };
    ASSERT_TRUE(actUntil(
        [&]
        {
            focusByClickBesideThePhoto(window);
            driver.type("t");
            driver.type("a", true);
        },
        [&]
        {
            const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
            return now && frameShown(*now);
        }))
        << "Ctrl+A shows the handles of a frame around every piece";
    ASSERT_TRUE(settledWhere(frameShown));
    const juce::Rectangle<int> before = *frame;

    // The frame's bottom-right handle dragged to a third of its distance from the centre: the
    // frame stays over the floor, every piece falls below it. The style and the seed of the cut
    // are the jigsaw's random choice: the smallest frame (a disc of about 210 view pixels) stays
    // over the floor, and the smallest piece a cut makes (a one-pixel region's, about 6 image
    // pixels) keeps two pixels of side, so the guard that no piece loses its last pixel never
    // holds the group back (at a sixth it does, in some cuts).
    const juce::Point<int> centre = before.getCentre(), corner = before.getBottomRight();
    const juce::Point<int> to = centre + (corner - centre) / 3;
    driver.drag(id, { corner.x, corner.y }, { to.x, to.y });
    parkPointer();
    // The red square shrinks with its pieces: no mark is asked of this capture.
    const std::optional<Capture> shrunk = captureAtRest(
        [&] { return captureWindow(window, folder / "window.xwd"); },
        [&](const Capture& capture)
        {
            frame = handlesIn(capture, photo.expanded(30));
            return frame && frame->getWidth() < before.getWidth() / 2;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(shrunk) << "the group shrinks with its frame; the handles span "
                        << (frame ? frame->toString() : juce::String("nothing")) << " against "
                        << before.toString();
    EXPECT_NEAR(frame->getCentreX(), centre.x, 6) << "about the frame's centre";
    EXPECT_NEAR(frame->getCentreY(), centre.y, 6);
    EXPECT_NEAR(frame->getWidth(), before.getWidth() / 3, 12) << "by the pointer's share of the distance";
    stop(program.pid);
}

namespace
{
    // The layers panel at the top of the shown Adjust column, as a capture shows it.
    struct LayersPanelView
    {
        static constexpr int columnWidth = 256, titleHeight = 30, rowStep = 42;
        int left = 0, top = 0; // the panel's top-left corner in the window

        // Places the panel as the capture shows it: at the window's right, under the top bar
        // (whose first row is `topBar`); false before the top bar is drawn.
        bool place(const Capture& capture, int topBar)
        {
            left = capture.width - columnWidth;
            top = topBar + 33;
            return topBar >= 0 && capture.width > columnWidth;
        }

        // What the capture shows in row `index` (top first): the selected or the
        // inactive row artwork, or the empty panel.
        enum class Row
        {
            selected,
            inactive,
            none,
            other
        };
        Row row(const Capture& capture, int index) const
        {
            const juce::Colour pixel = capture.at(left + 61, top + titleHeight + rowStep * index + 36);
            const auto near = [&](int r, int g, int b)
            {
                return std::abs(pixel.getRed() - r) <= 3 && std::abs(pixel.getGreen() - g) <= 3 &&
                       std::abs(pixel.getBlue() - b) <= 3;
            };
            return near(81, 196, 212)    ? Row::selected
                   : near(206, 206, 206) ? Row::inactive
                   : near(77, 77, 77)    ? Row::none
                                         : Row::other;
        }
        std::vector<Row> rows(const Capture& capture) const
        {
            return { row(capture, 0), row(capture, 1), row(capture, 2) };
        }
        std::pair<int, int> addButton() const { return { left + columnWidth - 115 + 17, top + 16 }; }
        // The first item of a pop-over pointing down from the add button.
        std::pair<int, int> firstAddItem() const { return { left + columnWidth - 115 + 17, top + 38 + 16 + 16 }; }
        // Whether the add button's list shows: 125 px wide and centred under the button, it
        // fills its first item's row dark right of the item's name, where the top row shows
        // otherwise.
        bool showsAddList(const Capture& capture) const
        {
            const juce::Colour pixel = capture.at(addButton().first + 52, firstAddItem().second);
            return pixel.getRed() < 90 && pixel.getGreen() < 90 && pixel.getBlue() < 90;
        }
        std::pair<int, int> visibilityToggle(int index) const
        {
            return { left + 1 + 16, top + titleHeight + rowStep * index + 21 };
        }
    };

    // The canvas: everything left of the column and below the tool row.
    std::vector<juce::Colour> canvasOf(const Capture& capture, const LayersPanelView& panel)
    {
        std::vector<juce::Colour> pixels;
        for (int y = panel.top + 31; y < capture.height; ++y)
            for (int x = 0; x < panel.left; ++x)
                pixels.push_back(capture.at(x, y));
        return pixels;
    }

    // The same picture but for the canvas's rounding when it repaints a part
    // (a channel one off here and there): under 0.1 % of the pixels differ by
    // more than 8 in a channel.
    bool looksAlike(const std::vector<juce::Colour>& a, const std::vector<juce::Colour>& b)
    {
        if (a.size() != b.size())
            return false;
        size_t far = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].getRed() - b[i].getRed()) > 8 || std::abs(a[i].getGreen() - b[i].getGreen()) > 8 ||
                std::abs(a[i].getBlue() - b[i].getBlue()) > 8)
                ++far;
        return far * 1000 < a.size();
    }
} // namespace

TEST_F(ProgramWindowTest, TheLayersPanelAddsHidesAndUndoesAsTheUserAsks)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    // The sample photo the program comes with, in a window tall enough for three rows in the panel.
    const ShownProgram program = startOnTheSamplePhoto(1100, 1000);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;
    // The pictures compared below are all of the view after that fit, which startOnPhoto waited for.

    LayersPanelView panel;
    using Row = LayersPanelView::Row;
    std::optional<Capture> capture;
    // Rows as wanted and the same canvas in two captures in a row: rendering and slides are over.
    const auto settle = [&](const std::vector<Row>& wanted)
    {
        std::vector<juce::Colour> previous;
        return waitUntil(
            [&]
            {
                capture = captureWindow(window, folder / "window.xwd");
                if (!capture || !panel.place(*capture, topBarRow(*capture)) || panel.rows(*capture) != wanted)
                    return false;
                std::vector<juce::Colour> now = canvasOf(*capture, panel);
                const bool same = now == previous;
                previous = std::move(now);
                return same;
            });
    };
    // The same with the hand tool current: a jigsaw shown in the Adjust column makes its
    // piece tool current, and once rendered selects a piece, whose handles that tool draws
    // on the canvas. The settled capture itself must show the hand tool chosen.
    const auto settleUnderTheHand = [&](const std::vector<Row>& wanted)
    { return waitUntil([&] { return chooseHandTool(window) && settle(wanted) && showsToolChosen(*capture, 0); }); };

    // The photo opens with two rows: the jigsaw (selected) over the background.
    ASSERT_TRUE(settleUnderTheHand({ Row::selected, Row::inactive, Row::none }));
    const std::vector<juce::Colour> withOneJigsaw = canvasOf(*capture, panel);

    clickAt(window, panel.addButton());
    ASSERT_TRUE(waitUntil(
        [&]
        {
            capture = captureWindow(window, folder / "window.xwd");
            return capture && panel.row(*capture, 2) == Row::none && panel.showsAddList(*capture);
        }));
    clickAt(window, panel.firstAddItem());
    ASSERT_TRUE(settleUnderTheHand({ Row::selected, Row::inactive, Row::inactive })) << "a third row, selected, on top";
    const std::vector<juce::Colour> withTwoJigsaws = canvasOf(*capture, panel);
    const Capture twoJigsawsShown = *capture;
    EXPECT_FALSE(looksAlike(withTwoJigsaws, withOneJigsaw)) << "the new jigsaw is composed over the first";

    clickAt(window, panel.visibilityToggle(0));
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return settleUnderTheHand({ Row::selected, Row::inactive, Row::inactive }) &&
                   looksAlike(canvasOf(*capture, panel), withOneJigsaw);
        }))
        << "the canvas shows the stack without the hidden layer";

    // Undo brings the top layer back: the rows and the picture with both jigsaws. A key that
    // landed changes the canvas, however long the render after it takes.
    const auto keyLanded = [&]
    {
        capture = captureWindow(window, folder / "window.xwd");
        return capture && !looksAlike(canvasOf(*capture, panel), withOneJigsaw);
    };
    ASSERT_TRUE(pressUntil(window, "ctrl+z", keyLanded, std::chrono::seconds(10))) << "Ctrl+Z changes the canvas";
    const bool undone = waitUntil(
        [&]
        {
            return settleUnderTheHand({ Row::selected, Row::inactive, Row::inactive }) &&
                   looksAlike(canvasOf(*capture, panel), withTwoJigsaws);
        });
    EXPECT_TRUE(undone) << "undo shows the layer again; the canvas "
                        << (capture && looksAlike(canvasOf(*capture, panel), withOneJigsaw) ? "still lacks it"
                                                                                            : "differs from both");
    // What the window showed before and after, for the one who reads the failure.
    if (!undone && capture)
    {
        keep(twoJigsawsShown, "layers-panel-two-jigsaws");
        keep(*capture, "layers-panel-after-undo");
    }
    stop(program.pid);
}

// The layers panel holds six rows at most: its add button greys at six, whatever brought the
// stack there (adds, a redo), comes back whenever a change leaves fewer (an undo, a reset of
// the layers), and a click on it while grey opens nothing.
TEST_F(ProgramWindowTest, TheAddButtonGreysAtSixRowsAndComesBackAfterAnUndoAndAReset)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const ShownProgram program = startOnTheSamplePhoto(1100, 1000);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;

    LayersPanelView panel;
    std::optional<Capture> capture;
    const auto look = [&]
    {
        capture = captureWindow(window, folder / "window.xwd");
        return capture && panel.place(*capture, topBarRow(*capture));
    };
    // The add button's picture ("parent.width - 115, -6, left + 35, top + 44" in the title bar).
    const auto addButtonPixels = [&]
    {
        std::vector<juce::Colour> pixels;
        for (int y = panel.top; y < panel.top + 30; ++y)
            for (int x = panel.addButton().first - 17; x < panel.addButton().first + 18; ++x)
                pixels.push_back(capture->at(x, y));
        return pixels;
    };
    // The window at rest: the same add button and canvas in two captures in a row.
    const auto settledAddButton = [&]
    {
        std::vector<juce::Colour> previousButton, previousCanvas;
        return waitUntil(
                   [&]
                   {
                       if (!look())
                           return false;
                       std::vector<juce::Colour> button = addButtonPixels(), canvas = canvasOf(*capture, panel);
                       const bool same = button == previousButton && canvas == previousCanvas;
                       previousButton = std::move(button);
                       previousCanvas = std::move(canvas);
                       return same;
                   })
                   ? previousButton
                   : std::vector<juce::Colour>();
    };
    const std::vector<juce::Colour> enabled = settledAddButton();
    ASSERT_FALSE(enabled.empty()) << "the window comes to rest";
    const auto showsAddButton = [&](bool asEnabled)
    {
        return [&, asEnabled]
        {
            const std::vector<juce::Colour> now = settledAddButton();
            return !now.empty() && (now == enabled) == asEnabled;
        };
    };
    const auto popOverShown = [&] { return look() && panel.showsAddList(*capture); };

    // Four jigsaws added to the photo's two rows.
    for (int added = 0; added < 4; ++added)
    {
        ASSERT_TRUE(waitUntil(showsAddButton(true))) << "the add button is enabled at " << 2 + added << " rows";
        ASSERT_TRUE(actUntil([&] { clickAt(window, panel.addButton()); }, popOverShown))
            << "the add button opens its list";
        clickAt(window, panel.firstAddItem());
        ASSERT_TRUE(waitUntil([&] { return look() && !popOverShown(); })) << "the list closes";
    }
    EXPECT_TRUE(waitUntil(showsAddButton(false))) << "six rows grey the add button";
    clickAt(window, panel.addButton());
    EXPECT_FALSE(waitUntil(popOverShown, std::chrono::seconds(2))) << "the grey add button opens nothing";

    EXPECT_TRUE(pressUntil(window, "ctrl+z", showsAddButton(true), std::chrono::seconds(10)))
        << "an undo back to five rows enables the add button";
    EXPECT_TRUE(pressUntil(window, "ctrl+shift+z", showsAddButton(false), std::chrono::seconds(10)))
        << "a redo back to six rows greys it again";

    // "Reset Layers", the middle item of the duplicate button's list (which opens left of the
    // button, centred on it), then OK in the question that drops in at the top of the window:
    // the photo's two rows again.
    const std::pair<int, int> duplicateButton { panel.left + LayersPanelView::columnWidth - 45 + 17, panel.top + 16 };
    const std::pair<int, int> resetItem { duplicateButton.first - 109, duplicateButton.second - 2 };
    ASSERT_TRUE(look());
    const Capture closed = *capture;
    const auto listShown = [&]
    {
        if (!look())
            return false;
        int changed = 0;
        for (int y = resetItem.second - 5; y < resetItem.second + 5; ++y)
            for (int x = resetItem.first - 40; x < resetItem.first + 40; ++x)
                changed += capture->at(x, y) == closed.at(x, y) ? 0 : 1;
        return changed > 40;
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, duplicateButton); }, listShown))
        << "the duplicate button opens its list";
    clickAt(window, resetItem);
    const std::optional<std::pair<int, int>> ok = settledQuestionOk(window);
    ASSERT_TRUE(ok) << "\"Reset Layers?\" is asked and has come to rest";
    clickAt(window, *ok);
    using Row = LayersPanelView::Row;
    const std::vector<Row> photoRows { Row::selected, Row::inactive, Row::none };
    EXPECT_TRUE(waitUntil([&] { return showsAddButton(true)() && panel.rows(*capture) == photoRows; }))
        << "the reset leaves the photo's two rows and the add button enabled";
    stop(program.pid);
}

TEST_F(ProgramWindowTest, AFirstStartInstallsTheDefaultPresetsAndTheStyleBrowserShowsEachOne)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const juce::StringArray defaults = defaultPresets();
    ASSERT_GE(defaults.size(), 6) << "the pack beside the program holds no default presets";
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());

    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
    const std::string& window = program.window;

    for (const juce::String& name : defaults)
        EXPECT_TRUE(std::filesystem::is_regular_file(effectPresets() / name.toStdString())) << name;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
            return capture && showsThumbnails(*capture, defaults.size());
        }));
    stop(program.pid);
}

TEST_F(ProgramWindowTest, ADefaultPresetReplacesTheStackAndAPresetSavedThenHoldsItAndLoadsBack)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    juce::StringArray defaults = defaultPresets();
    defaults.sort(true);
    // A look whose dark table never comes by chance: a new document's jigsaw lies on white.
    const juce::String chosen = "Night Table.pre";
    const int chosenSlot = defaults.indexOf(chosen);
    ASSERT_GE(chosenSlot, 0) << "the pack holds no " << chosen;
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());

    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
    const std::string& window = program.window;
    // The photo is on the canvas, the browser shows every default and the screen has settled.
    const std::optional<Capture> shown = captureAtRest(
        [&] { return captureWindow(window, folder / "window.xwd"); },
        [&](const Capture& capture)
        {
            return showsThumbnails(capture, defaults.size()) &&
                   greenIn(capture, { 50, capture.height / 4, capture.width - 350, capture.height * 3 / 4 - 150 });
        },
        startLimit, [](const Capture& previous, const Capture& current) { return changedPixels(previous, current) == 0; });
    ASSERT_TRUE(shown);

    const WindowPlace place = placeOf(window);
    const std::optional<Capture> loaded = clickThumbnailUntilChanged(window, defaults.size(), chosenSlot);
    ASSERT_TRUE(loaded) << "the canvas never changed to the chosen preset";

    // The browser's save button, 44 px square, 103 px from the right, 8 px above the browser's top.
    clickAt(window, { place.width - 103 + 22, place.height - 140 - 8 + 22 });
    ASSERT_TRUE(settledChangeFrom(window, *loaded)) << "no naming dialog";
    outputOf("xdotool windowfocus --sync " + window + " type --delay 50 mine");
    outputOf("xdotool windowfocus --sync " + window + " key Return");

    const std::filesystem::path saved = effectPresets() / "mine.pre";
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::is_regular_file(saved); })) << "nothing saved";
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
            return capture && showsThumbnails(*capture, defaults.size() + 1);
        }))
        << "the browser does not show the new preset";
    stop(program.pid);

    const std::optional<juce::Image> picture = presetPictureOf(saved);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 400);
    EXPECT_EQ(picture->getHeight(), 400);

    // Loaded on the photo, the saved preset makes the chosen preset's jigsaw.
    const juce::File photo(juce::String((folder / "green.png").string()));
    const LoadedPreset mine(photo, juce::File(juce::String(saved.string())));
    const LoadedPreset original(photo, juce::File(juce::String((effectPresets() / chosen.toStdString()).string())));
    ASSERT_EQ(mine.result, PresetFiles::LoadResult::replaced);
    ASSERT_EQ(original.result, PresetFiles::LoadResult::replaced);
    ASSERT_NE(mine.jigsaw, nullptr);
    ASSERT_NE(original.jigsaw, nullptr);
    ASSERT_NE(mine.background, nullptr);
    ASSERT_NE(original.background, nullptr);
    EXPECT_NE(original.background->getSettings().color, packColor(255, 255, 255, 255));
    EXPECT_EQ(mine.background->getSettings().color, original.background->getSettings().color);
    EXPECT_EQ(mine.jigsaw->getPuzzleData().tileRatio, original.jigsaw->getPuzzleData().tileRatio);
    EXPECT_EQ(mine.jigsaw->puzzleStyle, original.jigsaw->puzzleStyle);
    EXPECT_EQ(mine.jigsaw->bevelSize, original.jigsaw->bevelSize);
    ASSERT_EQ(mine.jigsaw->shading->lights.size(), original.jigsaw->shading->lights.size());
    for (size_t i = 0; i < mine.jigsaw->shading->lights.size(); ++i)
        EXPECT_EQ(mine.jigsaw->shading->lights[i]->shadowStrength, original.jigsaw->shading->lights[i]->shadowStrength);
    EXPECT_EQ(mine.jigsaw->getPuzzleData().tileSize, original.jigsaw->getPuzzleData().tileSize);
}

TEST_F(ProgramWindowTest, AChosenPresetIsOneUndoStepAndKeysRightAfterTheClickNeverMeetItsLoad)
{
    PresetChosen chosen;
    ASSERT_NO_FATAL_FAILURE(chooseNightTableOnGreenPhoto(chosen));
    const ShownProgram& program = chosen.program;
    const std::string& window = program.window;
    const std::optional<Capture>& shown = chosen.before;
    const std::string thumbnail = onScreen(window, thumbnailCentre(placeOf(window), chosen.count, chosen.slot));

    // Undo gives back the picture from before the click, redo takes it away again. (The
    // preset's own picture may have had the thumbnail's pop-up over it, which outlives a
    // pointer that left while the load held the window.)
    const auto showsBefore = [&] { return canvasShowsAgain(window, *shown); };
    EXPECT_TRUE(pressUntil(window, "ctrl+z", showsBefore, std::chrono::seconds(10)))
        << "Ctrl+Z brings back the jigsaw from before the preset";
    EXPECT_TRUE(pressUntil(window, "ctrl+shift+z", [&] { return !showsBefore(); }, std::chrono::seconds(10)))
        << "Ctrl+Shift+Z brings the preset back";

    // A key pressed at once after a click on a thumbnail waits for the load: the program
    // lives on and its canvas comes to rest.
    for (int round = 0; round < 10; ++round)
    {
        outputOf("xdotool mousemove " + thumbnail + " click 1 key ctrl+z");
        parkPointer();
    }
    EXPECT_FALSE(waitForEnd(program.pid, std::chrono::seconds(5)).has_value()) << "the program ended";
    std::optional<Capture> last, previous;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            previous = last;
            last = captureWindow(window, folder / "window.xwd");
            return last && previous && changedPixels(*previous, *last) == 0;
        }))
        << "the canvas comes to rest";

    // So does a save asked for at once (the key is lost while the load's box shows, and
    // pressed again): the picture saved has the photo's size.
    outputOf("xdotool mousemove " + thumbnail + " click 1 key ctrl+s");
    parkPointer();
    const std::filesystem::path saved = folder / "preset.jpg";
    std::string dialog;
    EXPECT_TRUE(pressUntil(
        window, "ctrl+s", [&] { return !(dialog = windowNamed("Save Image Location")).empty(); },
        std::chrono::seconds(5)))
        << "the save dialog";
    EXPECT_TRUE(waitUntil(
        [&]
        {
            if (!(dialog = windowNamed("Save Image Location")).empty())
            {
                outputOf("xdotool windowfocus --sync " + dialog + " key ctrl+a");
                typeAndReturn(dialog, saved.string());
            }
            return waitUntil([&] { return std::filesystem::is_regular_file(saved); }, std::chrono::seconds(10));
        }))
        << "no preset.jpg";
    const juce::File savedFile(juce::String(saved.string()));
    EXPECT_TRUE(waitUntil([&] { return juce::ImageFileFormat::loadFrom(savedFile).getWidth() == 600; }))
        << "preset.jpg holds the 600 x 400 photo";
    EXPECT_FALSE(waitForEnd(program.pid, std::chrono::seconds(1)).has_value()) << "the program ended";
    stop(program.pid);
}

namespace
{
    // Window tests also run on the sanitized program, where a freed object used shows.
    class SpaceBarWindowTest : public ProgramWindowTest
    {
    };
} // namespace

// The space bar held for the pan tool while an undo rebuilds the jigsaw and its tools: letting
// it go goes back to a live tool, and the keys go on working.
TEST_F(SpaceBarWindowTest, LettingGoOfTheSpaceBarAfterAnUndoKeepsTheProgramAndItsKeys)
{
    PresetChosen chosen;
    ASSERT_NO_FATAL_FAILURE(chooseNightTableOnGreenPhoto(chosen));
    const ShownProgram& program = chosen.program;
    const std::string& window = program.window;
    const std::optional<Capture>& shown = chosen.before;

    outputOf("xdotool windowfocus --sync " + window + " keydown space");
    const auto showsBefore = [&] { return canvasShowsAgain(window, *shown); };
    EXPECT_TRUE(pressUntil(window, "ctrl+z", showsBefore, std::chrono::seconds(10)))
        << "Ctrl+Z with the space bar down brings back the jigsaw from before the preset";
    outputOf("xdotool windowfocus --sync " + window + " keyup space");
    EXPECT_FALSE(waitForEnd(program.pid, std::chrono::seconds(2)).has_value()) << "the program ended";
    EXPECT_TRUE(pressUntil(window, "ctrl+shift+z", [&] { return !showsBefore(); }, std::chrono::seconds(10)))
        << "Ctrl+Shift+Z brings the preset back";
    stop(program.pid);
}

TEST_F(ProgramWindowTest, TheDeleteButtonsBadgeRemovesAUserPresetAndItsThumbnailWithoutApplyingIt)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    juce::StringArray defaults = defaultPresets();
    ASSERT_TRUE(defaults.contains("Classic.pre"));
    // The presets the program installs, and one of the user's own, "Mine", a copy of "Classic".
    ResourcePack pack(ResourcePack::fileBesideExecutable());
    std::filesystem::create_directories(effectPresets());
    const std::filesystem::path mine = effectPresets() / "Mine.pre";
    const auto write = [](const std::filesystem::path& target, const juce::MemoryBlock& bytes)
    { return juce::File(juce::String(target.string())).replaceWithData(bytes.getData(), bytes.getSize()); };
    for (const juce::String& name : defaults)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(pack.readEntry("Layer_Presets", name, bytes)) << name;
        ASSERT_TRUE(write(effectPresets() / name.toStdString(), bytes));
        if (name == "Classic.pre")
            ASSERT_TRUE(write(mine, bytes));
    }
    defaults.add("Mine.pre");
    defaults.sort(true);
    const int mineSlot = defaults.indexOf("Mine.pre");
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaults.size(), program, shown));
    const std::string& window = program.window;

    // The browser's delete button, right of its save button, shows the badges; the one on
    // "Mine" (at the thumbnail's top left) deletes it. The window is at rest: no render takes
    // the clicks.
    const WindowPlace place = placeOf(window);
    const std::pair<int, int> centre = thumbnailCentre(place, defaults.size(), mineSlot);
    const std::pair<int, int> badge { centre.first - 21, centre.second - 22 };
    clickAt(window, { place.width - 34, place.height - 140 - 8 + 22 });
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
            return capture && differingPixels(*shown, *capture, { badge.first - 8, badge.second - 8, 16, 16 }) > 20;
        }))
        << "the delete button shows the badges";
    clickAt(window, badge);
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(mine); })) << "the badge's click never deleted the preset";
    const std::optional<Capture> after =
        settledCapture(window, [&](const Capture& capture) { return showsThumbnails(capture, defaults.size() - 1); });
    ASSERT_TRUE(after) << "the strip shows one thumbnail less";
    // The canvas still shows the photo's own jigsaw: the deleted preset was never applied. The
    // canvas may be drawn again meanwhile, a level or two off in places, as everywhere else.
    const juce::Rectangle<int> canvas(50, 100, shown->width / 2 - 50, shown->height - 350);
    EXPECT_LT(differingPixels(*shown, *after, canvas, 2), canvas.getWidth() * canvas.getHeight() / 100);
    for (const juce::String& name : defaults)
        if (name != "Mine.pre")
            EXPECT_TRUE(std::filesystem::exists(effectPresets() / name.toStdString())) << name;
    stop(program.pid);
}

TEST_F(ProgramWindowTest, AutoGenerateSlidesInTheWizardAndApplyTakesItAway)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const ShownProgram started = startOnPhoto("green.png");
    const pid_t program = started.pid;
    const std::string& window = started.window;
    ASSERT_FALSE(window.empty()) << "no window shows green.png";
    ASSERT_TRUE(waitUntil([&] { return greenInTheMiddle(window); }));

    // "Auto Generate" is a run of (78, 197, 214) in the column, "Apply" one of (79, 195, 212).
    const auto findRun = [&](juce::Colour colour, int minLength) -> std::optional<juce::Point<int>>
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        if (!capture || capture->width <= 300)
            return std::nullopt;
        return runOf(*capture, colour, minLength, 300);
    };
    const juce::Colour autoGenerate(78, 197, 214), apply(79, 195, 212);
    std::optional<juce::Point<int>> button;
    ASSERT_TRUE(waitUntil([&] { return (button = findRun(autoGenerate, 150)).has_value(); }));
    ASSERT_FALSE(findRun(apply, 120).has_value());

    // The window at rest takes the click; the wizard slides in and comes to rest.
    clickAt(window, { button->x, button->y });
    std::optional<juce::Point<int>> applyButton;
    ASSERT_TRUE(settledCapture(window,
                               [&](const Capture& capture)
                               { return (applyButton = runOf(capture, apply, 120, 300)).has_value(); }))
        << "Auto Generate slides in the wizard";

    // The wizard's cut preview renders as it opens, and the window takes no input while a
    // render runs: a click lost then is made again where "Apply" still stands.
    const auto wizardClosed = [&]
    { return !findRun(apply, 120).has_value() && findRun(autoGenerate, 150).has_value(); };
    EXPECT_TRUE(actUntil([&] { clickAt(window, { applyButton->x, applyButton->y }); }, wizardClosed));

    // Escape takes the wizard away as well and leaves the Adjust column as it was, not an
    // empty panel: twice, so the wizard also opens again after an Escape.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(actUntil(
            [&]
            {
                if (const std::optional<juce::Point<int>> at = findRun(autoGenerate, 150))
                    clickAt(window, { at->x, at->y });
            },
            [&] { return findRun(apply, 120).has_value(); }))
            << "Auto Generate opens the wizard again";
        EXPECT_TRUE(pressUntil(window, "Escape", wizardClosed, std::chrono::seconds(5))) << "Escape closes the wizard";
    }
    stop(program);
}

namespace
{
    // The box of the picture on the canvas (left of the Adjust column, between
    // the tool row and the style browser): every row and column with at least
    // five pixels away from the canvas's ground, which shows down its left edge.
    std::optional<juce::Rectangle<int>> pictureOnTheCanvas(const Capture& capture, const LayersPanelView& panel)
    {
        const int top = panel.top + 31, right = panel.left;
        if (top + 100 > capture.height || right < 100)
            return std::nullopt;
        const juce::Colour ground = capture.at(3, top + 3);
        // The canvas ends where the style browser (or its strip) begins.
        int bottom = top;
        while (bottom < capture.height && capture.at(3, bottom) == ground)
            ++bottom;
        const auto away = [&](int x, int y)
        {
            const juce::Colour pixel = capture.at(x, y);
            return std::abs(pixel.getRed() - ground.getRed()) > 12 ||
                   std::abs(pixel.getGreen() - ground.getGreen()) > 12 ||
                   std::abs(pixel.getBlue() - ground.getBlue()) > 12;
        };
        std::vector<int> columns(static_cast<size_t>(right), 0), rows(static_cast<size_t>(bottom - top), 0);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < right; ++x)
                if (away(x, y))
                {
                    ++columns[static_cast<size_t>(x)];
                    ++rows[static_cast<size_t>(y - top)];
                }
        const auto span = [](const std::vector<int>& counts) -> std::pair<int, int>
        {
            int first = -1, last = -1;
            for (int i = 0; i < static_cast<int>(counts.size()); ++i)
                if (counts[static_cast<size_t>(i)] >= 5)
                {
                    first = first < 0 ? i : first;
                    last = i;
                }
            return { first, last };
        };
        const auto [left, rightEnd] = span(columns);
        const auto [first, last] = span(rows);
        if (left < 0 || first < 0)
            return std::nullopt;
        return juce::Rectangle<int>(left, top + first, rightEnd - left + 1, last - first + 1);
    }
} // namespace

TEST_F(ProgramWindowTest, TheWizardsStyleChooserShowsItsSheetAndTheRoundSheetCutsRoundPiecesThatApplyKeeps)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const ShownProgram program = startOnPhoto("green.png");
    const std::string& window = program.window;
    ASSERT_FALSE(window.empty()) << "no window shows green.png";

    const juce::Colour autoGenerate(78, 197, 214), apply(79, 195, 212);
    const auto findRun = [&](const Capture& capture, juce::Colour colour, int minLength)
    { return capture.width > 300 ? runOf(capture, colour, minLength, 300) : std::nullopt; };
    const std::optional<Capture> atStart =
        settledCapture(window, [&](const Capture& capture) { return findRun(capture, autoGenerate, 150).has_value(); });
    ASSERT_TRUE(atStart) << "the Adjust column shows Auto Generate";
    const juce::Point<int> button = *findRun(*atStart, autoGenerate, 150);
    // The window is at rest, so it takes the click; the wizard slides in and comes to rest.
    clickAt(window, { button.x, button.y });
    const std::optional<Capture> withWizard =
        settledCapture(window, [&](const Capture& capture) { return findRun(capture, apply, 120).has_value(); });
    ASSERT_TRUE(withWizard) << "Auto Generate slides in the wizard";
    const juce::Point<int> applyButton = *findRun(*withWizard, apply, 120);

    // The panel's controls stand where it places them: "Apply" at (50, 333), 150 wide, the
    // style chooser at (180, 34), 50 square; a column of the opened list holds the round sheet.
    const int left = applyButton.x - 125, top = applyButton.y - 335;
    const std::pair<int, int> chooser { left + 205, top + 59 }, roundSheet { left + 67, top + 292 };
    const auto coloursAround = [&](const Capture& capture, std::pair<int, int> centre, int half)
    {
        std::set<uint32_t> colours;
        for (int y = centre.second - half; y < centre.second + half; ++y)
            for (int x = centre.first - half; x < centre.first + half; ++x)
                colours.insert(capture.at(x, y).getARGB());
        return colours.size();
    };
    EXPECT_GT(coloursAround(*withWizard, chooser, 20), 8u) << "the style chooser shows the current sheet";

    // The share of the canvas that is black: the cut preview outside the pieces.
    const auto blackOf = [&](const Capture& capture)
    {
        int count = 0, total = 0;
        for (int y = 100; y < capture.height - 200; y += 2)
            for (int x = 50; x < capture.width - 300; x += 2, ++total)
            {
                const juce::Colour c = capture.at(x, y);
                count += std::max({ c.getRed(), c.getGreen(), c.getBlue() }) < 12;
            }
        return double(count) / double(total);
    };

    // The chooser opens its list over the panel, which hides "Apply"; once the list has come
    // to rest, the round sheet closes it and cuts the preview anew, black around a round puzzle.
    clickAt(window, chooser);
    ASSERT_TRUE(settledCapture(window,
                               [&](const Capture& capture)
                               {
                                   return !findRun(capture, apply, 120) && coloursAround(capture, roundSheet, 30) > 8;
                               }))
        << "a click on the chooser opens its list";
    clickAt(window, roundSheet);
    double blackShare = 0.0;
    const std::optional<Capture> roundPreview = settledCapture(window,
                                                               [&](const Capture& capture)
                                                               {
                                                                   blackShare = blackOf(capture);
                                                                   return findRun(capture, apply, 120) &&
                                                                          blackShare > 0.15;
                                                               });
    ASSERT_TRUE(roundPreview) << "the round sheet cuts round pieces; black: " << blackShare;

    // The picture's box on the canvas: where the preview is black around the round puzzle.
    juce::Rectangle<int> picture;
    for (int y = 100; y < roundPreview->height - 200; ++y)
        for (int x = 50; x < roundPreview->width - 300; ++x)
            if (const juce::Colour c = roundPreview->at(x, y); std::max({ c.getRed(), c.getGreen(), c.getBlue() }) < 12)
                picture = picture.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                            : picture.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    const auto meanAround = [](const Capture& capture, juce::Point<int> centre)
    {
        int red = 0, green = 0, blue = 0, count = 0;
        for (int y = centre.y - 8; y < centre.y + 8; ++y)
            for (int x = centre.x - 8; x < centre.x + 8; ++x, ++count)
            {
                red += capture.at(x, y).getRed();
                green += capture.at(x, y).getGreen();
                blue += capture.at(x, y).getBlue();
            }
        return juce::Colour(uint8_t(red / count), uint8_t(green / count), uint8_t(blue / count));
    };
    const auto distance = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
               std::abs(a.getBlue() - b.getBlue());
    };

    // Apply keeps them: the wizard goes and the round puzzle lies on the background.
    clickAt(window, { applyButton.x, applyButton.y });
    EXPECT_TRUE(settledCapture(window,
                               [&](const Capture& capture)
                               {
                                   // The cut preview has gone; the corner shows the background, the middle a piece.
                                   return !findRun(capture, apply, 120) && findRun(capture, autoGenerate, 150) &&
                                          blackOf(capture) < 0.05 &&
                                          distance(meanAround(capture, picture.getTopLeft() + juce::Point<int>(20, 20)),
                                                   meanAround(capture, picture.getCentre())) > 60;
                               }))
        << "Apply keeps the round pieces";
    stop(program.pid);
}

TEST_F(ProgramWindowTest, CropSquareApplyAndOkCutThePhotoSquareAndPutTheLayersBack)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    const ShownProgram program = startOnTheSamplePhoto(1100, 1000);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;
    const unsigned long id = std::stoul(window);
    // A click leaves the pointer outside the window, where it changes no button's look.
    const auto clickAt = [&](std::pair<int, int> point)
    {
        driver.click(id, point.first, point.second);
        outputOf("xdotool mousemove 0 0");
    };

    LayersPanelView panel;
    using Row = LayersPanelView::Row;
    std::optional<Capture> capture;
    const auto look = [&]
    {
        capture = captureWindow(window, folder / "window.xwd");
        return capture && panel.place(*capture, topBarRow(*capture));
    };
    const auto rowsAre = [&](const std::vector<Row>& wanted) { return look() && panel.rows(*capture) == wanted; };
    // The picture's box in the window at rest.
    const auto settledPicture = [&]() -> std::optional<juce::Rectangle<int>>
    {
        const std::optional<Capture> atRest = captureAtRest(
            [&] { return look() ? capture : std::nullopt; },
            [&](const Capture& shown) { return pictureOnTheCanvas(shown, panel).has_value(); });
        return atRest ? pictureOnTheCanvas(*atRest, panel) : std::nullopt;
    };

    const std::vector<Row> defaults { Row::selected, Row::inactive, Row::none };
    const std::vector<Row> added { Row::selected, Row::inactive, Row::inactive };
    ASSERT_TRUE(waitUntil([&] { return rowsAre(defaults); }));
    const std::optional<juce::Rectangle<int>> before = settledPicture();
    ASSERT_TRUE(before);
    EXPECT_NEAR(static_cast<double>(before->getWidth()) / before->getHeight(), 1.5, 0.05) << "the 600 x 400 photo";

    // A third layer, so that the crop has layers to put back. Each click waits for the window
    // to be at rest: it takes no input while it renders.
    const auto popoverShown = [&] { return look() && panel.showsAddList(*capture); };
    ASSERT_TRUE(waitUntilQuiet());
    clickAt(panel.addButton());
    ASSERT_TRUE(waitUntil(popoverShown)) << "the add button opens its list";
    ASSERT_TRUE(waitUntilQuiet());
    clickAt(panel.firstAddItem());
    ASSERT_TRUE(waitUntil([&] { return rowsAre(added); })) << "a third layer";

    const int mainWidth = capture->width;
    const std::pair<int, int> cropButton { mainWidth / 2 - 275 + 25, 24 + 1 + 15 };
    std::optional<CropPanelView> crop;
    const auto cropShown = [&] { return look() && (crop = findCropPanel(*capture)).has_value(); };
    ASSERT_TRUE(waitUntilQuiet());
    clickAt(cropButton);
    ASSERT_TRUE(waitUntil(cropShown)) << "the crop panel opens";
    ASSERT_TRUE(waitUntilQuiet());

    clickAt(crop->squareSegment());
    clickAt(crop->applyButton());
    const std::optional<std::pair<int, int>> ok = settledQuestionOk(window);
    ASSERT_TRUE(ok) << "\"Crop Image?\" is asked and has come to rest";
    clickAt(*ok);

    EXPECT_TRUE(waitUntil([&] { return rowsAre(defaults) && !findCropPanel(*capture); }))
        << "the crop panel goes and the layers are the defaults again";
    const std::optional<juce::Rectangle<int>> after = settledPicture();
    ASSERT_TRUE(after);
    EXPECT_NEAR(static_cast<double>(after->getWidth()) / after->getHeight(), 1.0, 0.03) << "the photo is square";
    stop(program.pid);
}

// The crop panel of the smallest window, 1024 x 660 on a 1920 x 1080 screen, is smaller than
// two thirds of the screen's height, so that it lies in the window with its segments and
// "Apply" shown: "Square" and "Apply" then crop the 600 x 400 photo square.
TEST_F(ProgramWindowTest, CropInTheSmallestWindowShowsApplyInsideTheWindowAndCrops)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    const ShownProgram program = startOnTheSamplePhoto(1024, 660);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;
    const unsigned long id = std::stoul(window);
    const auto clickAt = [&](std::pair<int, int> point)
    {
        driver.click(id, point.first, point.second);
        outputOf("xdotool mousemove 0 0");
    };

    LayersPanelView panel;
    std::optional<Capture> capture;
    const auto look = [&]
    {
        capture = captureWindow(window, folder / "window.xwd");
        return capture && panel.place(*capture, topBarRow(*capture));
    };
    const auto settledPicture = [&]() -> std::optional<juce::Rectangle<int>>
    {
        const std::optional<Capture> atRest = captureAtRest(
            [&] { return look() ? capture : std::nullopt; },
            [&](const Capture& shown) { return pictureOnTheCanvas(shown, panel).has_value(); });
        return atRest ? pictureOnTheCanvas(*atRest, panel) : std::nullopt;
    };
    const std::optional<juce::Rectangle<int>> before = settledPicture();
    ASSERT_TRUE(before);
    ASSERT_EQ(capture->width, 1024);
    ASSERT_EQ(capture->height, 660) << "the smallest window";
    EXPECT_NEAR(static_cast<double>(before->getWidth()) / before->getHeight(), 1.5, 0.05) << "the 600 x 400 photo";

    const std::pair<int, int> cropButton { capture->width / 2 - 275 + 25, 24 + 1 + 15 };
    std::optional<CropPanelView> crop;
    ASSERT_TRUE(waitUntilQuiet());
    clickAt(cropButton);
    const std::optional<Capture> opened = captureAtRest(
        [&] { return look() ? capture : std::nullopt; },
        [&](const Capture& shown) { return (crop = findCropPanel(shown)).has_value() && crop->showsApply(shown); });
    if (!opened && capture)
        keep(*capture, "crop-smallest-window");
    ASSERT_TRUE(opened) << "the crop panel opens whole inside the window, Apply shown";
    EXPECT_LT(crop->side, 720) << "two thirds of the screen's height would reach below the window";

    clickAt(crop->squareSegment());
    clickAt(crop->applyButton());
    const std::optional<std::pair<int, int>> ok = settledQuestionOk(window);
    ASSERT_TRUE(ok) << "\"Crop Image?\" is asked and has come to rest";
    clickAt(*ok);

    EXPECT_TRUE(waitUntil([&] { return look() && !findCropPanel(*capture); })) << "the crop panel goes";
    const std::optional<juce::Rectangle<int>> after = settledPicture();
    ASSERT_TRUE(after);
    EXPECT_NEAR(static_cast<double>(after->getWidth()) / after->getHeight(), 1.0, 0.03) << "the photo is square";
    stop(program.pid);
}

// The crop button opens the crop panel with the keys in it, so that Escape closes it, twice over.
// The panel asks for the keys only once it is on the screen: a debug build of the framework
// reports every component that asks while it is not (the sanitizer build runs this test).
TEST_F(ProgramWindowTest, TheCropPanelTakesTheKeysOnceShownAndEscapeClosesIt)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    programErrors = folder / "program-errors.txt";
    const ShownProgram program = startOnTheSamplePhoto(1100, 1000);
    ASSERT_FALSE(program.window.empty()) << "no window shows coffee.png";
    const std::string& window = program.window;
    const unsigned long id = std::stoul(window);

    LayersPanelView panel;
    std::optional<Capture> capture;
    const auto look = [&]
    {
        capture = captureWindow(window, folder / "window.xwd");
        return capture && panel.place(*capture, topBarRow(*capture));
    };
    ASSERT_TRUE(look());
    const std::pair<int, int> cropButton { capture->width / 2 - 275 + 25, 24 + 1 + 15 };
    const auto cropShown = [&] { return look() && findCropPanel(*capture).has_value(); };
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // A click leaves the pointer outside the window, where it changes no button's look.
        ASSERT_TRUE(actUntil(
            [&]
            {
                driver.click(id, cropButton.first, cropButton.second);
                outputOf("xdotool mousemove 0 0");
            },
            cropShown))
            << "the crop button opens the crop panel";
        ASSERT_TRUE(waitUntilQuiet());
        EXPECT_TRUE(pressUntil(
            window, "Escape", [&] { return look() && !findCropPanel(*capture); }, std::chrono::seconds(5)))
            << "Escape reaches the crop panel and closes it";
    }
    stop(program.pid);
    EXPECT_EQ(frameworkAssertions(textOf(programErrors)), std::vector<std::string>());
}

namespace
{
    // The program on a grey photo with a red square in its middle ("lights.png", 1200 x 800),
    // which tells where the photo is shown and how large, and the light tool chosen by its key.
    class LightToolWindowTest : public ProgramWindowTest
    {
    protected:
        // Starts the program on the photo; the settled capture that shows it.
        std::optional<Capture> startOnLightsPhoto()
        {
            EXPECT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
            writePhoto("lights.png", 1200, 800, juce::Colour(128, 128, 128), { 480, 280, 240, 240 });
            program = startOnPhoto("lights.png");
            window = program.window;
            if (window.empty())
                return std::nullopt;
            return settledCapture(window, [&](const Capture& capture) { return findRedMark(capture).has_value(); });
        }

        // Presses L until the bulbs show (the window takes no input while it renders): the
        // settled capture with the selected bulb, or none.
        std::optional<Capture> chooseLightToolByKey()
        {
            const auto bulbShown = [&]
            {
                const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                return now && findBulb(*now).has_value();
            };
            focusByClickBesideThePhoto(window);
            const bool shown = actUntil(
                [&]
                {
                    outputOf("xdotool windowfocus --sync " + window);
                    driver.type("l");
                },
                bulbShown);
            if (!shown)
                return std::nullopt;
            return settledCapture(window,
                                  [&](const Capture& capture) { return findBulb(capture) && findRedMark(capture); });
        }

        XDriver driver;
        ShownProgram program;
        std::string window;
    };
} // namespace

TEST_F(LightToolWindowTest, KeyLShowsTheSelectedBulbWhereItsLightPointsFrom)
{
    ASSERT_TRUE(driver.isOpen());
    const std::optional<Capture> shown = startOnLightsPhoto();
    ASSERT_TRUE(shown) << "no window shows lights.png";
    EXPECT_FALSE(findBulb(*shown)) << "no bulb before the light tool is chosen";

    // Both read from one capture of the settled view.
    const std::optional<Capture> lit = chooseLightToolByKey();
    ASSERT_TRUE(lit) << "the L key shows the bulbs";
    const RedMark square = *findRedMark(*lit);
    const RedMark bulb = *findBulb(*lit);
    // The default light comes from azimuth -0.375 at elevation 0.5: up and left
    // of the centre by cos(45 degrees) squared times 1.4142133 half sizes.
    const double zoom = square.width() / 240.0;
    const double reach = 0.5 * 1.4142133;
    EXPECT_NEAR(bulb.centreX, square.centreX - 600.0 * zoom * reach, 12.0);
    EXPECT_NEAR(bulb.centreY, square.centreY - 400.0 * zoom * reach, 12.0);
    stop(program.pid);
}

// The light's call-out, opened by the bulb's edit button and closed with Escape, after its
// controls' tooltip has shown: nothing of the call-out or the tooltip stays painted.
TEST_F(LightToolWindowTest, TheLightCalloutAndItsTooltipLeaveNothingPaintedWhenTheyClose)
{
    ASSERT_TRUE(driver.isOpen());
    ASSERT_TRUE(startOnLightsPhoto()) << "no window shows lights.png";
    const std::optional<Capture> lit = chooseLightToolByKey();
    ASSERT_TRUE(lit) << "the L key shows the bulbs";
    const RedMark bulb = *findBulb(*lit);

    // The edit button lies left of the bulb and a little above it.
    const std::pair<int, int> editButton { juce::roundToInt(bulb.centreX) - 25, juce::roundToInt(bulb.centreY) - 12 };
    std::optional<Capture> open;
    const auto calloutShown = [&]
    {
        const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
        return now && changedPixels(*lit, *now) > 500;
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, editButton); }, calloutShown) &&
                (open = settledChangeFrom(window, *lit)).has_value())
        << "the edit button opens the call-out";
    // The pointer rests on the light's colour chip, the call-out's white box, until its
    // tooltip ("Change light color.") has shown as a window of its own.
    std::optional<juce::Point<int>> chip;
    for (int y = 0; y < open->height && !chip; ++y)
        for (int x = 0, run = 0; x < open->width && !chip; ++x)
        {
            const bool white = open->at(x, y) == juce::Colours::white && lit->at(x, y) != juce::Colours::white;
            run = white ? run + 1 : 0;
            if (run == 30)
                chip = juce::Point<int>(x - 15, y + 8);
        }
    ASSERT_TRUE(chip) << "the call-out shows the light's white colour chip";
    const int windowsWithoutTip = freshState().windows;
    moveOver(window, { chip->x, chip->y });
    ASSERT_TRUE(waitUntil([&] { return freshState().windows > windowsWithoutTip; })) << "a tooltip shows";
    outputOf("xdotool windowfocus --sync " + window + " key Escape");
    parkPointer();

    // Once the call-out has gone the window shows what it showed before it opened.
    const juce::Rectangle<int> whole(lit->width, lit->height);
    std::optional<Capture> closed;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            closed = captureWindow(window, folder / "window.xwd");
            return closed && differingPixels(*lit, *closed, whole, 2) == 0;
        },
        std::chrono::seconds(10)))
        << (closed ? differingPixels(*lit, *closed, whole, 2) : -1) << " pixels still differ";
    stop(program.pid);
}

namespace
{
    // A new user's first session: the real program from a fresh home folder
    // through its main road, each step checked and left as a grab of the window
    // in the build's screenshots folder ("make screenshots" copies them to
    // docs/screenshots). Points on the screen come from the window's size and
    // the bounds the main screen gives its parts: under the 24-pixel menu bar,
    // the 33-pixel top bar and the 30-pixel tool row; the Adjust column (256 px)
    // at the right and the style browser (140 px) along the bottom; the canvas
    // between them.
    class NewUserTest : public ProgramWindowTest
    {
    protected:
        static constexpr int menuBarHeight = 24, browserHeight = 140;

        // A grab at rest (captureAtRest) that passes `wanted`; none when there is none
        // within `limit`. A failed grab looks the window up again by `title`, since the
        // window may be made anew when it takes a photo's name.
        std::optional<Capture> settledGrab(const std::function<bool(const Capture&)>& wanted = {},
                                           std::chrono::seconds limit = std::chrono::seconds(30))
        {
            std::optional<Capture> last;
            const std::optional<Capture> settled = captureAtRest(
                [&]
                {
                    last = captureWindow(window, folder / "window.xwd");
                    if (!last)
                        window = windowNamed(title);
                    return last;
                },
                wanted, limit);
            // What the screen showed instead, for the one who reads the failure.
            if (!settled && last)
                keep(*last, "unsettled");
            return settled;
        }

        // Where fitToView puts a photo of that size on the canvas: 95 % of the
        // canvas in the tighter direction, centred.
        static juce::Rectangle<int> fittedIn(juce::Rectangle<int> canvas, juce::Point<int> photo)
        {
            const float fit = std::min(canvas.getWidth() * 0.95f / static_cast<float>(photo.x),
                                       canvas.getHeight() * 0.95f / static_cast<float>(photo.y));
            const int width = static_cast<int>(static_cast<float>(photo.x) * fit);
            const int height = static_cast<int>(static_cast<float>(photo.y) * fit);
            return { canvas.getX() + static_cast<int>((static_cast<float>(canvas.getWidth()) - photo.x * fit) * 0.5f),
                     canvas.getY() + static_cast<int>((static_cast<float>(canvas.getHeight()) - photo.y * fit) * 0.5f),
                     width, height };
        }

        // The share of the box's pixels within 2 of `colour` in each channel.
        static double shareOf(const Capture& capture, juce::Rectangle<int> box, juce::Colour colour)
        {
            box = box.getIntersection({ capture.width, capture.height });
            if (box.isEmpty())
                return 0.0;
            int64_t same = 0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    same += std::abs(pixel.getRed() - colour.getRed()) <= 2 &&
                                    std::abs(pixel.getGreen() - colour.getGreen()) <= 2 &&
                                    std::abs(pixel.getBlue() - colour.getBlue()) <= 2
                                ? 1
                                : 0;
                }
            return static_cast<double>(same) / (static_cast<double>(box.getWidth()) * box.getHeight());
        }

        // The mean difference per channel between two grabs inside the box.
        static double meanDifference(const Capture& a, const Capture& b, juce::Rectangle<int> box)
        {
            box = box.getIntersection({ std::min(a.width, b.width), std::min(a.height, b.height) });
            if (box.isEmpty())
                return 0.0;
            int64_t sum = 0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const juce::Colour p = a.at(x, y), q = b.at(x, y);
                    sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                           std::abs(p.getBlue() - q.getBlue());
                }
            return static_cast<double>(sum) / (3.0 * box.getWidth() * box.getHeight());
        }

        // Two grabs compared over `side` x `side` blocks of the box, by the average colours
        // of the blocks: what the whole box shares (one picture a little darker than the
        // other), as the mean per channel of how far its average colour moved, and where
        // things lie, as the mean difference per channel beyond that shared move.
        struct BlockDifference
        {
            double shared = 0.0, beyondShared = 0.0;
        };
        static BlockDifference blockDifference(const Capture& a, const Capture& b, juce::Rectangle<int> box, int side)
        {
            box = box.getIntersection({ std::min(a.width, b.width), std::min(a.height, b.height) });
            std::vector<std::array<int64_t, 3>> blockSums;
            std::array<int64_t, 3> shared {};
            for (int top = box.getY(); top + side <= box.getBottom(); top += side)
                for (int left = box.getX(); left + side <= box.getRight(); left += side)
                {
                    std::array<int64_t, 3> sums {};
                    for (int y = top; y < top + side; ++y)
                        for (int x = left; x < left + side; ++x)
                        {
                            const juce::Colour p = a.at(x, y), q = b.at(x, y);
                            sums[0] += p.getRed() - q.getRed();
                            sums[1] += p.getGreen() - q.getGreen();
                            sums[2] += p.getBlue() - q.getBlue();
                        }
                    for (size_t c = 0; c < 3; ++c)
                        shared[c] += sums[c];
                    blockSums.push_back(sums);
                }
            BlockDifference difference;
            if (blockSums.empty())
                return difference;
            const double count = static_cast<double>(blockSums.size()), pixels = 3.0 * side * side * count;
            for (const std::array<int64_t, 3>& sums : blockSums)
                for (size_t c = 0; c < 3; ++c)
                    difference.beyondShared +=
                        std::abs(static_cast<double>(sums[c]) - static_cast<double>(shared[c]) / count);
            difference.beyondShared /= pixels;
            for (size_t c = 0; c < 3; ++c)
                difference.shared += std::abs(static_cast<double>(shared[c]));
            difference.shared /= pixels;
            return difference;
        }

        // Whether the picture (backdrop-coloured almost nowhere inside) fills `fitted`
        // with the canvas's backdrop further out than the picture's shadow reaches.
        static bool pictureFills(const Capture& capture, juce::Rectangle<int> canvas, juce::Rectangle<int> fitted)
        {
            constexpr int shadowReach = 32;
            // The canvas reaches one pixel under the Adjust column and the style browser.
            canvas = canvas.withTrimmedRight(1).withTrimmedBottom(1);
            const juce::Colour backdrop = capture.at(canvas.getX() + 2, canvas.getY() + 2);
            if (shareOf(capture, fitted.reduced(3), backdrop) > 0.05)
                return false;
            const juce::Rectangle<int> clear = fitted.expanded(shadowReach);
            const juce::Rectangle<int> outside[] = { canvas.withRight(clear.getX()), canvas.withLeft(clear.getRight()),
                                                     canvas.withBottom(clear.getY()),
                                                     canvas.withTop(clear.getBottom()) };
            for (const juce::Rectangle<int>& part : outside)
                if (!part.getIntersection(canvas).isEmpty() &&
                    shareOf(capture, part.getIntersection(canvas), backdrop) < 0.98)
                    return false;
            return true;
        }

        // The middle of the yellow that `drawn` paints over `plain` inside the box (at
        // least 50 pixels: the light tool's selected bulb); none when there is none.
        // Only a plain change counts, and the middle is the median: a picture rendered
        // again differs a little in its own yellow, which must not pull the bulb away.
        static std::optional<juce::Point<int>> drawnOver(const Capture& plain, const Capture& drawn,
                                                         juce::Rectangle<int> box)
        {
            const auto yellow = [](juce::Colour pixel)
            { return pixel.getRed() > 200 && pixel.getGreen() > 160 && pixel.getBlue() < 130; };
            const auto changed = [](juce::Colour p, juce::Colour q)
            {
                return std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                           std::abs(p.getBlue() - q.getBlue()) >
                       60;
            };
            box = box.getIntersection({ std::min(plain.width, drawn.width), std::min(plain.height, drawn.height) });
            std::vector<int> xs, ys;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                    if (changed(plain.at(x, y), drawn.at(x, y)) && yellow(drawn.at(x, y)))
                    {
                        xs.push_back(x);
                        ys.push_back(y);
                    }
            if (xs.size() < 50)
                return std::nullopt;
            const auto median = [](std::vector<int>& values)
            {
                std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                                 values.end());
                return values[values.size() / 2];
            };
            return juce::Point<int>(median(xs), median(ys));
        }

        // A drag paced as a hand makes it, in ten moves 50 ms apart.
        void dragAtHandPace(juce::Point<int> from, juce::Point<int> to)
        {
            const WindowPlace place = placeOf(window);
            std::string moves;
            for (int step = 1; step <= 10; ++step)
            {
                const juce::Point<int> at = from + (to - from) * step / 10;
                moves += " mousemove " + std::to_string(place.x + at.x) + " " + std::to_string(place.y + at.y) +
                         " sleep 0.05";
            }
            outputOf("xdotool mousemove " + std::to_string(place.x + from.x) + " " + std::to_string(place.y + from.y) +
                     " sleep 0.05 mousedown 1" + moves + " mouseup 1");
            parkPointer();
        }

        // Clicks a point of the main component (below the menu bar).
        void clickMain(int x, int y) { clickAt(window, { x, menuBarHeight + y }); }

        TestHttpServer server;
        std::string title = "Zarnello Pro";
        std::string window;
    };
} // namespace

TEST_F(NewUserTest, ANewUserOpensThePhotoCutsItMovesAPieceLightsItSavesAPresetAndThePictureAndQuits)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    XDriver driver;
    ASSERT_TRUE(driver.isOpen());
    // One news item on the local server; the settings hold only its address.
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
    const std::filesystem::path photo = folder / "home" / "coffee.png";
    std::filesystem::copy_file(ZP_SAMPLE_PHOTO, photo);
    const juce::Image original =
        SxPNGImageFormat().decodeImage(*juce::File(juce::String(photo.string())).createInputStream());
    ASSERT_TRUE(original.isValid());
    const juce::Point<int> photoSize(original.getWidth(), original.getHeight());
    const juce::StringArray defaults = defaultPresets();

    // 1. First start: the placeholder in the middle of the canvas, the default
    // presets in the strip, the news button with its badge.
    const pid_t program = start({});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed(title)).empty(); }));
    // The program places its window once more after it shows it, and keeps its own
    // place from then on (in the settings): the window is sized after that. On a busy
    // machine the program may miss a size the X server gave the window (its screen
    // stays at the old size, black beside it); a size given again goes elsewhere first.
    ASSERT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("windowSavedState") != std::string::npos; }));
    const auto filled = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && capture->width == 1280 && capture->height == 800 &&
               capture->at(1275, 795) != juce::Colours::black && capture->at(1275, 30) != juce::Colours::black;
    };
    ASSERT_TRUE(waitUntil(
        [&]
        {
            outputOf("xdotool windowsize --sync " + window + " 1270 790");
            outputOf("xdotool windowsize --sync " + window + " 1280 800");
            return waitUntil(filled, std::chrono::seconds(5));
        }))
        << "the screen fills the 1280 x 800 window";
    std::optional<Capture> shown = settledGrab(
        [&](const Capture& capture)
        { return capture.width == 1280 && showsNewsBadge(capture) && showsThumbnails(capture, defaults.size()); });
    ASSERT_TRUE(shown) << "the first screen with the news badge and " << defaults.size() << " presets";
    {
        const juce::Rectangle<int> canvas = canvasIn(*shown);
        const juce::Rectangle<int> placeholder = juce::Rectangle<int>(273, 273).withPosition(
            canvas.getX() + canvas.getWidth() / 2 - 136, canvas.getY() + canvas.getHeight() / 2 - 136);
        const juce::Colour backdrop = shown->at(canvas.getX() + 2, canvas.getY() + 2);
        EXPECT_LT(shareOf(*shown, placeholder, backdrop), 0.9) << "the placeholder is drawn in its box";
        EXPECT_EQ(shareOf(*shown, placeholder.expanded(3).withHeight(3), backdrop), 1.0) << "nothing above it";
        EXPECT_EQ(shareOf(*shown, placeholder.expanded(3).withWidth(3), backdrop), 1.0) << "nothing left of it";
    }
    EXPECT_EQ(server.countOf("/news_inapp/desktop.newslist"), 1);
    keep(*shown, "01-first-start");

    // 2. The photo button, the open dialog, the photo's full path typed and Return.
    std::string dialog;
    ASSERT_TRUE(actUntil([&] { clickMain(16 + 25, 1 + 15); },
                         [&] { return !(dialog = windowNamed("Image Selection")).empty(); }))
        << "the open dialog";
    // As in the save dialog below, a path typed before the name box took the keys is typed again.
    title = "coffee.png";
    ASSERT_TRUE(waitUntil(
        [&]
        {
            if (!(dialog = windowNamed("Image Selection")).empty())
            {
                outputOf("xdotool windowfocus --sync " + dialog + " key ctrl+a");
                typeAndReturn(dialog, photo.string());
            }
            return waitUntil([&] { return !(window = windowNamed(title)).empty(); }, std::chrono::seconds(10));
        }))
        << "the title names the photo";
    const auto fittedNow = [&](const Capture& capture) { return fittedIn(canvasIn(capture), photoSize); };
    shown = settledGrab([&](const Capture& capture)
                        { return pictureFills(capture, canvasIn(capture), fittedNow(capture)); });
    ASSERT_TRUE(shown) << "the puzzle fills the fitted rectangle";
    const juce::Rectangle<int> picture = fittedNow(*shown);
    keep(*shown, "02-open-photo");

    // 3. "Auto Generate", "Puzzle Size" dragged to about a quarter, "Apply": the canvas is cut anew.
    const Capture uncut = *shown;
    const juce::Colour autoGenerateFill(78, 197, 214), applyFill(79, 195, 212);
    std::optional<juce::Point<int>> autoGenerate, apply;
    ASSERT_TRUE(settledGrab([&](const Capture& capture)
                            { return (autoGenerate = runOf(capture, autoGenerateFill, 150, 300)).has_value(); }));
    // The window takes no input while a render runs: a click lost then is made again.
    const auto applyShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && runOf(*capture, applyFill, 120, 300).has_value();
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, { autoGenerate->x, autoGenerate->y }); }, applyShown))
        << "Auto Generate opens the wizard";
    // The wizard slides in; its "Apply" ("50, 333, left + 150, top + 24", its fill's
    // first row 1 px inside) tells where the panel is, and so "Puzzle Size" ("0, 96,
    // left + 235, top + 24"), whose slider spans x 80 to 194 of the row, 34 px high from y = -4.
    shown =
        settledGrab([&](const Capture& capture) { return (apply = runOf(capture, applyFill, 120, 300)).has_value(); });
    ASSERT_TRUE(shown) << "the wizard with its Apply button";
    const juce::Point<int> wizard(apply->x - 125, apply->y - 334);
    const int sliderY = wizard.y + 96 + 13;
    driver.drag(std::stoul(window), { wizard.x + 80 + 57, sliderY }, { wizard.x + 80 + 114 / 4, sliderY });
    const std::optional<Capture> dragged = settledGrab();
    ASSERT_TRUE(dragged);
    keep(*dragged, "03-auto-generate");
    const auto wizardClosed = [&](const Capture& capture)
    { return !runOf(capture, applyFill, 120, 300) && runOf(capture, autoGenerateFill, 150, 300); };
    // The wizard's preview renders after the move, and the window takes no input while a
    // render runs: a click lost then is made again.
    const auto shows = [&](const std::function<bool(const Capture&)>& wanted)
    {
        return [&, wanted]
        {
            const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
            return now && wanted(*now);
        };
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, { apply->x, apply->y }); }, shows(wizardClosed)) &&
                settledGrab(wizardClosed).has_value())
        << "Apply closes the wizard";
    shown = settledGrab([&](const Capture& capture)
                        { return wizardClosed(capture) && meanDifference(uncut, capture, picture) > 2.0; });
    ASSERT_TRUE(shown) << "the canvas is cut anew";

    // 4. The piece tool: the piece under the picture's middle dragged by (60, 40); the
    // undo button brings back the canvas before the move, the redo button the moved
    // one. Canvases are compared with the hand tool current, which draws no handles.
    ASSERT_TRUE(chooseHandTool(window));
    const std::optional<Capture> unmoved = settledGrab();
    ASSERT_TRUE(unmoved);
    ASSERT_TRUE(chooseTool(window, 1)) << "the piece tool";
    // A click on the canvas beside the picture selects no piece (the jigsaw selects one as it opens).
    const juce::Rectangle<int> around = picture.expanded(20);
    clickAt(window, { picture.getX() / 2, picture.getCentreY() });
    ASSERT_TRUE(settledGrab([&](const Capture& capture) { return !handlesIn(capture, around); }));
    const juce::Point<int> chosen = picture.getCentre();
    clickAt(window, { chosen.x, chosen.y });
    std::optional<juce::Rectangle<int>> handles;
    ASSERT_TRUE(settledGrab(
        [&](const Capture& capture)
        {
            handles = handlesIn(capture, around);
            return handles && handles->expanded(2).contains(chosen);
        }))
        << "the piece under the point is selected";
    const juce::Point<int> from = handles->getCentre(), to = from + juce::Point<int>(60, 40);
    driver.drag(std::stoul(window), { from.x, from.y }, { to.x, to.y });
    ASSERT_TRUE(settledGrab(
        [&](const Capture& capture)
        {
            const std::optional<juce::Rectangle<int>> now = handlesIn(capture, around);
            return now && std::abs(now->getCentreX() - to.x) <= 3 && std::abs(now->getCentreY() - to.y) <= 3;
        }))
        << "the handles follow the piece";
    ASSERT_TRUE(chooseHandTool(window));
    const std::optional<Capture> moved = settledGrab();
    ASSERT_TRUE(moved);
    const auto block = [](juce::Point<int> centre) { return juce::Rectangle<int>(15, 15).withCentre(centre); };
    EXPECT_GT(meanDifference(*unmoved, *moved, block(from)), 8.0) << "the piece left its place";
    EXPECT_GT(meanDifference(*unmoved, *moved, block(to)), 8.0) << "the piece came to its new place";
    // The window takes no input while a render runs: a click lost then is made again, but
    // only then. A click that landed changes the canvas where the piece arrived, however long
    // the render after it takes; a second click would step the history once more. A step
    // makes the piece tool current again, and the hand tool takes its handles away before the
    // canvases are compared.
    std::string canvasShown;
    const auto clickUntilShown = [&](int x, const Capture& from, const Capture& wanted)
    {
        const auto stepped = [&](const Capture& capture) { return meanDifference(from, capture, block(to)) > 8.0; };
        std::optional<Capture> now;
        if (actUntil([&] { clickMain(x, 1 + 15); }, shows(stepped)) && settledGrab(stepped) && chooseHandTool(window))
            now = settledGrab([&](const Capture& capture) { return meanDifference(wanted, capture, picture) < 0.5; });
        if (const std::optional<Capture> last = captureWindow(window, folder / "window.xwd"); !now && last)
            canvasShown = "; the canvas differs by " + std::to_string(meanDifference(wanted, *last, picture)) +
                          " from the one wanted, " + std::to_string(meanDifference(uncut, *last, picture)) +
                          " from the uncut one and " + std::to_string(meanDifference(from, *last, picture)) +
                          " from the one before the click";
        return now;
    };
    const int middle = moved->width / 2 - 25;
    const std::optional<Capture> undone = clickUntilShown(middle - 200 + 70 + 25, *moved, *unmoved);
    ASSERT_TRUE(undone) << "the undo button brings back the canvas before the move" << canvasShown;
    shown = clickUntilShown(middle - 140 + 70 + 25, *undone, *moved);
    ASSERT_TRUE(shown) << "the redo button brings back the moved piece" << canvasShown;
    keep(*shown, "04-move-piece");

    // 5. The light tool: its bulb dragged across the canvas changes the shading. The
    // bulb is what the light tool draws over the canvas that the hand tool leaves plain.
    ASSERT_TRUE(chooseHandTool(window));
    const std::optional<Capture> unlit = settledGrab();
    ASSERT_TRUE(unlit);
    ASSERT_TRUE(chooseTool(window, 3)) << "the light tool";
    std::optional<juce::Point<int>> bulb;
    const std::optional<Capture> withBulb = settledGrab(
        [&](const Capture& capture) { return (bulb = drawnOver(*unlit, capture, canvasIn(capture))).has_value(); });
    ASSERT_TRUE(withBulb) << "the bulb shows";
    const juce::Point<int> bulbTo = picture.getCentre() * 2 - *bulb;
    // The window takes no input while a render runs: a drag lost then is made again,
    // and only then; a drag that landed moved the bulb away from where the next would start.
    const auto lightMoved = [&](const Capture& capture) { return meanDifference(*withBulb, capture, picture) > 2.0; };
    ASSERT_TRUE(actUntil([&] { dragAtHandPace(*bulb, bulbTo); }, shows(lightMoved)) && settledGrab(lightMoved))
        << "the light follows the bulb";
    ASSERT_TRUE(chooseHandTool(window));
    const std::optional<Capture> lit = settledGrab();
    ASSERT_TRUE(lit);
    EXPECT_GT(meanDifference(*unlit, *lit, picture), 2.0) << "the shading changes";
    ASSERT_TRUE(chooseTool(window, 3));
    shown = settledGrab(
        [&](const Capture& capture)
        {
            const std::optional<juce::Point<int>> now = drawnOver(*lit, capture, canvasIn(capture));
            return now && now->getDistanceFrom(bulbTo) < 15;
        });
    ASSERT_TRUE(shown) << "the bulb stays where it was dropped";
    keep(*shown, "05-light");
    ASSERT_TRUE(chooseHandTool(window));

    // 6. The browser's save button (44 px square, 103 px from the right, 8 px above
    // the browser), "Newcomer" typed, Return: a preset file with its picture and the
    // chosen puzzle size, and its thumbnail in the strip.
    clickAt(window, { lit->width - 103 + 22, lit->height - browserHeight - 8 + 22 });
    ASSERT_TRUE(settledChangeFrom(window, *lit)) << "the naming dialog";
    typeAndReturn(window, "Newcomer");
    const std::filesystem::path preset = effectPresets() / "Newcomer.pre";
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::is_regular_file(preset); })) << "no preset saved";
    shown = settledGrab([&](const Capture& capture) { return showsThumbnails(capture, defaults.size() + 1); });
    ASSERT_TRUE(shown) << "the strip shows the new preset";
    keep(*shown, "06-save-preset");
    const std::optional<juce::Image> presetPicture = presetPictureOf(preset);
    ASSERT_TRUE(presetPicture);
    EXPECT_EQ(presetPicture->getWidth(), 400);
    EXPECT_EQ(presetPicture->getHeight(), 400);
    const LoadedPreset newcomer(juce::File(juce::String(photo.string())), juce::File(juce::String(preset.string())));
    ASSERT_NE(newcomer.jigsaw, nullptr);
    EXPECT_NEAR(newcomer.jigsaw->getPuzzleData().tileSize, 0.25, 0.08);

    // 7. The save button, the save dialog, "result.jpg": the photo's size and
    // resolution, and the picture the canvas shows with the hand tool current.
    const std::optional<Capture> reference = settledGrab();
    ASSERT_TRUE(reference);
    ASSERT_TRUE(actUntil([&] { clickMain(82 + 25, 1 + 15); },
                         [&] { return !(dialog = windowNamed("Save Image Location")).empty(); }))
        << "the save dialog";
    // The dialog's name box takes the keys once the dialog has the focus: a name typed
    // before that is typed again while the dialog is open.
    const std::filesystem::path result = folder / "home" / "result.jpg";
    ASSERT_TRUE(waitUntil(
        [&]
        {
            if (!(dialog = windowNamed("Save Image Location")).empty())
            {
                outputOf("xdotool windowfocus --sync " + dialog + " key ctrl+a");
                typeAndReturn(dialog, "result.jpg");
            }
            return waitUntil([&] { return std::filesystem::is_regular_file(result); }, std::chrono::seconds(10));
        }))
        << "no result.jpg";
    const juce::Image saved =
        SxJPEGImageFormat().decodeImage(*juce::File(juce::String(result.string())).createInputStream());
    ASSERT_TRUE(saved.isValid());
    EXPECT_EQ(saved.getWidth(), photoSize.x);
    EXPECT_EQ(saved.getHeight(), photoSize.y);
    // A JPEG holds whole dots per inch, a PNG dots per metre (96.012 for 96).
    EXPECT_NEAR(static_cast<double>((*saved.getProperties())["resX"]),
                static_cast<double>((*original.getProperties())["resX"]), 0.5);
    {
        const juce::Image scaled =
            saved.rescaled(picture.getWidth(), picture.getHeight(), juce::Graphics::highResamplingQuality);
        Capture savedOnCanvas = *reference;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                savedOnCanvas
                    .pixels[static_cast<size_t>((picture.getY() + y) * savedOnCanvas.width + picture.getX() + x)] =
                    scaled.getPixelAt(x, y);
        // The saved picture is rendered at the photo's own size, smaller than the preview here:
        // each seam's one-pixel rims of lighting and shadow take a larger share of it, so
        // pixel by pixel the two differ by more than they do block by block, and with some of
        // the random looks a new photo's jigsaw takes the whole saved picture is darker (by
        // up to 7.5 levels per channel in the runs measured, under 1 with others). The user
        // must find the jigsaw they saw: the whole no more than a little darker or lighter,
        // and beyond that the blocks as on the canvas (2.8 to 4.4 levels apart in those runs).
        // At this scale a right save cannot be told from one before the move or the light:
        // those canvases were 2.9 to 6.5 levels apart from it.
        const double pixels = meanDifference(savedOnCanvas, *reference, picture);
        const BlockDifference blocks = blockDifference(savedOnCanvas, *reference, picture, 16);
        EXPECT_LE(blocks.shared, 10.0) << "the saved picture is as light as the canvas (" << blocks.shared
                                       << " levels apart)";
        EXPECT_LE(blocks.beyondShared, 6.0)
            << "the saved picture is what the canvas shows (" << blocks.beyondShared << " per block beyond "
            << blocks.shared << " for the whole, " << pixels << " per pixel)";
    }
    // The grab waits until the window shows again what it showed before the dialog. The
    // preview rendered again after the full-size render differs a little (about 2 levels
    // on average with many pieces); the dialog's picture left on the screen differs by far more.
    const juce::Rectangle<int> whole(reference->width, reference->height);
    shown =
        settledGrab([&](const Capture& capture)
                    { return capture.width == reference->width && meanDifference(*reference, capture, whole) < 4.0; });
    ASSERT_TRUE(shown) << "the window shows the canvas again once the dialog has closed";
    keep(*shown, "07-save-photo");

    // 8. Ctrl+Q: the program ends at once, cleanly, and keeps its window's place.
    keep(*shown, "08-quit");
    outputOf("xdotool windowfocus --sync " + window + " key ctrl+q");
    const std::optional<int> status = waitForEnd(program, std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still running 10 s after Ctrl+Q";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const std::filesystem::path dumps = crashDumps();
    EXPECT_TRUE(!std::filesystem::exists(dumps) || std::filesystem::is_empty(dumps)) << "a crash dump";
    EXPECT_NE(textOf(settingsFile()).find("windowSavedState"), std::string::npos);
}

namespace
{
    // The program meeting damaged or hostile files of its own, and a crash.
    class StoredFilesTest : public ProgramWindowTest
    {
    protected:
        // How many pixels of the whole window above the style browser, the Adjust column included,
        // differ from `before` by more than `tolerance` in a channel (a render of the same
        // canvas may differ by a level or two).
        static int changedAboveTheBrowser(const Capture& before, const Capture& after, int tolerance = 0)
        {
            return differingPixels(before, after, { after.width, after.height - 150 }, tolerance);
        }

        // The window's capture at rest, judged above the style browser; none if it never is.
        std::optional<Capture> settledWindow(const std::string& window)
        {
            return captureAtRest([&] { return captureWindow(window, folder / "window.xwd"); }, nullptr, startLimit,
                                 [](const Capture& previous, const Capture& current)
                                 { return changedAboveTheBrowser(previous, current) == 0; });
        }
    };
} // namespace

TEST_F(StoredFilesTest, ADamagedSettingsFileIsKeptAsideAndTheProgramStartsWithWhatCouldBeRead)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const int presets = defaultPresets().size();
    const std::string nested = deeplyNestedSettings();
    // Cut off in the middle of its last value: the style browser's closed state before it is kept.
    const std::string cutOff = settingsCutOffInAValue();
    const struct
    {
        const char* name;
        const std::string& text;
        bool browserOpen;
    } cases[] = { { "50,000 nested elements", nested, true }, { "cut off in a value", cutOff, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "home");
        std::filesystem::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile(), std::ios::binary) << c.text;

        const pid_t program = start({});
        ASSERT_GT(program, 0);
        std::string window;
        ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); })) << "no window";
        if (c.browserOpen)
        {
            EXPECT_TRUE(waitUntil(
                [&]
                {
                    const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
                    return capture && showsThumbnails(*capture, presets);
                }))
                << "the defaults: the style browser opens with the shipped presets";
        }
        else
        {
            // Once the window is at rest, the browser would have slid in.
            const std::optional<Capture> capture = settledWindow(window);
            ASSERT_TRUE(capture);
            EXPECT_FALSE(showsThumbnails(*capture, presets)) << "the kept value: the style browser stays closed";
        }
        EXPECT_EQ(textOf(settingsFile().string() + ".damaged"), c.text) << "the damaged file is kept as it was";
        EXPECT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("65541") != std::string::npos; }))
            << "a new settings file is written";
        if (!c.browserOpen)
            EXPECT_NE(textOf(settingsFile()).find("name=\"PresetManagerOpened\" val=\"\""), std::string::npos)
                << textOf(settingsFile());
        stop(program);
    }
}

TEST_F(StoredFilesTest, AnUnreadablePresetLeavesTheWindowAsItWasAndSaysSo)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    // Any shipped preset will do: the one in the browser's third slot.
    juce::StringArray defaults = defaultPresets();
    ASSERT_GE(defaults.size(), 3);
    defaults.sort(true);
    const int chosenSlot = 2;

    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaults.size(), program, shown));
    const std::string& window = program.window;
    // A tooltip left from the start goes once the pointer has passed over the menu bar: the
    // main window is the only one left.
    const WindowPlace place = placeOf(window);
    moveOver(window, { place.width / 2, 12 });
    parkPointer();
    ASSERT_TRUE(waitUntil([&] { return freshState().windows == 1; })) << "a tooltip stays";
    // The piece the canvas last saw under the pointer (the display starts it in the middle of the
    // screen) keeps its hover outline until the pointer moves over the canvas again: the pointer
    // rests on the canvas's grey margin left of the photo, where no piece is, before each capture.
    const std::pair<int, int> margin { 30, place.height / 2 };
    moveOver(window, margin);
    shown = settledWindow(window);
    ASSERT_TRUE(shown);
    const std::vector<int> toolsBefore = orangeButtons(*shown);

    // Damaged on disk after the browser has shown its picture: cut off in its pairs.
    const std::filesystem::path preset = effectPresets() / defaults[chosenSlot].toStdString();
    const std::string bytes = textOf(preset);
    ASSERT_GT(bytes.size(), 40u);
    std::ofstream(preset, std::ios::binary | std::ios::trunc) << bytes.substr(0, 30);

    ASSERT_TRUE(clickThumbnailUntilChanged(window, defaults.size(), chosenSlot))
        << "nothing said the preset could not be read";

    // The message's OK button: the alert slides down to 25 px above the main component's top, under the
    // 24-pixel menu bar, and its 97 x 31 button lies 20 px above its bottom, 200 px down.
    clickAt(window, { place.width / 2, 24 - 25 + 200 - 20 - 31 / 2 });
    // The button lies over the pieces: the pointer goes back to the margin, and the outline of the
    // piece under the button goes. Then every pixel of the canvas's picture, the Adjust column and the tool row is judged,
    // each channel within a few levels of a canvas drawn again.
    moveOver(window, margin);
    const auto changed = [&](const Capture& capture)
    { return differingPixels(*shown, capture, { capture.width, capture.height - 150 }, 16); };
    std::optional<Capture> last;
    const std::optional<Capture> after = captureAtRest(
        [&] { return last = captureWindow(window, folder / "window.xwd"); },
        [&](const Capture& capture) { return changed(capture) == 0; });
    EXPECT_TRUE(after) << "the canvas, the Adjust column and the tool row are as before the click ("
                       << (last ? changed(*last) : -1) << " pixels changed)";
    // A button the pointer passed during a render may keep its orange over look: only the chosen
    // tool's button is judged.
    ASSERT_FALSE(toolsBefore.empty()) << "a tool is chosen before the click";
    if (after)
        for (const int slot : toolsBefore)
            EXPECT_TRUE(showsOrangeButton(*after, slot)) << "the current tool is kept (slot " << slot << ")";
    stop(program.pid);
}

TEST_F(StoredFilesTest, ACrashInsideTheAllocatorEndsTheProgramAndTheNextStartRunsNormally)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator replaces the one this crash happens in";
#endif
#endif
    // The crash comes a second after the window is up; its dump is written first.
    const pid_t crashing = start({}, {}, { std::string(platform::crashInAllocatorVariable) + "=1" });
    ASSERT_GT(crashing, 0);
    const std::filesystem::path dumps = crashDumps();
    const auto dumpCount = [&]
    {
        std::error_code error;
        return std::distance(std::filesystem::directory_iterator(dumps, error), {});
    };
    ASSERT_TRUE(waitUntil([&] { return dumpCount() > 0; })) << "no crash dump";
    const std::optional<int> status = waitForEnd(crashing, std::chrono::seconds(5));
    ASSERT_TRUE(status) << "the crashed program still runs 5 s after its dump";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGABRT);
    EXPECT_EQ(dumpCount(), 1);
    // No shared memory of its window is left: the display lets go of it once it has seen the
    // program's connection close.
    EXPECT_TRUE(waitUntil([&] { return sharedMemoryCreatedBy(crashing).all == 0; }, std::chrono::seconds(30)))
        << sharedMemoryCreatedBy(crashing).all << " segments of the crashed program are left";

    // The notice says so; its OK ends it.
    std::string notice;
    EXPECT_TRUE(waitUntil([&] { return !(notice = windowNamed("Exception")).empty(); })) << "no crash notice";
    if (!notice.empty())
    {
        outputOf("xdotool windowfocus --sync " + notice + " key Return");
        EXPECT_TRUE(waitUntil([&] { return windowNamed("Exception").empty(); }, std::chrono::seconds(10)));
        if (!windowNamed("Exception").empty())
            outputOf("kill $(xdotool getwindowpid " + notice + ")");
    }

    // The lock the crashed program held is taken by the next start, which shows its window.
    const pid_t next = start({});
    ASSERT_GT(next, 0);
    EXPECT_TRUE(waitUntil([&] { return !windowNamed("Zarnello Pro").empty(); })) << "the next start shows no window";
    EXPECT_FALSE(waitForEnd(next, std::chrono::milliseconds(0)).has_value()) << "the next start ended";
    stop(next);
}
