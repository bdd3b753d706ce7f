// The window's shell as a user meets it: the menus' commands and what they show enabled, the
// undo and redo buttons' look, the host start's "Apply to Photo" button, the window on a
// netbook's small screen, and the place it comes back to.
#include "ChildProgram.h"
#include "ExchangeFiles.h"
#include "ProgramWindowRig.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace
{
    constexpr int menuBarHeight = 24;

    std::vector<int> numbersOf(const WindowPlace& place)
    {
        return { place.x, place.y, place.width, place.height };
    }

    // A text pixel of the menus: whitesmoke on their dark greys, or the same at the 0.3 opacity
    // of an item that is off.
    bool isMenuText(juce::Colour pixel)
    {
        return pixel.getRed() > 95 && pixel.getGreen() > 95 && pixel.getBlue() > 95;
    }

    class ShellWindowTest : public ProgramWindowTest
    {
    protected:
        // The left and right ends of the menu bar's titles ("File", "Edit", "Window", "Help"),
        // found as the runs of text pixels along the bar that lie closer than a title's padding.
        static std::vector<std::pair<int, int>> menuTitles(const Capture& capture)
        {
            std::vector<std::pair<int, int>> titles;
            int lastText = -100;
            for (int x = 0; x < capture.width; ++x)
            {
                bool text = false;
                for (int y = 4; y < menuBarHeight - 4 && !text; ++y)
                    text = isMenuText(capture.at(x, y));
                if (!text)
                    continue;
                if (x - lastText > 10)
                    titles.push_back({ x, x });
                titles.back().second = x;
                lastText = x;
            }
            return titles;
        }

        // One item of an open menu: its rows in the menu and whether it is drawn as on.
        struct MenuItem
        {
            int top = 0, bottom = 0;
            bool on = false;
        };

        // The items of a captured menu, top to bottom: rows holding text, several rows high
        // (a separator's lines are one row each). An item that is off has its text at 0.3
        // opacity, so none of its pixels comes near whitesmoke.
        static std::vector<MenuItem> menuItems(const Capture& menu)
        {
            std::vector<MenuItem> items;
            int runStart = -1, brightest = 0;
            for (int y = 0; y <= menu.height; ++y)
            {
                int rowBrightest = -1;
                for (int x = 4; y < menu.height && x < menu.width - 4; ++x)
                    if (const juce::Colour pixel = menu.at(x, y); isMenuText(pixel))
                        rowBrightest = std::max(rowBrightest, int(pixel.getBrightness() * 255));
                if (rowBrightest >= 0)
                {
                    if (runStart < 0)
                        runStart = y, brightest = 0;
                    brightest = std::max(brightest, rowBrightest);
                }
                else if (runStart >= 0)
                {
                    if (y - runStart >= 4)
                        items.push_back({ runStart, y, brightest > 200 });
                    runStart = -1;
                }
            }
            return items;
        }

        // Opens the menu under title `index` of the window's menu bar with a click, as a user
        // does, and waits until it shows `count` items at rest: its window's id and those items;
        // none if it never does.
        std::optional<std::pair<std::string, std::vector<MenuItem>>> openMenu(const std::string& window, size_t index,
                                                                              size_t count)
        {
            const std::optional<Capture> shown = settledCapture(window);
            if (!shown)
                return std::nullopt;
            const std::vector<std::pair<int, int>> titles = menuTitles(*shown);
            EXPECT_EQ(titles.size(), 4u) << "the menu bar shows File, Edit, Window and Help";
            if (titles.size() <= index)
                return std::nullopt;
            const int x = (titles[index].first + titles[index].second) / 2;
            std::string menu;
            if (!actUntil(
                    [&] {
                        clickAt(window, { x, menuBarHeight / 2 });
                    },
                    [&] { return !(menu = windowNamed("menu")).empty(); }))
                return std::nullopt;
            std::vector<MenuItem> items;
            const std::optional<Capture> captured =
                captureAtRest([&] { return captureWindow(menu, folder / "menu.xwd"); },
                              [&](const Capture& capture) { return (items = menuItems(capture)).size() == count; });
            if (!captured)
                return std::nullopt;
            evidence.seen("menu", *captured);
            return std::make_pair(menu, items);
        }

        // Whether the menu's items are drawn on as `expected` says, once it is open; it is
        // closed again by a click on the top bar right of the middle buttons, where there is
        // neither a button nor a menu.
        bool menuShows(const std::string& window, size_t index, const std::vector<bool>& expected)
        {
            const auto menu = openMenu(window, index, expected.size());
            std::vector<bool> on;
            if (menu)
                for (const MenuItem& item : menu->second)
                    on.push_back(item.on);
            closeMenu(window);
            return on == expected;
        }

        // Chooses an item of an open menu as a user does: the pointer goes over it and, once the
        // item shows itself highlighted, clicks. A menu takes no release in its first 250 ms (it
        // belongs to the click that opened the menu), so a click it did not take is made again
        // until the menu has gone; one it took closes the menu, so none is made twice. Whether
        // the menu closed.
        bool chooseItem(const std::string& menu, const MenuItem& item)
        {
            const WindowPlace place = placeOf(menu);
            const int middle = (item.top + item.bottom) / 2;
            const std::string over = std::to_string(place.x + place.width / 2) + " " + std::to_string(place.y + middle);
            const juce::Colour highlight(uint8_t(94), uint8_t(94), uint8_t(94));
            outputOf("xdotool mousemove " + over);
            const bool highlighted = waitUntil(
                [&]
                {
                    const std::optional<Capture> shown = captureWindow(menu, folder / "menu.xwd");
                    return shown && shown->at(8, middle) == highlight;
                });
            const bool chosen =
                highlighted && actUntil([&] { outputOf("xdotool mousemove " + over + " click 1"); },
                                        [] { return windowNamed("menu").empty(); }, std::chrono::seconds(2));
            parkPointer();
            return chosen;
        }

        void closeMenu(const std::string& window)
        {
            const int x = placeOf(window).width - 300;
            actUntil([&] { clickAt(window, { x, menuBarHeight + 16 }); }, [&] { return windowNamed("menu").empty(); });
        }

        // The top bar's undo and redo buttons in the product's layout, in the window: 50 x 30 at
        // y = 1 under the menu bar, 60 pixels apart; only their upper half, above where a
        // tooltip under the pointer may reach.
        static juce::Rectangle<int> undoButtonTop(int width)
        {
            return { width / 2 - 25 - 200 + 70, menuBarHeight + 1, 50, 14 };
        }
        static juce::Rectangle<int> redoButtonTop(int width)
        {
            return { width / 2 - 25 - 140 + 70, menuBarHeight + 1, 50, 14 };
        }

        // Whether a top-bar button looks ready to the user: one that is on shows its dark plate
        // while it is held down, one that is off shows nothing. The pointer presses it and is
        // dragged off before it lets go, so that nothing is clicked. The window has taken the
        // press once two reports have come after it (the program paints before it reports).
        // None if the window never came to rest.
        std::optional<bool> looksReadyWhenPressed(const std::string& window, juce::Rectangle<int> button)
        {
            if (!waitUntilQuiet())
                return std::nullopt;
            const std::optional<Capture> plain = settledCapture(window);
            if (!plain)
                return std::nullopt;
            moveOver(window, { button.getCentreX(), button.getCentreY() });
            outputOf("xdotool mousedown 1");
            freshState();
            freshState();
            const std::optional<Capture> pressed = captureWindow(window, folder / "window.xwd");
            moveOver(window, { plain->width - 300, menuBarHeight + 16 });
            outputOf("xdotool mouseup 1");
            parkPointer();
            if (!pressed)
                return std::nullopt;
            return differingPixels(*plain, *pressed, button, 8) > button.getWidth() * button.getHeight() / 4;
        }

        // A settings file holding only the window's place, as a run that quit there left it.
        void storeWindowPlace(const std::string& state) const
        {
            std::filesystem::create_directories(settingsFile().parent_path());
            std::ofstream(settingsFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                             "  <VALUE name=\"windowSavedState\" val=\""
                                          << state << "\"/>\n</PROPERTIES>\n";
        }

        // The program started on writeGreenPhoto's photo after a run that quit at `state`, and
        // where its window came to rest.
        WindowPlace placeAfterAStartFrom(const std::string& state, ShownProgram& program)
        {
            storeWindowPlace(state);
            writeGreenPhoto();
            program = startOnPhoto("green.png");
            EXPECT_FALSE(program.window.empty()) << "no window shows green.png";
            return program.window.empty() ? WindowPlace {} : placeOf(program.window);
        }
    };
} // namespace

// Window > Hide Panels toggles the panels from the start, before any photo: a click on it
// hides what shows, a second click brings both panels back. Only the Tab key waits for a
// photo.
TEST_F(ShellWindowTest, HidePanelsInTheWindowMenuWorksBeforeAPhotoIsOpen)
{
    start({});
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); }));
    const std::optional<Capture> first = settledCapture(window);
    ASSERT_TRUE(first);
    const int width = first->width, height = first->height;
    // The Adjust column's strip right of the canvas and the style browser's strip along the bottom.
    const juce::Rectangle<int> column(width - 250, 120, 240, height - 300), browser(40, height - 130, width - 350, 120);

    // Window's items: Zoom In, Zoom Out, Fit In Window, Actual Size (off without a photo), Hide Panels.
    const auto choose = [&]
    {
        const auto menu = openMenu(window, 2, 5);
        if (!menu)
            return false;
        EXPECT_EQ(std::vector<bool>({ menu->second[0].on, menu->second[3].on, menu->second[4].on }),
                  std::vector<bool>({ false, false, true }))
            << "the zoom commands wait for a photo, Hide Panels does not";
        return chooseItem(menu->first, menu->second[4]);
    };
    const auto changedFrom = [&](const Capture& before, juce::Rectangle<int> area)
    {
        return [&before, area](const Capture& capture)
        { return differingPixels(before, capture, area, 8) > area.getWidth() * area.getHeight() / 4; };
    };

    // Both panels show on a first start: Hide Panels hides both.
    ASSERT_TRUE(choose());
    const std::optional<Capture> hidden =
        settledCapture(window, [&](const Capture& capture)
                       { return changedFrom(*first, column)(capture) && changedFrom(*first, browser)(capture); });
    ASSERT_TRUE(hidden) << "Hide Panels hides the Adjust column and the style browser";

    ASSERT_TRUE(choose());
    const std::optional<Capture> shownAgain =
        settledCapture(window, [&](const Capture& capture)
                       { return changedFrom(*hidden, column)(capture) && changedFrom(*hidden, browser)(capture); });
    ASSERT_TRUE(shownAgain) << "Hide Panels again brings both back";
}

