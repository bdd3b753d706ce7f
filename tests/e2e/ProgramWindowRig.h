#pragma once

#include "CaptureEvidence.h"
#include "ChildProgram.h"
#include "ResourcePack.h"
#include "TestFiles.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

// The real program started on the display by a window test, and what such a
// test does with it: the pointer and keys through xdotool, captures of its
// window, and waits for what the window shows.
namespace testing_support
{
    constexpr auto startLimit = std::chrono::seconds(60);

    // The standard output of a shell command.
    inline std::string outputOf(const std::string& command)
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
    inline std::string windowNamed(const std::string& title)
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

    inline WindowPlace placeOf(const std::string& id)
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

    inline std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // What the program reports of itself when a test asks for it (its ZP_TEST_STATE_REPORT
    // file): what the screen cannot tell, such as work still to come.
    struct ProgramState
    {
        bool read = false;
        std::string title;
        std::string timers; // the ids of the deferred work still to fire, or empty
        bool rendering = false;
        int animating = 0, alerts = 0, windows = 0;
        long long tick = -1;

        // Nothing left that changes the window by itself: no deferred work to fire, no
        // render running, nothing moving, no alert with an answer still to give.
        bool quiet() const { return read && timers.empty() && !rendering && animating == 0 && alerts == 0; }

        static ProgramState from(const std::string& report)
        {
            ProgramState state;
            std::istringstream lines(report);
            for (std::string line; std::getline(lines, line);)
            {
                const size_t colon = line.find(": ");
                const std::string key = line.substr(0, colon),
                                  value = colon == std::string::npos ? "" : line.substr(colon + 2);
                const auto number = [&] { return value.empty() ? 0 : std::stoi(value); };
                if (key == "title")
                    state.title = value;
                else if (key == "timers")
                    state.timers = value;
                else if (key == "rendering")
                    state.rendering = number() != 0;
                else if (key == "animating")
                    state.animating = number();
                else if (key == "alerts")
                    state.alerts = number();
                else if (key == "windows")
                    state.windows = number();
                else if (key == "tick")
                {
                    state.tick = std::stoll(value);
                    state.read = true; // the last line: the report is whole
                }
            }
            return state;
        }
    };

    // The middle of the first horizontal run of at least minLength pixels of the colour in the
    // capture's rightmost `band` columns; none when there is no such run.
    inline std::optional<juce::Point<int>> runOf(const Capture& capture, juce::Colour colour, int minLength, int band)
    {
        for (int y = 0; y < capture.height; ++y)
        {
            int run = 0;
            for (int x = std::max(0, capture.width - band); x <= capture.width; ++x)
            {
                if (x < capture.width && capture.at(x, y) == colour)
                    ++run;
                else if (run >= minLength)
                    return juce::Point<int>(x - run / 2 - 1, y);
                else
                    run = 0;
            }
        }
        return std::nullopt;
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
            evidence.clear();
            // The pointer rests where an earlier test left it.
            parkPointer();
        }

        void TearDown() override
        {
            if (HasFailure())
            {
                evidence.keepFor(*testing::UnitTest::GetInstance()->current_test_info());
                printCrashDumps();
            }
            for (pid_t pid : started)
                if (!waitForEnd(pid, std::chrono::milliseconds(0)))
                    stop(pid);
        }

