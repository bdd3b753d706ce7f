// The real program meeting files made to hurt it: a damaged settings file that cannot be set
// aside, FIFOs where it reads photos, presets and shapes, and presets that give no layer.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace testing_support;

namespace
{
    class HostileFilesTest : public ProgramWindowTest
    {
    protected:
        // The alert that drops in at the top of the window: its panel, below the 24-pixel
        // menu bar, 200 px down, with its one OK button 20 px above its bottom.
        static juce::Rectangle<int> alertArea(const Capture& capture)
        {
            return { capture.width / 2 - 180, 24, 360, 200 - 25 };
        }
        static std::pair<int, int> alertOk(const Capture& capture)
        {
            return { capture.width / 2, 24 - 25 + 200 - 20 - 31 / 2 };
        }

        // Whether the alert shows: its turquoise OK button, and rows of light text on its dark panel.
        static bool showsAlert(const Capture& capture)
        {
            const juce::Rectangle<int> area = alertArea(capture);
            if (area.getX() < 0 || area.getBottom() > capture.height)
                return false;
            const juce::Colour ok = capture.at(alertOk(capture).first - 38, alertOk(capture).second);
            if (!(ok.getRed() < 110 && ok.getGreen() > 150 && ok.getBlue() > 160))
                return false;
            int lines = 0, dark = 0;
            bool inLine = false;
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                int light = 0;
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const float brightness = capture.at(x, y).getBrightness();
                    light += brightness > 0.85f ? 1 : 0;
                    dark += brightness < 0.35f ? 1 : 0;
                }
                const bool text = light >= 4 && light < area.getWidth() / 2;
                lines += text && !inLine ? 1 : 0;
                inLine = text;
            }
            return lines >= 3 && dark > area.getWidth() * area.getHeight() / 2;
        }

        // The window's settled capture once it shows the alert; none if it never does.
        std::optional<Capture> settledAlert(const std::string& window,
                                            std::chrono::seconds limit = std::chrono::seconds(30))
        {
            std::optional<Capture> shown;
            waitUntil([&] { return (shown = settledCapture(window, showsAlert)).has_value(); }, limit);
            return shown;
        }

        // Clicks the alert's OK until it has gone.
        bool dismissAlert(const std::string& window)
        {
            return actUntil(
                [&]
                {
                    if (const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd"))
                        clickAt(window, alertOk(*capture));
                },
                [&]
                {
                    const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                    return now && !showsAlert(*now);
                });
        }

        std::string mainWindow()
        {
            std::string window;
            waitUntil([&] { return !(window = windowNamed("Zarnello Pro")).empty(); });
            return window;
        }
    };

    class DamagedSettingsWindowTest : public HostileFilesTest
    {
    };

    // FIFOs where the program reads presets, photos and shapes, and damaged photos and shapes.
    class NonRegularFileWindowTest : public HostileFilesTest
    {
    protected:
        // The top bar's "Get Photo" button, "16, 1, left + 50, top + 30" below the menu bar.
        static std::pair<int, int> getPhotoButton() { return { 16 + 25, 24 + 1 + 15 }; }

        std::string fifo(const std::string& name)
        {
            const std::filesystem::path path = folder / name;
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
            return path.string();
        }

        // Damaged copies of a PNG in the test's folder: cut in half, empty, random bytes.
        std::vector<std::string> damagedPictures()
        {
            writePhoto("whole.png", 400, 300, juce::Colour(200, 30, 30));
            const std::string whole = textOf(folder / "whole.png");
            std::string random(4000, '\0');
            for (size_t i = 0; i < random.size(); ++i)
                random[i] = static_cast<char>((i * 7919u + 13u) % 251u);
            std::vector<std::string> paths;
            for (const auto& [name, bytes] : { std::make_pair("cut.png", whole.substr(0, whole.size() / 2)),
                                               std::make_pair("empty.png", std::string()),
                                               std::make_pair("random.png", random) })
            {
                std::ofstream(folder / name, std::ios::binary) << bytes;
                paths.push_back((folder / name).string());
            }
            return paths;
        }
    };

    // Presets that read but give no layer that could be shown.
    class UnusablePresetWindowTest : public HostileFilesTest
    {
    };
} // namespace