// The undo and redo buttons and the Edit menu's Undo and Redo look ready only when there is a
// step to take that way: after a chosen preset only undo is, after its undo only redo.
TEST_F(ShellWindowTest, UndoAndRedoLookReadyOnlyWithAStepToTake)
{
    PresetChosen chosen;
    ASSERT_NO_FATAL_FAILURE(chooseNightTableOnGreenPhoto(chosen));
    const std::string& window = chosen.program.window;
    const int width = chosen.before->width;
    const juce::Rectangle<int> undoButton = undoButtonTop(width), redoButton = redoButtonTop(width);
    // Edit's items: Undo, Redo, Select All.
    constexpr size_t editMenu = 1;

    EXPECT_EQ(looksReadyWhenPressed(window, undoButton), std::optional<bool>(true)) << "the preset can be undone";
    EXPECT_EQ(looksReadyWhenPressed(window, redoButton), std::optional<bool>(false))
        << "with nothing undone the redo button shows itself off";
    EXPECT_TRUE(menuShows(window, editMenu, { true, false, true })) << "Edit offers Undo, not Redo";

    // The undo button, clicked as a user does, takes the preset back.
    const auto showsBefore = [&] { return canvasShowsAgain(window, *chosen.before); };
    ASSERT_TRUE(actUntil(
        [&] {
            clickAt(window, { undoButton.getCentreX(), undoButton.getCentreY() });
        },
        showsBefore))
        << "the undo button brings back the picture from before the preset";
    EXPECT_EQ(looksReadyWhenPressed(window, undoButton), std::optional<bool>(false))
        << "at the oldest step the undo button shows itself off";
    EXPECT_EQ(looksReadyWhenPressed(window, redoButton), std::optional<bool>(true)) << "the preset can be redone";
    EXPECT_TRUE(menuShows(window, editMenu, { false, true, true })) << "Edit offers Redo, not Undo";
    stop(chosen.program.pid);
}

