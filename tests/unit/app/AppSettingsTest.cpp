#include "AppSettings.h"
#include "MessagePump.h"
#include "SettingsFileReading.h"
#include "StoredFiles.h"
#include "TestFiles.h"
#include "TinyFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <vector>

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

namespace
{
    // A settings file as the program writes it, holding a window state and two other values.
    const std::string wholeFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                  "  <VALUE name=\"windowSavedState\" val=\"10 20 800 600\"/>\n"
                                  "  <VALUE name=\"lastVersionNumber\" val=\"65541\"/>\n"
                                  "  <VALUE name=\"ImagePath\" val=\"/photos/a &amp; b.jpg\"/>\n"
                                  "</PROPERTIES>\n";
} // namespace

TEST(AppSettings, ADamagedFileIsKeptAsideWithEveryValueThatCouldBeRead)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    const std::filesystem::path damaged = folder / "Zarnello Pro.plist.damaged";

    // Cut off in the middle of the last value.
    const std::string cutOff = wholeFile.substr(0, wholeFile.find("b.jpg"));
    writeText(path, cutOff);
    {
        const AppSettings settings(path);
        EXPECT_EQ(settings.getWindowSavedState(), "10 20 800 600");
        EXPECT_EQ(settings.getLastVersionNumber(), 65541);
        EXPECT_EQ(settings.getImagePath(), "") << "the cut value reads as its default";
    }
    EXPECT_EQ(readText(damaged), cutOff) << "the damaged file is kept byte for byte";
    EXPECT_NE(readText(path).find("10 20 800 600"), std::string::npos) << "the readable values are in the new file";
    EXPECT_EQ(AppSettings(path).getWindowSavedState(), "10 20 800 600") << "and read from it at the next start";
    EXPECT_EQ(readText(damaged), cutOff) << "a whole file leaves the kept copy alone";

    // Nested 50,000 deep: nothing of it is read, nothing crashes, and the copy is the last damaged one.
    std::string deep = "<PROPERTIES>";
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    writeText(path, deep);
    {
        const AppSettings settings(path);
        EXPECT_EQ(settings.getWindowSavedState(), "");
        EXPECT_EQ(settings.getLastVersionNumber(), 0);
    }
    EXPECT_EQ(readText(damaged), deep);
}

TEST(AppSettings, ADamagedFileThatCannotBeSetAsideIsKeptUntilAValueChangesAfterStartUp)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    // The copy's name is taken by a folder: the rename fails.
    std::filesystem::create_directories(AppSettings::damagedCopyOf(path) / "kept");
    const std::string cutOff = wholeFile.substr(0, wholeFile.find("b.jpg"));
    writeText(path, cutOff);

    AppSettings settings(path);
    EXPECT_TRUE(settings.keepsDamagedFile());
    EXPECT_EQ(settings.getWindowSavedState(), "10 20 800 600") << "what could be read is used";
    // The program's own start-up writes, even saved at once, leave the file alone.
    settings.set(AppSettings::lastVersionNumber, AppSettings::currentVersionNumber);
    settings.setBool(AppSettings::freshProject, true);
    EXPECT_TRUE(settings.saveIfNeeded());
    settings.endOfStartUp();
    EXPECT_TRUE(settings.saveIfNeeded());
    EXPECT_EQ(readText(path), cutOff);

    settings.set(AppSettings::windowSavedState, "1 2 640 480");
    EXPECT_TRUE(settings.saveIfNeeded());
    EXPECT_FALSE(settings.keepsDamagedFile());
    const AppSettings next(path);
    EXPECT_FALSE(next.keepsDamagedFile());
    EXPECT_EQ(next.getWindowSavedState(), "1 2 640 480");
    EXPECT_EQ(next.getLastVersionNumber(), AppSettings::currentVersionNumber);
    EXPECT_TRUE(std::filesystem::is_directory(AppSettings::damagedCopyOf(path) / "kept"));
}

TEST(AppSettings, ASettingsFileThatIsNoRegularFileIsSetAsideWithoutBeingOpened)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    // A FIFO without a writer would block any open that waits for one.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        const AppSettings settings(path);
        EXPECT_FALSE(settings.keepsDamagedFile());
        EXPECT_EQ(settings.getLastVersionNumber(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(AppSettings::damagedCopyOf(path)));
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "a new file takes its place";
}