// A window place damaged in the settings file (a frame no window manager draws, numbers near the
// integer limit, a place far off the screen) starts a whole window wholly on the screen, with the
// style browser's thumbnails along its bottom, not a strip or a sliver of one.
TEST_F(DamagedSettingsWindowTest, ADamagedStoredWindowPlaceStartsAWholeWindowOnTheScreen)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const struct
    {
        const char* stored;
        std::vector<int> place;
    } cases[] = {
        { "448 210 1024 660 frame 5000 0 0 0", { 448, 210, 1024, 660 } },
        { "448 210 1024 660 frame 0 0 0 3000", { 448, 210, 1024, 660 } },
        { "2147483000 2147483000 2147483000 2147483000", { 0, 0, 1920, 1080 } },
        { "-2147483000 -2147483000 1024 660 frame -40 2 2 2", { 0, 0, 1024, 660 } },
    };
    const int presets = defaultPresets().size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        std::filesystem::remove_all(folder / "home");
        std::filesystem::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                         "  <VALUE name=\"windowSavedState\" val=\""
                                      << c.stored << "\"/>\n</PROPERTIES>\n";
        writeGreenPhoto();
        const ShownProgram program = startOnPhoto("green.png");
        ASSERT_FALSE(program.window.empty()) << "no window shows green.png";
        const std::optional<Capture> shown = settledCapture(
            program.window, [&](const Capture& capture) { return showsThumbnails(capture, presets); });
        EXPECT_TRUE(shown) << "the style browser's thumbnails never showed along the window's bottom";
        const WindowPlace place = placeOf(program.window);
        EXPECT_EQ(std::vector<int>({ place.x, place.y, place.width, place.height }), c.place);
        stop(program.pid);
    }
}

// A settings file too deep for any recursive reader, or cut off in a value, whose ".damaged" copy
// cannot be made (a folder holds that name): the program starts with what could be read, says so,
// and leaves the file as it is until the user changes a setting, here the window's size.
TEST_F(DamagedSettingsWindowTest, ADamagedFileThatCannotBeSetAsideIsReadSafelyAndKeptUntilASettingChanges)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const std::string nested = deeplyNestedSettings(), cutOff = settingsCutOffInAValue();
    const struct
    {
        const char* name;
        const std::string& text;
    } cases[] = { { "50,000 nested elements", nested }, { "cut off in a value", cutOff } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "home");
        const std::filesystem::path copy = settingsFile().string() + ".damaged";
        std::filesystem::create_directories(copy / "kept");
        std::ofstream(settingsFile(), std::ios::binary) << c.text;

        const pid_t program = start({});
        ASSERT_GT(program, 0);
        const std::string window = mainWindow();
        ASSERT_FALSE(window.empty()) << "no window";
        const std::optional<Capture> alert = settledAlert(window);
        ASSERT_TRUE(alert) << "nothing says the settings file was damaged";
        keep(*alert, "hostile-settings-alert");
        ASSERT_TRUE(dismissAlert(window));
        // Once the program is at rest, its own start-up writes wait past the delayed save (3 s):
        // the file stays as it was all that while.
        ASSERT_TRUE(waitUntilQuiet());
        EXPECT_FALSE(waitUntil([&] { return textOf(settingsFile()) != c.text; }, std::chrono::seconds(4)))
            << "the damaged file is overwritten though nothing changed";
        EXPECT_TRUE(std::filesystem::is_directory(copy / "kept")) << "the folder in the copy's way is kept";

        outputOf("xdotool windowsize --sync " + window + " 1100 700");
        EXPECT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("windowSavedState") != std::string::npos; }))
            << "a changed setting is saved";
        EXPECT_NE(textOf(settingsFile()).find("65541"), std::string::npos) << textOf(settingsFile());
        EXPECT_FALSE(waitForEnd(program, std::chrono::milliseconds(0)).has_value()) << "the program ended";
        stop(program);
    }
}