// A filter host's start shows "Apply to Photo" as a square-cornered box: each corner pixel
// is the outline's turquoise, not the top bar's grey around a rounded corner.
TEST_F(ShellWindowTest, TheApplyButtonOfAFilterHostStartHasSquareCorners)
{
    const std::filesystem::path home = folder / "home";
    const ExchangePaths paths = ExchangePaths::in(home / ".local" / "share");
    // The host starts the program, which reports its state to the test as a program the test
    // starts itself does.
    std::filesystem::remove(stateReport());
    const StartedProgram host =
        startChild(ZP_FILTER_TESTHOST,
                   { ZP_PLUGIN_MODULE, "--input", (home / "before").string(), "--output", (home / "after").string(),
                     "--mode", "3", "--planes", "3", "--size", "240x160" },
                   ownUserEnvironment(home, runtime(), { "ZARNELLO_PRO_PROGRAM" },
                                      { std::string("ZARNELLO_PRO_PROGRAM=") + ZP_PROGRAM,
                                        "ZP_TEST_STATE_REPORT=" + stateReport().string() }),
                   true, home);
    ASSERT_GT(host.pid, 0);

    // The button: 130 x 24 at (15, 5) in the top bar, under the menu bar.
    const juce::Rectangle<int> button(15, menuBarHeight + 5, 130, 24);
    const auto turquoise = [](juce::Colour pixel) { return pixel.getBlue() - pixel.getRed() > 40; };
    const std::string window = shownWithin("Zarnello Pro");
    std::optional<Capture> shown;
    if (!window.empty())
        shown = settledCapture(window, [&](const Capture& capture)
                               { return turquoise(capture.at(button.getCentreX(), button.getY())); });
    if (shown)
    {
        const juce::Point<int> corners[] = { button.getTopLeft(),
                                             { button.getRight() - 1, button.getY() },
                                             { button.getX(), button.getBottom() - 1 },
                                             { button.getRight() - 1, button.getBottom() - 1 } };
        for (const juce::Point<int> corner : corners)
            EXPECT_TRUE(turquoise(shown->at(corner.x, corner.y)))
                << "corner " << corner.toString() << " shows " << shown->at(corner.x, corner.y).toDisplayString(false);
    }

    // Apply hands the picture back and ends the host's run.
    const bool applied = !window.empty() && actUntil(
                                                [&] {
                                                    clickAt(window, { button.getCentreX(), button.getCentreY() });
                                                },
                                                [&] { return !std::filesystem::exists(paths.flagFile); });
    if (!applied)
        kill(host.pid, SIGTERM);
    const ProgramRun run = finishProgram(host);
    ASSERT_FALSE(window.empty()) << "no program window; the host said: " << run.standardOutput.substr(0, 400);
    ASSERT_TRUE(shown) << "the Apply to Photo button never showed";
    EXPECT_NE(run.standardOutput.find("result: 0"), std::string::npos) << run.standardOutput.substr(0, 400);
}

