#include "Folders.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxMainLookAndFeel.h"
#include "TestFiles.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testing_support;

namespace
{
    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool holds(const std::string& text, const std::string& key, const std::string& value)
    {
        return text.find("name=\"" + key + "\" val=\"" + value + "\"") != std::string::npos;
    }

    // The main window of a first start: settings under a temporary
    // application-data folder that holds no file yet.
    class MainWindowTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
        }

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        const std::filesystem::path settingsFile = platform::settingsFile();
    };
} // namespace

TEST_F(MainWindowTest, TheMainComponentFillsAWindowOfAtLeastTheSmallestSize)
{
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));

    GenericAppComponent& component = window.getMainComponent();
    EXPECT_EQ(GenericAppComponent::getInstance(), &component);
    EXPECT_EQ(SxAppHost::getInstance(), &component);
    EXPECT_EQ(ProductInfo::get().getAppShortName(), "Zarnello");
    EXPECT_EQ(window.getContentComponent(), &component);
    EXPECT_GE(window.getWidth(), 1024);
    EXPECT_GE(window.getHeight(), 660);
    // The desktop is narrower than 1024 / 0.3, so the component has the smallest width.
    EXPECT_EQ(component.getWidth(), 1024);
    EXPECT_EQ(component.getBottom(), window.getHeight());
    EXPECT_EQ(component.getY(), window.getMenuBarComponent()->getBottom());

    // The component draws with the main look, the menu bar with the window's.
    EXPECT_NE(dynamic_cast<SxMainLookAndFeel*>(&component.getLookAndFeel()), nullptr);
    juce::Component& menuBar = *window.getMenuBarComponent();
    EXPECT_NE(dynamic_cast<SxMainWindowLookAndFeel*>(&menuBar.getLookAndFeel()), nullptr);
    EXPECT_TRUE(
        pixelNear(snapshotOf(menuBar), menuBar.getWidth() - 2, menuBar.getHeight() / 2, juce::Colour(40, 40, 40), 0));

    // Below the limits the window keeps its smallest size.
    window.setSize(800, 500);
    EXPECT_EQ(window.getWidth(), 1024);
    EXPECT_EQ(window.getHeight(), 660);
}

TEST_F(MainWindowTest, EveryMoveIsSavedAtOnceAndTheNextWindowComesBackThere)
{
    {
        VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
        ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));

        window.setTopLeftPosition(123, 45);
        const std::string text = textOf(settingsFile);
        EXPECT_TRUE(holds(text, "windowSavedState", "123 45 1024 660")) << text;
        EXPECT_TRUE(holds(text, "freshProject", "1")) << text;
        EXPECT_TRUE(holds(text, "lastVersionNumber", "65541")) << text;

        window.setSize(1100, 700);
        EXPECT_TRUE(holds(textOf(settingsFile), "windowSavedState", "123 45 1100 700"));
    }
    VoskMainWindow again(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return again.isShowing(); }));
    EXPECT_EQ(again.getBounds(), juce::Rectangle<int>(123, 45, 1100, 700));
    EXPECT_EQ(again.getMainComponent().getLastVersionNumber(), 65541);
}

TEST_F(MainWindowTest, ASavedStateBelowTheLimitsIsRaisedToThem)
{
    std::filesystem::create_directories(settingsFile.parent_path());
    std::ofstream(settingsFile) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                   "<VALUE name=\"windowSavedState\" val=\"60 70 300 200\"/>\n</PROPERTIES>\n";
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(60, 70, 1024, 660));
}

namespace
{
    // The desktop as two displays side by side: the real one and, right of it, a second one
    // `secondSize` large. The framework looks at its displays again only when the system's
    // settings change, so the two hold while this lives; then the real displays come back.
    class SecondDisplay
    {
    public:
        explicit SecondDisplay(juce::Point<int> secondSize)
        {
            juce::Displays::Display second = *displays().getPrimaryDisplay();
            second.isMain = false;
            second.totalArea = second.userArea = { second.totalArea.getRight(), 0, secondSize.x, secondSize.y };
            second.topLeftPhysical = second.totalArea.getTopLeft();
            displays().displays.add(second);
        }
        ~SecondDisplay() { displays().refresh(); }

    private:
        static juce::Displays& displays()
        {
            return const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
        }
    };
} // namespace

// A place stored on a second display shorter than the smallest window comes back in that display's
// height, and the limits, taken from that display, keep it there instead of growing it past its
// bottom edge.
TEST_F(MainWindowTest, TheLimitsComeFromTheDisplayTheStoredPlaceBringsTheWindowTo)
{
    const SecondDisplay low({ 1280, 600 });
    const int right = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getRight();
    std::filesystem::create_directories(settingsFile.parent_path());
    std::ofstream(settingsFile) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                   "<VALUE name=\"windowSavedState\" val=\""
                                << right + 100 << " 0 1024 660\"/>\n</PROPERTIES>\n";
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(right + 100, 0, 1024, 600));
    ASSERT_NE(window.getConstrainer(), nullptr);
    EXPECT_EQ(window.getConstrainer()->getMinimumHeight(), 600);
    window.setSize(1024, 500);
    EXPECT_EQ(window.getHeight(), 600) << "the second display's height is the smallest";
}

namespace
{
    // The product with reset versions of its own, recording what the start-up asks of it.
    class ResetVersionComponent : public ZarnelloAppComponent
    {
    public:
        ResetVersionComponent(int presetReset, int tempReset) : presetReset(presetReset), tempReset(tempReset) {}

        int getPresetResetVersion() const override { return presetReset; }
        int getTempResetVersion() const override { return tempReset; }
        void installDefaultPresets(bool force) override { forced.push_back(force); }
        void deleteTempFolder() override { ++tempFolderDeletions; }

        const int presetReset, tempReset;
        std::vector<bool> forced;
        int tempFolderDeletions = 0;
    };
} // namespace

TEST_F(MainWindowTest, TheStartRewritesThePresetsAndDeletesTheTemporaryFolderOnlyBelowTheirResetVersions)
{
    const struct
    {
        int storedVersion, presetReset, tempReset;
        bool forced;
        int deletions;
    } cases[] = {
        { 65540, 65541, 65541, true, 1 },   // below both
        { 65541, 65541, 65541, false, 0 },  // at them
        { 0, -1, -1, false, 0 },            // no reset versions
        { 65541, 70000, 65541, false, 0 },  // below the presets' reset, not below the current version
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedVersion);
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << "<PROPERTIES><VALUE name=\"lastVersionNumber\" val=\"" << c.storedVersion
                                    << "\"/></PROPERTIES>";
        auto owned = std::make_unique<ResetVersionComponent>(c.presetReset, c.tempReset);
        ResetVersionComponent& component = *owned;
        VoskMainWindow window(std::move(owned));
        EXPECT_EQ(component.forced, std::vector<bool> { c.forced });
        EXPECT_EQ(component.tempFolderDeletions, c.deletions);
    }
}
