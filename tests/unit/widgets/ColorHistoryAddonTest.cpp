/*
 * Checks a fixed-length list of packed colours kept in a property file beside the host's settings:
 * what is read from good, damaged and unreadable files, how adding and removing change the list,
 * and when it is written back. Tests that touch that file create a FakeHost first, because it
 * determines the location, and then inspect the result through openFile or a second
 * ColorHistoryAddon. Unused places hold 0, so a loaded list has its full 27 entries even when the
 * file is missing. Also covered are a writer that has to match JUCE's own PropertiesFile output
 * and the copying of colours into a property set.
 */
#include "ColorHistoryAddon.h"

#include "FakeHost.h"
#include "SxCallbacks.h"
#include "SxPropertiesFileWriter.h"
#include "SxPropertySet.h"
#include "TinyFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::FakeHost;

namespace
{
    struct HistoryRecorder : ColorHistoryChangedCallback
    {
        // Keeps each list it is given, so the number of lists is the number of notifications and
        // an unwanted one shows up as a wrong count.
        void colorHistoryChanged(juce::Array<PackedColor> colors, bool) override { lists.push_back(colors); }
        std::vector<juce::Array<PackedColor>> lists;
    };

    // Red is i itself, so values from 0 to 255 give distinct colours even where the casts wrap the
    // others: opaque(100) has green 200 and blue 300 - 256 = 44.
    PackedColor opaque(int i)
    {
        return packColor(255, static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i));
    }

    juce::File historyFileOf(FakeHost& host)
    {
        return host.getSettings().getFile().getSiblingFile("Color History.plist");
    }

    // A full list of 27 distinct opaque colours, 1 .. 27.
    void fill(ColorHistoryAddon& history)
    {
        juce::Array<PackedColor> colors;
        for (int i = 1; i <= 27; ++i)
            colors.add(opaque(i));
        // setColors also writes the history file. Tests that read the file back after fill()
        // depend on this.
        history.setColors(colors);
    }

    // Reads the file as it is at the time of the call, so a test opens it again to see a later
    // save.
    std::unique_ptr<juce::PropertiesFile> openFile(const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return std::make_unique<juce::PropertiesFile>(file, options);
    }
} // namespace

