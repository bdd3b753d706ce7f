/*
 * Checks how presets are listed, ordered for display, named, marked as favourites and deleted.
 * Listing and deletion run on real files that the fixture creates in two sibling folders, one for
 * effect presets and one for layer presets, while the rules for names and for the favourites text
 * are tried on strings alone. displayOrder returns positions in the array that listPresets gave,
 * so its expected numbers depend on the fixture's file names and their sorting.
 */
#include "PresetLibrary.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    // Keeps the folder in the name, so that equal file names in the two preset folders can be told
    // apart.
    juce::StringArray relativeNames(const juce::Array<juce::File>& files, const juce::File& root)
    {
        juce::StringArray names;
        for (const juce::File& file : files)
            names.add(file.getRelativePathFrom(root));
        return names;
    }

    struct PresetLibraryTest : public testing::Test
    {
        // The names include near misses that must not be listed as presets: a backup ending in
        // "~", a text file, a picture, and a folder called "folder.pre". create also makes the
        // missing parent folders.
        PresetLibraryTest()
        {
            for (const char* name : { "A.pre", "b.pre", "X.prel", "x.pre~", "notes.txt", "A.jpg", ".hidden.pre" })
                effects.getChildFile(name).create();
            for (const char* name : { "L.pre", "L2.prel", "L.jpg" })
                layers.getChildFile(name).create();
            effects.getChildFile("folder.pre").createDirectory();
        }

        TemporaryFolder folder;
        juce::File root = fileAt(folder / "Zarnello Pro");
        juce::File effects = root.getChildFile("EffectPresets");
        juce::File layers = root.getChildFile("Layer_Presets");
    };
} // namespace

TEST_F(PresetLibraryTest, ListsPresetsOfBothFoldersInPathOrderFavouritesFirst)
{
    // Sorting ignores letter case, otherwise "X.prel" would come before "b.pre". The effect folder
    // gives four entries and the layer folder two, and passing false below leaves just the four. A
    // folder that doesn't exist gives an empty list.
    const auto presets = PresetLibrary::listPresets(effects, layers, true);
    EXPECT_EQ(relativeNames(presets, root),
              juce::StringArray({ "EffectPresets/.hidden.pre", "EffectPresets/A.pre", "EffectPresets/b.pre",
                                  "EffectPresets/X.prel", "Layer_Presets/L.pre", "Layer_Presets/L2.prel" }));
    EXPECT_EQ(PresetLibrary::listPresets(effects, layers, false).size(), 4);
    EXPECT_EQ(relativeNames(PresetLibrary::listPictures(effects), root), juce::StringArray({ "EffectPresets/A.jpg" }));
    EXPECT_TRUE(PresetLibrary::listPresets(root.getChildFile("none"), root.getChildFile("none"), true).isEmpty());

    // Favourites are matched by name without the ending and with exact letter case, so "B" and
    // "l2" move nothing. Those that match come first in list order, not in the order they were
    // marked: "L2", "b" gives 2 (b) and then 5 (L2). Unknown names are ignored.
    const struct
    {
        juce::StringArray favourites;
        std::vector<int> order;
    } cases[] = {
        { {}, { 0, 1, 2, 3, 4, 5 } },
        { { "L2", "b" }, { 2, 5, 0, 1, 3, 4 } },
        { { "B", "l2" }, { 0, 1, 2, 3, 4, 5 } },
        { { "X", "missing" }, { 3, 0, 1, 2, 4, 5 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetLibrary::displayOrder(presets, c.favourites), c.order) << c.favourites.joinIntoString(",");
}

TEST(PresetFavourites, StoredTextReadsAndWritesBack)
{
    // A name counts only once a semicolon ends it, so "tail " and "no separator" are dropped.
    // Names are trimmed and empty ones skipped, but spaces within a name stay.
    const struct
    {
        const char* stored;
        juce::StringArray names;
    } cases[] = {
        { "", {} },
        { "A;B;", { "A", "B" } },
        { "Blue;Blue Sky;", { "Blue", "Blue Sky" } },
        { " A;;B;tail ", { "A", "B" } },
        { "no separator", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetLibrary::parseFavourites(c.stored), c.names) << c.stored;
    EXPECT_EQ(PresetLibrary::formatFavourites({ "Blue", "Blue Sky" }), "Blue;Blue Sky;");
    EXPECT_EQ(PresetLibrary::formatFavourites({}), "");
    EXPECT_EQ(PresetLibrary::parseFavourites(PresetLibrary::formatFavourites({ "Blue", "Blue Sky" })),
              juce::StringArray({ "Blue", "Blue Sky" }));
}

TEST(PresetNames, RefusesNamesThatAreNotPlainFileNames)
{
    // Single dots inside a name are fine, while a leading dot or two in a row are refused. The
    // semicolon is barred because it ends a name in the stored favourites, so "a;b" would read
    // back as something else. Letters outside ASCII are accepted.
    const std::pair<juce::String, bool> cases[] = {
        { "Mine", true },
        { "Blue Sky 2", true },
        { juce::CharPointer_UTF8("K\xc3\xa4se"), true },
        { "a.b", true },
        { "", false },
        { "a/b", false },
        { "a\\b", false },
        { "..", false },
        { "a..b", false },
        { ".hidden", false },
        { "a;b", false },
        { "tab\there", false },
        { juce::String("nl\n"), false },
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(PresetLibrary::isAcceptableName(name), accepted) << name;
}

TEST_F(PresetLibraryTest, DeletingAPresetTakesItsPicturesWhereNoSameNamedPresetStays)
{
    // Now both folders hold "L.pre" and "L.jpg", while "A" has a preset in the effect folder alone
    // but pictures in both. The names that differ just in case need a file system that tells them
    // apart.
    effects.getChildFile("L.jpg").create();
    layers.getChildFile("A.jpg").create();
    effects.getChildFile("L.pre").create();
    // Pictures the strip shows for "A" whatever the letter case of their ending; "a" is another name.
    effects.getChildFile("A.JPG").create();
    layers.getChildFile("A.Jpg").create();
    effects.getChildFile("a.jpg").create();

    EXPECT_TRUE(PresetLibrary::deletePreset(effects.getChildFile("A.pre"), effects, layers));
    EXPECT_FALSE(effects.getChildFile("A.pre").exists());
    for (const juce::File& picture : { effects.getChildFile("A.jpg"), effects.getChildFile("A.JPG"),
                                       layers.getChildFile("A.jpg"), layers.getChildFile("A.Jpg") })
        EXPECT_FALSE(picture.exists()) << picture.getFullPathName();
    EXPECT_TRUE(effects.getChildFile("a.jpg").exists());

    // The check is made folder by folder: the picture beside the deleted preset goes, the one
    // beside the remaining "L.pre" stays.
    EXPECT_TRUE(PresetLibrary::deletePreset(layers.getChildFile("L.pre"), effects, layers));
    EXPECT_FALSE(layers.getChildFile("L.jpg").exists());
    EXPECT_TRUE(effects.getChildFile("L.jpg").exists()) << "L.pre still stays beside it";

    // A preset that is already gone counts as deleted; a folder with a preset's name is refused.
    EXPECT_TRUE(PresetLibrary::deletePreset(effects.getChildFile("gone.pre"), effects, layers));
    EXPECT_FALSE(PresetLibrary::deletePreset(effects.getChildFile("folder.pre"), effects, layers));
}