namespace
{
    // An X server of its own with a netbook's screen of 1024 x 600, made the display of this
    // test (and of the programs it starts) while it lives. Started as the window tests' own
    // displays are: on the first display number from 300 on that no other server holds.
    class SmallScreen
    {
    public:
        SmallScreen()
        {
            const char* previous = std::getenv("DISPLAY");
            if (previous != nullptr)
                previousDisplay = previous;
            for (int number = 300; number < 1000 && server <= 0; ++number)
                if (startServer(number))
                    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        }

        ~SmallScreen()
        {
            if (server > 0)
            {
                kill(server, SIGTERM);
                if (!waitForEnd(server, std::chrono::seconds(10)))
                {
                    kill(server, SIGKILL);
                    waitpid(server, nullptr, 0);
                }
            }
            if (previousDisplay.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", previousDisplay.c_str(), 1);
        }

        bool isRunning() const { return server > 0; }

    private:
        // The server writes its number to the pipe once it takes clients; one that cannot
        // have that number closes the pipe without writing.
        bool startServer(int number)
        {
            int ready[2];
            if (pipe(ready) != 0)
                return false;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const std::string display = ":" + std::to_string(number);
            const char* arguments[] = { "Xvfb",        display.c_str(), "-displayfd", "3",        "-screen", "0",
                                        "1024x600x24", "-nolisten",     "tcp",        "-noreset", nullptr };
            pid_t pid = -1;
            const bool spawned =
                posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
            posix_spawn_file_actions_destroy(&actions);
            close(ready[1]);
            std::string shown;
            if (spawned)
            {
                pollfd wait { ready[0], POLLIN, 0 };
                char text[16];
                ssize_t length = 0;
                if (poll(&wait, 1, 60000) > 0 && (length = read(ready[0], text, sizeof text - 1)) > 0)
                    shown.assign(text, size_t(length));
            }
            close(ready[0]);
            if (spawned && std::atoi(shown.c_str()) == number && !shown.empty())
            {
                server = pid;
                return true;
            }
            if (spawned)
            {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            return false;
        }

        pid_t server = -1;
        std::string previousDisplay;
    };
} // namespace

// On a netbook's 1024 x 600 screen the window fits the screen: all of it lies on the screen,
// the style browser with its thumbnails along its bottom edge.
TEST_F(ShellWindowTest, OnASmallScreenTheWindowFitsAndShowsTheStyleBrowser)
{
    const SmallScreen screen;
    ASSERT_TRUE(screen.isRunning()) << "no 1024 x 600 display could be started";
    juce::StringArray presets = defaultPresets();
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(presets.size(), program, shown));
    const WindowPlace place = placeOf(program.window);
    EXPECT_GE(place.x, 0);
    EXPECT_GE(place.y, 0);
    EXPECT_LE(place.x + place.width, 1024);
    EXPECT_LE(place.y + place.height, 600) << "the window's bottom, where the style browser is, is on the screen";
    stop(program.pid);
}

// A place that lies on the screen comes back exactly as it was stored.
TEST_F(ShellWindowTest, APlaceOnTheScreenComesBackAsItWasStored)
{
    ShownProgram program;
    const WindowPlace place = placeAfterAStartFrom("448 210 1024 660", program);
    EXPECT_EQ(numbersOf(place), std::vector<int>({ 448, 210, 1024, 660 }));
    stop(program.pid);
}

namespace
{
    // The X id of the screen's root window, whose capture is the whole screen.
    std::string rootWindow()
    {
        const std::string info = outputOf("xwininfo -root");
        const std::string label = "Window id: ";
        const size_t at = info.find(label);
        if (at == std::string::npos)
            return {};
        std::istringstream id(info.substr(at + label.size()));
        std::string text;
        id >> text;
        return text;
    }