TEST(ColorHistoryAddon, ReadsLowBytesOfLeadingIntegers)
{
    // The number is reduced modulo 256 and not capped: 300 - 256 = 44, and -1 becomes 255. The
    // longest entry is 10 x 2^64 + 10, so it must give 10, where a parser that stops at its
    // largest integer would give 255. Leading spaces are skipped, reading ends at the first
    // character that is no digit, and text without a number gives 0.
    const std::pair<const char*, int> cases[] = {
        { "300", 44 },     { "-1", 255 }, { "99999999999", 255 }, { "x", 0 },     { "", 0 },
        { "  17abc", 17 }, { "+256", 0 }, { "-256", 0 },          { "12.9", 12 }, { "184467440737095516170", 10 }
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(sx::lowByteOfLeadingInteger(text), value) << text;
}

TEST(ColorHistoryAddon, LoadGivesCapacityEntriesAndReplacesTheList)
{
    FakeHost host;
    ColorHistoryAddon history;
    EXPECT_TRUE(history.getColors().isEmpty());

    // No history file has been written yet, so this load has to supply 27 zero entries by itself.
    history.load();
    EXPECT_EQ(history.getColors().size(), 27);
    EXPECT_EQ(history.getColors().getFirst(), 0u);

    auto file = openFile(historyFileOf(host));
    file->setValue("red0", "300");
    file->setValue("green0", "-1");
    file->setValue("blue0", "99999999999");
    file->setValue("alpha0", "x");
    // Index 27 would be a 28th entry. It lies beyond the capacity and must not lengthen the list.
    file->setValue("red27", 9);
    ASSERT_TRUE(file->save());

    history.load();
    const auto colors = history.getColors();
    ASSERT_EQ(colors.size(), 27) << "a second load replaces the list";
    // Alpha comes first in packColor: "x" gives 0, 300 gives 44, and the other two give 255. The
    // next entry has no keys in the file and stays 0.
    EXPECT_EQ(colors[0], packColor(0, 44, 255, 255));
    EXPECT_EQ(colors[1], 0u);
}

TEST(ColorHistoryAddon, AddsRemovesAndSavesAsTheListRulesSay)
{
    FakeHost host;
    ColorHistoryAddon history;
    HistoryRecorder recorder;
    history.load();
    fill(history);
    history.callback = &recorder;
    EXPECT_TRUE(recorder.lists.empty()) << "setColors tells nobody";

    history.addColor(opaque(100));
    auto colors = history.getColors();
    ASSERT_EQ(colors.size(), 27);
    EXPECT_EQ(colors[0], opaque(100));
    // Entry i held opaque(i + 1) before. The new colour at the front moves each one down a place,
    // so index 26 now holds opaque(26) and opaque(27) has dropped out.
    EXPECT_EQ(colors[26], opaque(26)) << "the last entry was pushed out";
    EXPECT_FALSE(history.contains(opaque(27)));
    ASSERT_EQ(recorder.lists.size(), 1u);
    EXPECT_EQ(recorder.lists[0], colors);

    // A second object shares no memory with the first, so what it loads can only have come through
    // the file.
    ColorHistoryAddon reread;
    reread.load();
    EXPECT_EQ(reread.getColors(), colors) << "the addition was saved at once";

    const auto before = historyFileOf(host).loadFileAsString();
    // Adding a colour that is already listed changes nothing: no move to the front, no different
    // file content and no notification.
    history.addColor(opaque(5));
    EXPECT_EQ(history.getColors(), colors) << "a listed colour does not move";
    EXPECT_EQ(historyFileOf(host).loadFileAsString(), before);
    EXPECT_EQ(recorder.lists.size(), 1u);

    history.removeColor(colors[3]);
    auto removed = history.getColors();
    ASSERT_EQ(removed.size(), 27);
    // Entries behind the removed one move up by one, and a 0 fills the end so that the length
    // stays 27.
    for (int i = 3; i < 26; ++i)
        EXPECT_EQ(removed[i], colors[i + 1]) << i;
    EXPECT_EQ(removed[26], 0u);
    EXPECT_EQ(recorder.lists.size(), 2u);
    reread.load();
    EXPECT_EQ(reread.getColors(), removed);

    // This colour is not in the list, so removing it must not notify anyone.
    history.removeColor(opaque(200));
    EXPECT_EQ(recorder.lists.size(), 2u);

    history.reset();
    // The temporary vector lives until the end of the full expression, long enough for the Array
    // to copy its 27 zeros.
    EXPECT_EQ(history.getColors(), juce::Array<PackedColor>(std::vector<PackedColor>(27, 0u).data(), 27));
    EXPECT_EQ(recorder.lists.size(), 3u);
}

TEST(ColorHistoryAddon, KeysBeyondTheListSurviveASave)
{
    FakeHost host;
    auto file = openFile(historyFileOf(host));
    // Writes 13 keys more than the list has places: red27 to red39.
    for (int i = 0; i < 40; ++i)
        file->setValue("red" + juce::String(i), 7);
    ASSERT_TRUE(file->save());

    ColorHistoryAddon history;
    history.load();
    fill(history);

    auto reread = openFile(historyFileOf(host));
    EXPECT_EQ(reread->getIntValue("red0"), 1);
    EXPECT_EQ(reread->getIntValue("alpha26"), 255);
    // A save replaces the values of entries 0 to 26 and must keep the other keys already in the
    // file.
    EXPECT_EQ(reread->getIntValue("red27"), 7);
    EXPECT_EQ(reread->getIntValue("red39"), 7);
}

TEST(ColorHistoryAddon, HostileFilesReadAsZerosAndAreReplacedOnSave)
{
    // Red 300 gives 44 and green -1 gives 255; the blue value is empty and alpha has no key, so
    // both give 0.
    const juce::String table = "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"red0\" val=\"300\"/>"
                               "<VALUE name=\"green0\" val=\"-1\"/><VALUE name=\"blue0\" val=\"\"/></PROPERTIES>";
    const juce::String entities = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                                  "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                  "<PROPERTIES><VALUE name=\"red0\" val=\"&b;\"/></PROPERTIES>";
    // Each padding element has 27 characters, and 400000 of them make about 10.8 million. Since
    // red0 says 5 but 0 is expected, the file must be turned down for its size and not read in
    // part.
    const juce::String huge = "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"red0\" val=\"5\"/>" +
                              juce::String::repeatedString("<VALUE name=\"pad\" val=\"0\"/>", 400000) + "</PROPERTIES>";
    struct Case
    {
        const char* name;
        juce::String text;
        PackedColor first;
    };
    const Case cases[] = {
        { "empty", "", 0u },
        { "not XML", "\x01\x02 colours", 0u },
        { "other root", "<?xml version=\"1.0\"?><plist><dict/></plist>", 0u },
        { "entities", entities, 0u },
        { "10 MB", huge, 0u },
        { "value table", table, packColor(0, 44, 255, 0) },
    };
    for (const auto& c : cases)
    {
        // Each case has its own host, created before the addon whose file it locates.
        FakeHost host;
        ASSERT_TRUE(historyFileOf(host).replaceWithText(c.text)) << c.name;
        ColorHistoryAddon history;
        history.load();
        ASSERT_EQ(history.getColors().size(), 27) << c.name;
        EXPECT_EQ(history.getColors()[0], c.first) << c.name;

        // Whatever the file held before, saving must replace it with one that loads again.
        fill(history);
        ColorHistoryAddon reread;
        reread.load();
        EXPECT_EQ(reread.getColors(), history.getColors()) << c.name << ": a save writes a readable file";
    }

    FakeHost host;
    ColorHistoryAddon history;
    history.load();
    EXPECT_EQ(history.getColors().size(), 27) << "a missing file";

    const auto pipe = historyFileOf(host).getFullPathName().toStdString();
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a load
    // that skipped the check would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    history.load();
    EXPECT_EQ(history.getColors().size(), 27) << "a pipe is not read (it would block)";
    // The pipe has to go before a folder can take the same name.
    ASSERT_TRUE(historyFileOf(host).deleteFile());

    ASSERT_TRUE(historyFileOf(host).createDirectory());
    history.load();
    EXPECT_EQ(history.getColors().size(), 27) << "a folder";
    // The list is set in memory, but saving it must not delete or overwrite the folder standing in
    // the file's place.
    fill(history);
    EXPECT_TRUE(historyFileOf(host).isDirectory()) << "a folder is never replaced";
}

TEST(ColorHistoryAddon, AFailedSaveLeavesTheOldFileAsItWas)
{
    FakeHost host;
    ColorHistoryAddon history;
    history.load();
    fill(history);
    history.addColor(opaque(100));
    juce::MemoryBlock before;
    ASSERT_TRUE(historyFileOf(host).loadFileAsData(before));
    const auto folder = historyFileOf(host).getParentDirectory();
    // Counted before the failing save, so that a temporary file left behind would raise the
    // number.
    const int filesBefore = folder.getNumberOfChildFiles(juce::File::findFiles);

    {
        // The limit lasts as long as this named object; the block ends it before the results are
        // checked.
        const testing_support::TinyFileSizeLimit limit;
        history.addColor(opaque(101));
    }
    // A failed save does not undo the change in memory, so list and file differ from here on.
    EXPECT_EQ(history.getColors()[0], opaque(101)) << "the list itself changed";

    juce::MemoryBlock after;
    ASSERT_TRUE(historyFileOf(host).loadFileAsData(after));
    EXPECT_TRUE(after == before) << "the old file is byte-identical";
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), filesBefore) << "no temporary file is left";
}