        // A failed test shows where a program it started crashed: each dump's lines up to its
        // memory map (the signal, the registers, the backtrace).
        void printCrashDumps() const
        {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(crashDumps(), error))
            {
                std::cout << "Crash dump " << entry.path().filename().string() << ":\n";
                std::ifstream dump(entry.path());
                for (std::string line; std::getline(dump, line) && line != "maps:";)
                    std::cout << line << '\n';
            }
        }

        std::filesystem::path runtime() const { return folder / "run"; }
        // Where a started program leaves the dump of a crash.
        std::filesystem::path crashDumps() const { return folder / "home" / ".config" / "VoskariCommon" / "CrashDumps"; }
        std::filesystem::path instanceFolder() const { return runtime() / "zarnello-pro"; }
        std::filesystem::path settingsFile() const
        {
            return folder / "home" / ".config" / "Zarnello Pro" / "Zarnello Pro.plist";
        }

        // The program started with its own folders, the test's extraEnvironment and `environment`.
        pid_t start(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder = {},
                    std::vector<std::string> environment = {})
        {
            environment.push_back("HOME=" + (folder / "home").string());
            environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
            // Each start reports anew; a report left by an earlier start says nothing of this one.
            std::filesystem::remove(stateReport());
            environment.push_back("ZP_TEST_STATE_REPORT=" + stateReport().string());
            environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
            const StartedProgram program =
                startChild(ZP_PROGRAM, arguments, environmentWithout({ "HOME", "XDG_*" }, environment), false,
                           workingFolder, programErrors);
            started.push_back(program.pid);
            return program.pid;
        }

        struct ShownProgram
        {
            pid_t pid = -1;
            std::string window;
        };

        // The report of the program the test started last (TestStateReport).
        std::filesystem::path stateReport() const { return folder / "state-report"; }
        ProgramState programState() const { return ProgramState::from(textOf(stateReport())); }

        // The first report written after this call, which tells the state after anything the
        // test saw before the call; an unread state if none comes within `limit`.
        ProgramState freshState(std::chrono::seconds limit = startLimit) const
        {
            const long long seen = programState().tick;
            ProgramState state;
            waitUntil([&] { return (state = programState()).tick > seen; }, limit);
            return state.tick > seen ? state : ProgramState {};
        }

        // Waits until the program reports nothing left to do by itself (a pending fit, a render,
        // a panel still sliding), with `title` as its window's title when one is given; false
        // if that never happens.
        bool waitUntilQuiet(const std::string& title = {}, std::chrono::seconds limit = startLimit)
        {
            return waitUntil(
                [&]
                {
                    const ProgramState state = freshState(limit);
                    return state.quiet() && (title.empty() || state.title == title);
                },
                limit);
        }

        // Makes `act` (a click, a key) once the program is at rest and waits for `happened`: until
        // it holds, or until `perTry` has passed with the program at rest again, when the window
        // did not take the act (it takes no input while it renders). Whether it holds.
        template <typename Act, typename Condition>
        bool actOnceAtRest(Act&& act, Condition&& happened, std::chrono::seconds perTry)
        {
            if (happened())
                return true;
            if (!waitUntilQuiet() || happened())
                return happened();
            act();
            const auto retryAfter = std::chrono::steady_clock::now() + perTry;
            waitUntil([&]
                      { return happened() || (std::chrono::steady_clock::now() > retryAfter && freshState().quiet()); });
            return happened();
        }

        // actOnceAtRest again until `happened` holds: an act that landed is never made twice,
        // however slow the machine, since a slow effect keeps the program busy or `happened`
        // true. False if it never holds.
        template <typename Act, typename Condition>
        bool actUntil(Act&& act, Condition&& happened, std::chrono::seconds perTry = std::chrono::seconds(5))
        {
            return waitUntil([&] { return actOnceAtRest(act, happened, perTry); }, std::chrono::seconds(180));
        }

        // Presses `key` in the main window until the window of that title shows (actUntil): the
        // main window takes no keys while it renders. Its id, or an empty text.
        std::string dialogAfter(const std::string& window, const std::string& key, const std::string& title)
        {
            std::string dialog;
            actUntil([&] { outputOf("xdotool windowfocus --sync " + window + " key " + key); },
                     [&] { return !(dialog = windowNamed(title)).empty(); }, std::chrono::seconds(10));
            return dialog;
        }

        // The id of the window of that title once it shows; empty if it does not within `limit`.
        static std::string shownWithin(const std::string& title, std::chrono::seconds limit = startLimit)
        {
            std::string window;
            waitUntil([&] { return !(window = windowNamed(title)).empty(); }, limit);
            return window;
        }

        static bool goneWithin(const std::string& title, std::chrono::seconds limit = startLimit)
        {
            return waitUntil([&] { return windowNamed(title).empty(); }, limit);
        }

        // The program started on a photo in the test's folder, with the id of its
        // window once the photo's name is the title (empty if it never is). A photo
        // opened from the command line is fitted to the canvas once more when the Adjust
        // column and the style browser have taken their room: the program is left once
        // that fit and the photo's first render are done.
        ShownProgram startOnPhoto(const std::string& name)
        {
            ShownProgram shown;
            shown.pid = start({ name }, folder.path());
            if (shown.pid > 0 && waitUntil([&] { return !(shown.window = windowNamed(name)).empty(); }))
                EXPECT_TRUE(waitUntilQuiet(name)) << "the program never came to rest on " << name;
            return shown;
        }

        // The program started on the sample photo it comes with (as "coffee.png"), its window
        // sized to width x height; no window if the photo never shows.
        ShownProgram startOnTheSamplePhoto(int width, int height)
        {
            std::filesystem::copy_file(ZP_SAMPLE_PHOTO, folder / "coffee.png");
            ShownProgram program = startOnPhoto("coffee.png");
            if (!program.window.empty())
            {
                outputOf("xdotool windowsize --sync " + program.window + " " + std::to_string(width) + " " +
                         std::to_string(height));
                EXPECT_TRUE(waitUntilQuiet()) << "the program never came to rest at its new size";
            }
            return program;
        }

        // The tool row of a jigsaw, below the 24-pixel menu bar and the 33-pixel top bar:
        // the hand tool in slot 0, which draws nothing over the photo, where the jigsaw's
        // piece tool draws its selected piece's handles; the jigsaw's piece, image and
        // light tools follow it. The buttons are 24 x 24 at y = 3 in the row, 39 px apart
        // from x = 54.
        static constexpr int toolSlots = 4;
        static std::pair<int, int> toolButtonCentre(int slot) { return { 54 + 39 * slot + 12, 24 + 33 + 3 + 12 }; }

        // Whether the button in `slot` is drawn orange, as its down image is: while its
        // tool is chosen or the button pressed. The hand tool's over image is orange too.
        static bool showsOrangeButton(const Capture& capture, int slot)
        {
            const int left = toolButtonCentre(slot).first - 12, top = toolButtonCentre(slot).second - 12;
            if (capture.width < left + 24 || capture.height < top + 24)
                return false;
            for (int y = top; y < top + 24; ++y)
                for (int x = left; x < left + 24; ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    if (pixel.getRed() > 220 && pixel.getGreen() > 140 && pixel.getGreen() < 180 &&
                        pixel.getBlue() < 80)
                        return true;
                }
            return false;
        }

        // The slots of the buttons drawn orange.
        static std::vector<int> orangeButtons(const Capture& capture)
        {
            std::vector<int> slots;
            for (int slot = 0; slot < toolSlots; ++slot)
                if (showsOrangeButton(capture, slot))
                    slots.push_back(slot);
            return slots;
        }

        // Whether the capture shows the tool in `slot` chosen: its button is the one
        // drawn orange. One orange button among others tells nothing: the window tells a
        // button nothing of the pointer while a render runs, so a button the pointer
        // entered and left then keeps its over look.
        static bool showsToolChosen(const Capture& capture, int slot)
        {
            return orangeButtons(capture) == std::vector<int> { slot };
        }

        // Makes the tool in `slot` current and waits until its button shows it chosen;
        // false if it never does. The window takes no input while a render runs, so a
        // click may be lost: it is made again then. A click on the chosen tool would
        // leave no tool current, so each click is followed by a wait for the button to
        // show it, with the pointer off the button, whose look it would change. Buttons
        // left with their over look are first passed over by the pointer, which gives
        // them back their own look once no render runs.
        bool chooseTool(const std::string& window, int slot)
        {
            const auto shown = [&] { return captureWindow(window, folder / "window.xwd"); };
            const auto shownChosen = [&]
            {
                const std::optional<Capture> capture = shown();
                return capture && showsToolChosen(*capture, slot);
            };
            return waitUntil(
                [&]
                {
                    std::optional<Capture> capture = shown();
                    if (!capture)
                        return false;
                    if (const std::vector<int> orange = orangeButtons(*capture); orange.size() > 1)
                    {
                        for (int other : orange)
                        {
                            moveOver(window, toolButtonCentre(other));
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        }
                        parkPointer();
                        capture = shown();
                        if (!capture)
                            return false;
                    }
                    if (showsToolChosen(*capture, slot))
                        return true;
                    if (showsOrangeButton(*capture, slot))
                        return false;
                    return actOnceAtRest([&] { clickAt(window, toolButtonCentre(slot)); }, shownChosen,
                                         std::chrono::seconds(3));
                },
                std::chrono::seconds(120));
        }

        bool chooseHandTool(const std::string& window) { return chooseTool(window, 0); }

        // Keeps the grab, at three quarters of its size, as "<name>.png" in the
        // screenshots folder, written aside and then named.
        static void keep(const Capture& capture, const std::string& name)
        {
            const std::filesystem::path shots(ZP_SCREENSHOTS);
            std::filesystem::create_directories(shots);
            const juce::Image image = imageOf(capture);
            const juce::File aside(juce::String((shots / (name + ".png.part")).string()));
            aside.deleteFile();
            {
                juce::FileOutputStream out(aside);
                const juce::Image smaller = image.rescaled(capture.width * 3 / 4, capture.height * 3 / 4,
                                                           juce::Graphics::highResamplingQuality);
                ASSERT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(smaller, out));
            }
            ASSERT_TRUE(aside.moveFileTo(juce::File(juce::String((shots / (name + ".png")).string()))));
        }

        // Ends a program that shows a window, as the session's end would: TERM lets it save what
        // it has pending; one that does not end on it is killed.
        static void stop(pid_t pid)
        {
            kill(pid, SIGTERM);
            if (!waitForEnd(pid, startLimit))
            {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }

        // A PNG photo of one colour in the test's folder, with a pure red square where given.
        void writePhoto(const std::string& name, int width, int height, juce::Colour fill,
                        juce::Rectangle<int> redSquare = {})
        {
            juce::Image photo(juce::Image::RGB, width, height, false);
            photo.clear(photo.getBounds(), fill);
            photo.clear(redSquare, juce::Colour(255, 0, 0));
            juce::FileOutputStream out(juce::File(juce::String((folder / name).string())));
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
        }

        // A 600 x 400 green photo in the test's folder.
        void writeGreenPhoto() { writePhoto("green.png", 600, 400, juce::Colour(0, 255, 0)); }

        // Whether the rendered photo of writeGreenPhoto shows in the capture's box: its mean
        // colour leans to green, where the screen's own greys and white lean nowhere, and is
        // bright, where the cover that dims the canvas during a render leaves about
        // (78, 94, 78). A new photo's jigsaw has a random look; a pale one fades the green to
        // about (206, 229, 206) on average, its grain scattering single pixels further.
        static bool greenIn(const Capture& capture, juce::Rectangle<int> box)
        {
            box = box.getIntersection({ capture.width, capture.height });
            if (box.isEmpty())
                return false;
            int64_t red = 0, green = 0, blue = 0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    red += pixel.getRed();
                    green += pixel.getGreen();
                    blue += pixel.getBlue();
                }
            const int64_t pixels = static_cast<int64_t>(box.getWidth()) * box.getHeight();
            return green - red > 6 * pixels && green - blue > 6 * pixels && green > 128 * pixels;
        }

        // Whether a 40 x 40 box at the middle of the canvas shows the green photo: the canvas
        // fills the window's width, or the width left of the 256-pixel Adjust column. A new
        // photo's jigsaw may take the round sheet, whose disc of pieces fills only the middle
        // of the picture.
        bool greenInTheMiddle(const std::string& window)
        {
            const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
            if (!capture)
                return false;
            evidence.seen("green-in-the-middle", *capture);
            const int middleY = capture->height / 2 - 20;
            return greenIn(*capture, { capture->width / 2 - 20, middleY, 40, 40 }) ||
                   greenIn(*capture, { (capture->width - 256) / 2 - 20, middleY, 40, 40 });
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

        // Whether the news button, "parent.width - 234, 1, left + 50, top + 30" in the
        // top bar, shows its badge's red disc.
        static bool showsNewsBadge(const Capture& capture)
        {
            if (capture.width < 300)
                return false;
            const int top = topBarRow(capture);
            if (top < 0)
                return false;
            int red = 0;
            for (int y = top; y < top + 31; ++y)
                for (int x = capture.width - 234; x < capture.width - 184; ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    red += std::abs(pixel.getRed() - 230) < 20 && pixel.getGreen() < 60 && pixel.getBlue() < 60 ? 1 : 0;
                }
            return red >= 20;
        }

        // Settings files that cannot be read whole: 50,000 nested elements, and one cut off in the
        // middle of its last value, after the style browser's closed state.
        static std::string deeplyNestedSettings()
        {
            std::string nested = "<PROPERTIES>";
            for (int i = 0; i < 50000; ++i)
                nested += "<a>";
            return nested;
        }
        static std::string settingsCutOffInAValue()
        {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                   "  <VALUE name=\"lastVersionNumber\" val=\"65541\"/>\n"
                   "  <VALUE name=\"PresetManagerOpened\" val=\"\"/>\n"
                   "  <VALUE name=\"windowSavedState\" val=\"10 2";
        }

        std::filesystem::path effectPresets() const
        {
            return folder / "home" / ".config" / "Zarnello Pro" / "EffectPresets";
        }

        // The presets the program ships, as the pack beside it lists them.
        static juce::StringArray defaultPresets()
        {
            return ResourcePack(ResourcePack::fileBesideExecutable()).getIndex().getItemNames("Layer_Presets", true);
        }

        // Whether the style browser along the window's bottom shows exactly
        // `count` thumbnails: S = 76 in the 113-px list 28 px below the top of
        // the 140-px browser, each slot 81 px wide in a row 5 px wider, centred.
        // A thumbnail's middle holds a picture, the browser's grey 77 lies just
        // beyond both ends of the row.
        static bool showsThumbnails(const Capture& capture, int count)
        {
            constexpr int size = 76;
            const int rowWidth = count * (size + 5) + 5;
            const int left = capture.width / 2 - rowWidth / 2;
            const int middle = capture.height - 140 + 28 + 5 + size / 2;
            if (left < 20 || middle < 0)
                return false;
            const auto isGround = [](juce::Colour pixel)
            {
                return std::abs(pixel.getRed() - 77) <= 3 && std::abs(pixel.getGreen() - 77) <= 3 &&
                       std::abs(pixel.getBlue() - 77) <= 3;
            };
            if (!isGround(capture.at(left - 15, middle)) || !isGround(capture.at(left + rowWidth + 15, middle)))
                return false;
            for (int slot = 0; slot < count; ++slot)
            {
                const int x = left + 5 + slot * (size + 5) + size / 2;
                int ground = 0;
                for (int dy = -10; dy < 10; ++dy)
                    for (int dx = -10; dx < 10; ++dx)
                        ground += isGround(capture.at(x + dx, middle + dy)) ? 1 : 0;
                if (ground > 200)
                    return false;
            }
            return true;
        }

        // The middle of preset `slot`'s thumbnail in a row of `count`, in window coordinates.
        static std::pair<int, int> thumbnailCentre(const WindowPlace& place, int count, int slot)
        {
            const int left = place.width / 2 - (count * 81 + 5) / 2;
            return { left + 5 + slot * 81 + 38, place.height - 140 + 28 + 5 + 38 };
        }

        // The screen's corner lies outside the centred window: no tooltip or hover
        // pop-up shows under the pointer there.
        static void parkPointer() { outputOf("xdotool mousemove 0 0"); }

        // Gives the keyboard to the main screen as a user does, by a click into the window:
        // on the canvas left of a fitted photo, below the menu bar, top bar and tool row,
        // where no tool changes anything.
        void focusByClickBesideThePhoto(const std::string& window) { clickAt(window, { 6, 24 + 33 + 30 + 60 }); }

        // Presses `key` in the window until `landed` holds (actUntil): the window takes no input
        // while it renders, and a second press of a key that did land would act twice. False if
        // it never holds.
        template <typename Condition>
        bool pressUntil(const std::string& window, const std::string& key, Condition&& landed,
                        std::chrono::seconds perPress)
        {
            return actUntil([&] { outputOf("xdotool windowfocus --sync " + window + " key " + key); }, landed,
                            perPress);
        }

        // Whether the window shows `expected`'s canvas again: judged on the left half, away from
        // the buttons and the tooltips they may leave, under 1 % of its pixels changed.
        bool canvasShowsAgain(const std::string& window, const Capture& expected)
        {
            const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
            if (capture)
                evidence.compared(expected, *capture, { 50, 100, expected.width / 2 - 50, expected.height - 350 });
            if (!capture || capture->width != expected.width || capture->height != expected.height)
                return false;
            int changed = 0, area = 0;
            for (int y = 100; y < expected.height - 250; ++y)
                for (int x = 50; x < expected.width / 2; ++x, ++area)
                    changed += capture->at(x, y) == expected.at(x, y) ? 0 : 1;
            return changed < area / 100;
        }

        // The OK button of the question that drops in at the top of the window (turquoise,
        // right of the middle), once it has come to rest; none if it never shows.
        std::optional<std::pair<int, int>> settledQuestionOk(const std::string& window)
        {
            std::optional<std::pair<int, int>> ok;
            const std::optional<Capture> shown = settledCapture(
                window,
                [&](const Capture& capture)
                {
                    ok = std::make_pair(capture.width / 2 + 10 + 48, 24 - 25 + 200 - 51 + 15);
                    const juce::Colour pixel = capture.at(ok->first - 38, ok->second);
                    return pixel.getRed() < 110 && pixel.getGreen() > 150 && pixel.getBlue() > 160;
                });
            return shown ? ok : std::nullopt;
        }

        // The canvas in window coordinates while the Adjust column (256 px) and the style
        // browser (140 px) are open, as "0, subToolBarComp.height + subToolBarComp.top, left +
        // effectControlComponent.left - left + 1, top + presetControlComponent.top - top + 1"
        // gives it: below the 24-pixel menu bar, the 33-pixel top bar and the 30-pixel tool row,
        // reaching one pixel under the column and the browser.
        static juce::Rectangle<int> canvasIn(const Capture& capture)
        {
            constexpr int top = 24 + 33 + 30;
            return { 0, top, capture.width - 256 + 1, capture.height - 140 + 1 - top };
        }

        // A point of the window on the screen, as xdotool takes it.
        std::string onScreen(const std::string& window, std::pair<int, int> point)
        {
            const WindowPlace place = placeOf(window);
            return std::to_string(place.x + point.first) + " " + std::to_string(place.y + point.second);
        }

        // Clicks at a point of the window and parks the pointer again.
        void clickAt(const std::string& window, std::pair<int, int> point)
        {
            outputOf("xdotool mousemove " + onScreen(window, point) + " click 1");
            parkPointer();
        }

        // Moves the pointer to a point of the window, where it stays.
        void moveOver(const std::string& window, std::pair<int, int> point)
        {
            outputOf("xdotool mousemove " + onScreen(window, point));
        }

        // The program started on writeGreenPhoto's photo, once its window shows `thumbnails`
        // presets and has settled (two captures in a row are the same): that capture.
        void startOnGreenPhotoShowing(int thumbnails, ShownProgram& program, std::optional<Capture>& shown)
        {
            ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
            program = startOnPhoto("green.png");
            ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
            shown = settledCapture(program.window,
                                   [&](const Capture& capture) { return showsThumbnails(capture, thumbnails); });
            ASSERT_TRUE(shown) << "the window never settled showing " << thumbnails << " presets";
        }

        // How many pixels of `area` differ between two captures by more than `tolerance` in a
        // channel (a canvas drawn again may differ by a level or two); every pixel when the
        // captures differ in size.
        static int differingPixels(const Capture& before, const Capture& after, juce::Rectangle<int> area,
                                   int tolerance = 0)
        {
            evidence.compared(before, after, area);
            if (before.width != after.width || before.height != after.height)
                return before.width * before.height;
            area = area.getIntersection({ after.width, after.height });
            int changed = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const juce::Colour a = before.at(x, y), b = after.at(x, y);
                    changed += std::abs(a.getRed() - b.getRed()) > tolerance ||
                                       std::abs(a.getGreen() - b.getGreen()) > tolerance ||
                                       std::abs(a.getBlue() - b.getBlue()) > tolerance
                                   ? 1
                                   : 0;
                }
            return changed;
        }

        // How many pixels above the style browser and left of the Adjust column
        // differ between two captures of one size.
        static int changedPixels(const Capture& before, const Capture& after)
        {
            return differingPixels(before, after, { 50, 0, after.width - 350, after.height - 150 });
        }

        // The window's capture once two captures in a row are the same, the whole window, and
        // `wanted` holds for it; none if that never happens.
        // Captures with `capture` until a capture, the program quiet in a report written after
        // it, and the next capture are the same (every pixel, or as `same` judges) and `wanted`
        // holds for them: that capture; none if that never happens within `limit`. `capture`
        // may look the window up again where it may have been made anew.
        using CapturesAlike = std::function<bool(const Capture&, const Capture&)>;
        std::optional<Capture> captureAtRest(const std::function<std::optional<Capture>()>& capture,
                                             const std::function<bool(const Capture&)>& wanted = nullptr,
                                             std::chrono::seconds limit = startLimit, const CapturesAlike& same = nullptr)
        {
            std::optional<Capture> current;
            const bool settled = waitUntil(
                [&]
                {
                    const std::optional<Capture> first = capture();
                    if (!first || !freshState(limit).quiet())
                        return false;
                    current = capture();
                    if (!current)
                        return false;
                    evidence.seen("last-capture", *current);
                    return (same ? same(*first, *current) : current->pixels == first->pixels) &&
                           (!wanted || wanted(*current));
                },
                limit);
            return settled ? current : std::nullopt;
        }

        // The window's capture at rest (captureAtRest), the whole window, for which `wanted`
        // holds; none if that never happens.
        std::optional<Capture> settledCapture(const std::string& window,
                                              const std::function<bool(const Capture&)>& wanted = nullptr)
        {
            return captureAtRest([&] { return captureWindow(window, folder / "window.xwd"); }, wanted);
        }

        // Waits until the window's capture has changed from `before` and then
        // stays the same over two captures; the last capture, or none.
        std::optional<Capture> settledChangeFrom(const std::string& window, const Capture& before,
                                                 std::chrono::seconds limit = startLimit)
        {
            return captureAtRest([&] { return captureWindow(window, folder / "window.xwd"); },
                                 [&](const Capture& capture) { return changedPixels(before, capture) > 500; }, limit,
                                 [](const Capture& previous, const Capture& current)
                                 { return changedPixels(previous, current) == 0; });
        }

        // Clicks preset `slot`'s thumbnail in a row of `count` until the window has changed from
        // how it was at rest just before the click and settled: the settled capture, or none. A
        // click the window did not take (a render was running) is made again; a second click on
        // the same thumbnail chooses the same preset.
        std::optional<Capture> clickThumbnailUntilChanged(const std::string& window, int count, int slot)
        {
            const WindowPlace place = placeOf(window);
            const std::optional<Capture> atRest = settledCapture(window);
            if (!atRest)
                return std::nullopt;
            const auto differs = [&]
            {
                const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                return now && changedPixels(*atRest, *now) > 500;
            };
            if (!actUntil([&] { clickAt(window, thumbnailCentre(place, count, slot)); }, differs))
                return std::nullopt;
            return settledChangeFrom(window, *atRest);
        }

        // The program on writeGreenPhoto's photo, before and after a click on "Night Table.pre"'s
        // thumbnail in the style browser.
        struct PresetChosen
        {
            ShownProgram program;
            int count = 0, slot = -1;             // the thumbnails shown, the chosen one's index
            std::optional<Capture> before, after; // the window at rest before and after the click
        };
        void chooseNightTableOnGreenPhoto(PresetChosen& chosen)
        {
            ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
            juce::StringArray defaults = defaultPresets();
            defaults.sort(true);
            chosen.count = defaults.size();
            chosen.slot = defaults.indexOf("Night Table.pre");
            ASSERT_GE(chosen.slot, 0) << "the pack holds no Night Table.pre";
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(chosen.count, chosen.program, chosen.before));
            chosen.after = clickThumbnailUntilChanged(chosen.program.window, chosen.count, chosen.slot);
            ASSERT_TRUE(chosen.after) << "the canvas never changed to the chosen preset";
        }

        // The Auto Generate wizard of a 1024-pixel-wide window: the Adjust column's "Auto Generate"
        // button and, in the wizard, the conform shape's "Custom" button.
        static std::pair<int, int> autoGenerateButton(int width) { return { width - 131, 249 }; }
        static std::pair<int, int> customConformButton(int width) { return { width - 55, 328 }; }

        // Clicks "Auto Generate" until the wizard has slid in over the Adjust column of the window
        // `shown` captured; a click the window did not take (a render was running) is made again.
        bool openAutoGenerateWizard(const std::string& window, const Capture& shown)
        {
            const juce::Rectangle<int> column(shown.width - 256, 57, 256, 400);
            return actUntil([&] { clickAt(window, autoGenerateButton(shown.width)); },
                            [&]
                            {
                                const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                                return now && differingPixels(shown, *now, column, 16) > 20000;
                            });
        }

        // Clicks at `opener` until the open dialog shows, then answers it with `path`; false if the
        // dialog never shows or never closes.
        bool answerOpenDialog(const std::string& window, std::pair<int, int> opener, const std::string& path)
        {
            std::string dialog;
            if (!actUntil([&] { clickAt(window, opener); },
                          [&] { return !(dialog = windowNamed("Image Selection")).empty(); }))
                return false;
            outputOf("xdotool windowfocus --sync " + dialog + " key ctrl+a");
            outputOf("xdotool windowfocus --sync " + dialog + " type --delay 20 '" + path + "'");
            outputOf("xdotool windowfocus --sync " + dialog + " key Return");
            return goneWithin("Image Selection");
        }

        // Clicks the conform shape's "Custom" button and answers the open dialog with `path`.
        bool loadConformShape(const std::string& window, int width, const std::string& path)
        {
            return answerOpenDialog(window, customConformButton(width), path);
        }

        // A text typed into the window under focus, then Return.
        static void typeAndReturn(const std::string& dialog, const std::string& text)
        {
            outputOf("xdotool windowfocus --sync " + dialog + " type --delay 30 '" + text + "'");
            outputOf("xdotool windowfocus --sync " + dialog + " key Return");
        }

        // The captures the test judged last, kept in the build's test output when it fails.
        static inline CaptureEvidence evidence;
        TemporaryFolder folder;
        // Variables given to each program the test starts, beside its own folders.
        std::vector<std::string> extraEnvironment;
        // Where the standard error of each program the test starts goes, when set.
        std::filesystem::path programErrors;
        std::vector<pid_t> started;
    };

    // The crop panel as a capture shows it: its title bar, a row of (72, 72, 72)
    // over the panel's ground (32, 32, 32). The panel is square.
    struct CropPanelView
    {
        int left = 0, top = 0, side = 0;

        std::pair<int, int> squareSegment() const { return { left + side / 2 + 50, top + side - 76 + 13 }; }
        std::pair<int, int> applyButton() const { return { left + side / 2, top + side - 40 + 15 }; }

        // Whether the capture shows the 92 x 31 Apply button at the panel's bottom: its pill
        // filled (52, 52, 52) and the white of its "Apply" label.
        bool showsApply(const Capture& capture) const
        {
            const juce::Rectangle<int> button(left + side / 2 - 46, top + side - 40, 92, 31);
            if (!juce::Rectangle<int>(capture.width, capture.height).contains(button))
                return false;
            int fill = 0, label = 0;
            for (int y = button.getY(); y < button.getBottom(); ++y)
                for (int x = button.getX(); x < button.getRight(); ++x)
                {
                    const juce::Colour pixel = capture.at(x, y);
                    fill += pixel == juce::Colour(uint8_t(52), uint8_t(52), uint8_t(52)) ? 1 : 0;
                    label += std::min({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) > 200 ? 1 : 0;
                }
            return fill > 1000 && label > 15;
        }
    };

    inline std::optional<CropPanelView> findCropPanel(const Capture& capture)
    {
        const juce::Colour title(uint8_t(72), uint8_t(72), uint8_t(72)), ground(uint8_t(32), uint8_t(32), uint8_t(32));
        for (int y = 0; y + 30 < capture.height; ++y)
            for (int x = 0, run = 0; x < capture.width; ++x)
            {
                run = capture.at(x, y) == title ? run + 1 : 0;
                if (run < 150)
                    continue;
                CropPanelView panel;
                panel.left = x - run + 1;
                panel.top = y;
                if (capture.at(panel.left, y + 29) != ground)
                    break;
                while (panel.left + panel.side < capture.width && capture.at(panel.left + panel.side, y + 29) == ground)
                    ++panel.side;
                if (panel.side < 300 || panel.top + panel.side > capture.height)
                    break;
                return panel;
            }
        return std::nullopt;
    }
} // namespace testing_support