// A FIFO among the presets: the window opens the photo, answers and quits on Ctrl+Q, though nothing
// ever writes into the FIFO.
TEST_F(NonRegularFileWindowTest, AFifoAmongThePresetsLeavesTheWindowAnsweringAndCtrlQQuits)
{
    std::filesystem::create_directories(effectPresets());
    ASSERT_EQ(::mkfifo((effectPresets() / "Trap.pre").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(writeGreenPhoto());
    const ShownProgram program = startOnPhoto("green.png");
    ASSERT_FALSE(program.window.empty()) << "the photo's name never became the title";
    const std::string dialog = dialogAfter(program.window, "ctrl+o", "Image Selection");
    EXPECT_FALSE(dialog.empty()) << "Ctrl+O shows the open dialog";
    if (!dialog.empty())
    {
        outputOf("xdotool windowfocus --sync " + dialog + " key Escape");
        EXPECT_TRUE(goneWithin("Image Selection"));
    }
    std::optional<int> status;
    EXPECT_TRUE(pressUntil(program.window, "ctrl+q",
                           [&] { return (status = waitForEnd(program.pid, std::chrono::milliseconds(0))).has_value(); },
                           std::chrono::seconds(5)))
        << "Ctrl+Q never ended the program";
    if (status)
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// Get Photo on a FIFO says the file could not be read and keeps the photo; on a photo cut short it
// opens what could be read and says it is damaged.
TEST_F(NonRegularFileWindowTest, GetPhotoOnAFifoKeepsThePhotoAndOnACutPhotoSaysItIsDamaged)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, shown));
    const std::string trap = fifo("fifo.jpg");
    ASSERT_TRUE(answerOpenDialog(program.window, getPhotoButton(), trap)) << "the open dialog takes the FIFO";
    EXPECT_TRUE(settledAlert(program.window)) << "nothing says the FIFO could not be read";
    EXPECT_TRUE(dismissAlert(program.window));
    EXPECT_FALSE(windowNamed("green.png").empty()) << "the photo is kept";
    EXPECT_TRUE(waitUntil([&] { return greenInTheMiddle(program.window); }));

    const std::string cut = damagedPictures().front();
    ASSERT_TRUE(answerOpenDialog(program.window, getPhotoButton(), cut)) << "the open dialog takes the cut photo";
    EXPECT_TRUE(waitUntil([&] { return !windowNamed("cut.png").empty(); })) << "what could be read opens";
    const std::string window = windowNamed("cut.png");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(settledAlert(window)) << "nothing says the photo is damaged";
    EXPECT_TRUE(dismissAlert(window));
    stop(program.pid);
}

// A FIFO, a PNG cut in half, an empty file and random bytes as the conform shape: each gets the
// message an unreadable photo gets, and the wizard stays open as it was.
TEST_F(NonRegularFileWindowTest, AFifoOrADamagedFileAsACustomShapeSaysSoAndLeavesTheWizard)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, shown));
    ASSERT_TRUE(openAutoGenerateWizard(program.window, *shown)) << "Auto Generate opens the wizard";
    const juce::Colour applyFill(79, 195, 212);
    const std::optional<Capture> wizard = settledCapture(
        program.window, [&](const Capture& capture) { return runOf(capture, applyFill, 120, 300).has_value(); });
    ASSERT_TRUE(wizard) << "the wizard with its Apply button";

    std::vector<std::string> shapes = damagedPictures();
    shapes.insert(shapes.begin(), fifo("fifo.png"));
    for (const std::string& shape : shapes)
    {
        SCOPED_TRACE(shape);
        ASSERT_TRUE(loadConformShape(program.window, wizard->width, shape)) << "the open dialog takes the shape";
        EXPECT_TRUE(settledAlert(program.window)) << "nothing says the shape could not be read";
        ASSERT_TRUE(dismissAlert(program.window));
        EXPECT_TRUE(settledCapture(program.window, [&](const Capture& capture)
                                   { return runOf(capture, applyFill, 120, 300).has_value(); }))
            << "the wizard is still open";
    }
    stop(program.pid);
}