TEST(SxPropertiesFileWriter, WritesTheFrameworksPropertiesFileByteForByte)
{
    testing_support::TemporaryFolder folder;
    const juce::File ours(juce::String((folder / "ours.plist").string()));
    const juce::File theirs(juce::String((folder / "theirs.plist").string()));
    auto reference = openFile(theirs);
    reference->setValue("red0", 44);
    reference->setValue("name", "a \"quoted\" <text> & more");
    // PropertiesFile stores a value that parses as XML as a child element and not as an attribute,
    // so the writer has to follow it there too.
    reference->setValue("nested", "<dict><key>a</key></dict>");
    reference->setValue("empty", "");
    ASSERT_TRUE(reference->save());

    ASSERT_TRUE(sx::writePropertiesFile(reference->getAllProperties(), ours));
    EXPECT_EQ(ours.loadFileAsString(), theirs.loadFileAsString());
    EXPECT_EQ(openFile(ours)->getAllProperties(), reference->getAllProperties());

    // Here ours is a plain file, so no folder can exist below it; the writer has to report
    // failure.
    EXPECT_FALSE(sx::writePropertiesFile(reference->getAllProperties(), ours.getChildFile("missing/x.plist")));
}

TEST(ColorHistoryAddon, WritesItsColoursIntoAPropertySet)
{
    ColorHistoryAddon history(2);
    // packColor takes alpha first, so the first colour has red 1, green 2, blue 3 and alpha 4,
    // which is why 4 comes last in its group below.
    history.setColors({ packColor(4, 1, 2, 3), packColor(8, 5, 6, 7) });
    SxPropertySet set;
    history.writeToPropertySet(set);
    const char* keys[] = { "totalColors", "ColorRed0",   "ColorGreen0", "ColorBlue0", "ColorAlpha0",
                           "ColorRed1",   "ColorGreen1", "ColorBlue1",  "ColorAlpha1" };
    const int values[] = { 2, 1, 2, 3, 4, 5, 6, 7, 8 };
    const auto& pairs = set.getAllProperties();
    // One total plus four channels for each of two colours. The loop compares by position, so the
    // order in which the keys are added is checked as well.
    ASSERT_EQ(pairs.size(), 9);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(pairs.getAllKeys()[i], keys[i]);
        EXPECT_EQ(pairs.getAllValues()[i], juce::String(values[i]));
    }
}
