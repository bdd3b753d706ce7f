/*
 * Plants a history file under a temporary XDG_CONFIG_HOME before the main window is built, then
 * checks the colours the component read from it.
 */
#include "ColorHistoryAddon.h"
#include "MessagePump.h"
#include "PackedColor.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

// The main component holds the recent colours and reads them from the
// "Color History" file beside the settings at start-up.
TEST(MainComponentColorHistory, StartUpLoadsTheHistoryFileBesideTheSettings)
{
    TemporaryFolder config;
    ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
    // Slot 0 is complete but its red is out of range; red27 lies one past the last slot, 26.
    const std::string history = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                "  <VALUE name=\"red0\" val=\"300\"/>\n  <VALUE name=\"green0\" val=\"20\"/>\n"
                                "  <VALUE name=\"blue0\" val=\"30\"/>\n  <VALUE name=\"alpha0\" val=\"255\"/>\n"
                                "  <VALUE name=\"red27\" val=\"9\"/>\n</PROPERTIES>\n";
    std::filesystem::create_directories(config.path() / "Zarnello Pro");
    writeFile(config.path() / "Zarnello Pro" / "Color History.plist", Bytes(history.begin(), history.end()));

    auto window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
    const juce::Array<PackedColor> colors = window->getMainComponent().getColorHistory()->getColors();

    ASSERT_EQ(colors.size(), 27);
    // Red keeps its low eight bits and is not clamped to 255: 300 - 256 = 44.
    EXPECT_EQ(colors[0], packColor(255, 44, 20, 30));
    // Slots without an entry are 0, and red27 has left no trace in them.
    for (int i = 1; i < 27; ++i)
        EXPECT_EQ(colors[i], 0u) << i;
}
