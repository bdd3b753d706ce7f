// The real program meeting files made to hurt it: a damaged settings file that cannot be set
// aside, FIFOs where it reads photos, presets and shapes, and presets that give no layer.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

        // Whether the alert shows: rows of light text on its dark panel.
        static bool showsAlert(const Capture& capture)
        {
            const juce::Rectangle<int> area = alertArea(capture);
            if (area.getX() < 0 || area.getBottom() > capture.height)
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
            return waitUntil(
                [&]
                {
                    const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
                    if (!capture)
                        return false;
                    if (!showsAlert(*capture))
                        return true;
                    clickAt(window, alertOk(*capture));
                    return waitUntil(
                        [&]
                        {
                            const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                            return now && !showsAlert(*now);
                        },
                        std::chrono::seconds(5));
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
} // namespace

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
        // The program's own start-up writes wait past the delayed save (3 s): the file stays.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        EXPECT_EQ(textOf(settingsFile()), c.text) << "the damaged file is overwritten though nothing changed";
        EXPECT_TRUE(std::filesystem::is_directory(copy / "kept")) << "the folder in the copy's way is kept";

        outputOf("xdotool windowsize --sync " + window + " 1100 700");
        EXPECT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("windowSavedState") != std::string::npos; }))
            << "a changed setting is saved";
        EXPECT_NE(textOf(settingsFile()).find("65541"), std::string::npos) << textOf(settingsFile());
        EXPECT_FALSE(waitForEnd(program, std::chrono::milliseconds(0)).has_value()) << "the program ended";
        stop(program);
    }
}