// Presets whose layer count is 0, -1, not a number or beyond the int range, or whose layers are of
// unknown classes, clicked in the style browser: each is refused as an unreadable one, and the canvas,
// the Adjust column and the tool row stay as they were.
TEST_F(UnusablePresetWindowTest, APresetWithNoUsableLayerIsRefusedAndLeavesTheWindowAsItWas)
{
    ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
    const std::pair<const char*, const char*> presets[] = {
        { "0 count zero", "<key>LayerCount</key><string>0</string>" },
        { "1 count minus one", "<key>LayerCount</key><string>-1</string>" },
        { "2 count nan", "<key>LayerCount</key><string>nan</string>" },
        { "3 count beyond int", "<key>LayerCount</key><string>2147483648</string>"
                                "<key>ClassName1</key><string>NoSuchLayer</string>" },
        { "4 unknown classes", "<key>LayerCount</key><string>2</string>"
                               "<key>ClassName1</key><string>NoSuchLayer</string>"
                               "<key>ClassName2</key><string>Nothing</string>" },
    };
    // Each with a picture beside it, so that the browser shows a thumbnail for it.
    std::filesystem::create_directories(effectPresets());
    juce::Image picture(juce::Image::RGB, 100, 100, false);
    picture.clear(picture.getBounds(), juce::Colour(200, 120, 40));
    for (const auto& [name, pairs] : presets)
    {
        std::ofstream(effectPresets() / (std::string(name) + ".pre"), std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << pairs
            << "</dict></plist>\n";
        juce::FileOutputStream out(juce::File(juce::String((effectPresets() / (std::string(name) + ".jpg")).string())));
        ASSERT_TRUE(juce::JPEGImageFormat().writeImageToStream(picture, out));
    }
    // The shipped presets are written beside them at the first start only when the folder is missing.
    const int count = static_cast<int>(std::size(presets));

    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(count, program, shown));
    const std::string& window = program.window;
    // The hand tool chosen, its button the only orange one; a tooltip left from the start goes once the
    // pointer has passed over the menu bar.
    ASSERT_TRUE(chooseHandTool(window));
    moveOver(window, { placeOf(window).width / 2, 12 });
    parkPointer();
    shown = settledCapture(window);
    ASSERT_TRUE(shown);

    for (int slot = 0; slot < count; ++slot)
    {
        SCOPED_TRACE(presets[slot].first);
        ASSERT_TRUE(clickThumbnailUntilChanged(window, count, slot)) << "the click changed nothing";
        EXPECT_TRUE(settledAlert(window)) << "nothing says the preset cannot be loaded";
        ASSERT_TRUE(dismissAlert(window));
        // The tool row takes its look back once the alert's modal state has ended.
        std::optional<Capture> after;
        EXPECT_TRUE(waitUntil(
            [&]
            {
                after = captureWindow(window, folder / "window.xwd");
                return after && showsOrangeButton(*after, 0) &&
                       differingPixels(*shown, *after, { after->width, after->height - 150 }, 16) < 1000;
            },
            std::chrono::seconds(20)))
            << "the canvas, the Adjust column and the tool row with the hand tool chosen are as before the click";
    }
    stop(program.pid);
}

namespace
{
    // Several starts of the program at the same moment in one user's folders.
    class SimultaneousStartsWindowTest : public HostileFilesTest
    {
    };
} // namespace

// Eight starts at once, each on a photo of its own, five times over: one window each time, the seven
// other starts hand their photos over and end.
TEST_F(SimultaneousStartsWindowTest, EightStartsAtOnceShowOneWindow)
{
    constexpr int starts = 8;
    for (int i = 0; i < starts; ++i)
        ASSERT_NO_FATAL_FAILURE(
            writePhoto("photo" + std::to_string(i) + ".png", 300, 200, juce::Colour(uint8_t(30 * i), 160, 90)));
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> pids;
        for (int i = 0; i < starts; ++i)
            pids.push_back(start({ "photo" + std::to_string(i) + ".png" }, folder.path()));
        // The wait status of every start that has ended, each reaped once.
        std::map<pid_t, int> endings;
        const auto allButOneEnded = [&]
        {
            for (const pid_t pid : pids)
                if (endings.count(pid) == 0)
                    if (const std::optional<int> status = waitForEnd(pid, std::chrono::milliseconds(0)))
                        endings[pid] = *status;
            return endings.size() >= starts - 1;
        };
        EXPECT_TRUE(waitUntil(allButOneEnded)) << endings.size() << " starts ended";
        for (const auto& [pid, status] : endings)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a start ended by " << status;
        std::vector<pid_t> running;
        for (const pid_t pid : pids)
            if (endings.count(pid) == 0)
                running.push_back(pid);
        ASSERT_EQ(running.size(), 1u) << "starts still running";
        EXPECT_TRUE(waitUntil(
            [&]
            {
                std::istringstream ids(outputOf("xdotool search --onlyvisible --pid " +
                                                std::to_string(running.front()) + " 2>/dev/null"));
                return std::distance(std::istream_iterator<std::string>(ids), {}) == 1;
            }))
            << "the one instance shows one window";
        stop(running.front());
    }
}