    // The first row of the Adjust column's "Auto Generate" button is a run of this colour.
    const juce::Colour autoGenerateFill(78, 197, 214);
} // namespace

// A place stored on a 1920 x 1080 screen comes back onto a netbook's 1024 x 600 screen: the
// window left at 448, 210 in its smallest size is moved to the screen's corner and shrunk only in
// height, so that the screen shows the Adjust column at its right and the style browser's
// thumbnails along its bottom.
TEST_F(ShellWindowTest, OnASmallScreenAPlaceStoredOnALargerScreenIsBroughtOntoIt)
{
    const SmallScreen screen;
    ASSERT_TRUE(screen.isRunning()) << "no 1024 x 600 display could be started";
    ShownProgram program;
    const WindowPlace place = placeAfterAStartFrom("448 210 1024 660", program);
    EXPECT_EQ(numbersOf(place), std::vector<int>({ 0, 0, 1024, 600 }));

    const int presets = defaultPresets().size();
    const std::string root = rootWindow();
    ASSERT_FALSE(root.empty()) << "xwininfo names no root window";
    const std::optional<Capture> onScreen =
        captureAtRest([&] { return captureWindow(root, folder / "screen.xwd"); }, [&](const Capture& capture)
                      { return showsThumbnails(capture, presets) && runOf(capture, autoGenerateFill, 150, 300); });
    EXPECT_TRUE(onScreen) << "the screen never showed the style browser along its bottom and the Adjust column's "
                             "Auto Generate button at its right";
    stop(program.pid);
}