TEST(AppSettings, AWholeMissingOrEmptyFileLeavesNoDamagedCopy)
{
    testing_support::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Zarnello Pro.plist";
    for (const std::string& text : { wholeFile, std::string() })
    {
        writeText(path, text);
        const AppSettings settings(path);
        EXPECT_EQ(settings.getImagePath(), text.empty() ? "" : "/photos/a & b.jpg");
        EXPECT_FALSE(std::filesystem::exists(AppSettings::damagedCopyOf(path)));
    }
    std::filesystem::remove(path);
    const AppSettings settings(folder / "missing.plist");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.plist.damaged"));
}

TEST(SettingsFileReading, TheCompleteEntriesOfADamagedTextAreRead)
{
    const struct
    {
        const char* text;
        std::map<std::string, std::string> expected;
    } cases[] = {
        { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"b\" val=\"2", { { "a", "1" } } },
        { "<VALUE name=\"a\" val=\"1\"/>garbage<VALUE name=\"\" val=\"x\"/><VALUE name=\"c\" val=\"3\"/>",
          { { "a", "1" }, { "c", "3" } } },
        // A value holding an element is read as the framework writes it; one holding another VALUE is not.
        { "<VALUE name=\"n\"><X k=\"v\"/></VALUE><VALUE name=\"o\"><VALUE name=\"p\" val=\"q\"/></VALUE>",
          { { "n", "<X k=\"v\"/>" }, { "p", "q" } } },
        { "<VALUE name=\"a\" val=\"&bogus;\"/><VALUE name=\"b\" val=\"&lt;\"/>", { { "b", "<" } } },
        { "<VALUE name=\"a\"", {} },
        { "<VALUE<VALUE<VALUE>", {} },
    };
    for (const auto& c : cases)
    {
        const juce::StringPairArray values = SettingsFileReading::readableEntries(c.text);
        std::map<std::string, std::string> read;
        for (int i = 0; i < values.size(); ++i)
            read[values.getAllKeys()[i].toStdString()] = values.getAllValues()[i].toStdString();
        EXPECT_EQ(read, c.expected) << c.text;
    }

    // Many starts without ends take time in proportion to the text.
    std::string hostile;
    for (int i = 0; i < 200000; ++i)
        hostile += "<VALUE name=\"a\">";
    hostile += "</VALUE>";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SettingsFileReading::readableEntries(hostile).size(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(StoredFiles, APropertyListAndTextLinesAreReadOnlyFromWhatTheyHold)
{
    testing_support::TemporaryFolder folder;
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    const struct
    {
        const char* name;
        std::string text;
        int pairs;
        std::vector<std::string> lines;
    } cases[] = {
        { "list.plist", "<plist><dict><key>a</key><string>1</string></dict></plist>", 1, {} },
        { "lines.txt", "first\nsecond\r\nthird", 0, { "first", "second", "third" } },
        { "empty.txt", "", 0, {} },
        // Too deep for the safe reader: not XML, so text.
        { "deep.xml", deep, 0, { deep } },
    };
    for (const auto& c : cases)
    {
        writeText(folder / c.name, c.text);
        const juce::File file(juce::String((folder / c.name).string()));
        EXPECT_EQ(StoredFiles::readPropertyList(file).getAllProperties().size(), c.pairs) << c.name;
        std::vector<std::string> lines;
        for (const juce::String& line : StoredFiles::readTextLines(file))
            lines.push_back(line.toStdString());
        EXPECT_EQ(lines, c.lines) << c.name;
    }

    // A folder, a missing file and one beyond the size limit read as nothing.
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::resize_file(folder / "lines.txt", StoredFiles::largestFile + 1);
    for (const char* name : { "folder", "missing", "lines.txt" })
    {
        const juce::File file(juce::String((folder / name).string()));
        EXPECT_TRUE(StoredFiles::readPropertyList(file).isEmpty()) << name;
        EXPECT_TRUE(StoredFiles::readTextLines(file).isEmpty()) << name;
    }
}
