#include "AppSettings.h"
#include "MessagePump.h"
#include "TestFiles.h"
#include "TinyFileSizeLimit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
    void writeText(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string readText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
} // namespace

TEST(AppSettings, AMissingOrUnparsableFileReadsAsTheDefaults)
{
    testing_support::TemporaryFolder folder;
    writeText(folder / "broken.plist", "<PROPERTIES><VALUE name=");
    for (const char* name : { "missing.plist", "broken.plist" })
    {
        const AppSettings settings(folder / name);
        EXPECT_EQ(settings.getWindowSavedState(), "") << name;
        EXPECT_EQ(settings.getLastVersionNumber(), 0) << name;
        EXPECT_TRUE(settings.getUseImageLocation()) << name;
        EXPECT_TRUE(settings.getShowToolTips()) << name;
        EXPECT_EQ(settings.getBackgroundColour(), juce::Colour(uint8_t(255), 255, 255, uint8_t(0))) << name;
        EXPECT_DOUBLE_EQ(settings.getLayerSplitterBarSize(), -0.25) << name;
        EXPECT_DOUBLE_EQ(settings.getControlSplitterBarSize(), -0.75) << name;
        EXPECT_TRUE(settings.getPresetManagerOpened()) << name;
        EXPECT_TRUE(settings.getEffectControlComponentOpened()) << name;
        EXPECT_EQ(settings.getFreshProjectUndoCount(), 0) << name;
        EXPECT_EQ(settings.getCurrentSaveCount(), 0) << name;
        EXPECT_EQ(settings.getImagePath(), "") << name;
        EXPECT_EQ(settings.getLastNotifyValue(), 0) << name;
        EXPECT_TRUE(settings.getShouldCloseImageList()) << name;
        EXPECT_TRUE(settings.getInfoWizardShouldOpen("news")) << name;
        EXPECT_FALSE(settings.getInfoWizardPageSignedUp()) << name;
        const OnlineConfig online = settings.getOnlineConfig("Zarnello Pro", "id");
        EXPECT_TRUE(online.enabled) << name;
        EXPECT_EQ(online.server, "https://www.zarnello.example") << name;
    }
}

TEST(AppSettings, BooleansAreOneOrEmptyAndWrongFormsReadThroughTheConversions)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    {
        AppSettings settings(path);
        settings.setBool(AppSettings::effectControlComponentOpened, false);
        settings.setBool(AppSettings::freshProject, true);
        settings.set(AppSettings::lastVersionNumber, AppSettings::currentVersionNumber);
        settings.set(AppSettings::lastNotifyValue, "abc");
        ASSERT_TRUE(settings.saveIfNeeded());
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("name=\"freshProject\" val=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"effectControlComponentOpened\" val=\"\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"lastVersionNumber\" val=\"65541\""), std::string::npos) << text;

    const AppSettings reopened(path);
    EXPECT_FALSE(reopened.getEffectControlComponentOpened());
    EXPECT_EQ(reopened.getLastVersionNumber(), 65541);
    EXPECT_EQ(reopened.getLastNotifyValue(), 0);
}

TEST(AppSettings, AChangeReachesTheFileOnItsOwnAndAFailedSaveLeavesTheOldFileWhole)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro" / "Zarnello Pro.plist";
    auto settings = std::make_unique<AppSettings>(path);
    settings->set(AppSettings::imagePath, "/photos/first.jpg");
    ASSERT_TRUE(testing_support::dispatchMessagesUntil([&] { return std::filesystem::exists(path); }))
        << "saved after the pause without being asked, its folder made";
    const std::string before = readText(path);
    EXPECT_NE(before.find("/photos/first.jpg"), std::string::npos) << before;
    {
        const testing_support::TinyFileSizeLimit limit;
        settings->set(AppSettings::imagePath, "/photos/a much longer path than the sixteen bytes allowed.jpg");
        EXPECT_FALSE(settings->saveIfNeeded());
        EXPECT_EQ(readText(path), before) << "the old file is whole after a failed save";
        settings.reset();
        EXPECT_EQ(readText(path), before) << "closing did not put a cut-off file in place";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file is left";
}

TEST(AppSettings, ColourBytesAreClampedToTheirRange)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    {
        AppSettings settings(path);
        settings.set(AppSettings::backgroundColorRed, 300);
        settings.set(AppSettings::backgroundColorGreen, -1);
        settings.set(AppSettings::backgroundColorBlue, 128);
        settings.set(AppSettings::backgroundColorAlpha, 99999);
    }
    EXPECT_EQ(AppSettings(path).getBackgroundColour(), juce::Colour(uint8_t(255), 0, 128, uint8_t(255)));
}
