/*
 * Checks how a caller's wildcard pattern and the open or save mode turn into the file types of a
 * dialog, the type selected first and the extension a name receives. listFor() builds the types,
 * and the tests hand its entries on to extensionForTypedName() and nameForChosenType(). Image
 * patterns give a fixed list, while project, palette and catch-all patterns give a single entry.
 * Entries are picked by position, so the order of the lists matters throughout.
 */
#include "FileDialogFilters.h"

#include <gtest/gtest.h>

namespace
{
    juce::StringArray namesOf(const std::vector<FileDialogFilters::Filter>& filters)
    {
        juce::StringArray names;
        for (const auto& filter : filters)
            names.add(filter.name);
        return names;
    }

    // The open pattern has *.tiff and the save pattern does not, yet both lists below offer TIFF.
    const char* const openPattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
    const char* const savePattern = "*.jpg;*.jpeg;*.png;*.tif";
} // namespace

TEST(FileDialogFilters, ImageDialogsGetTheFixedListsWhateverTheCallersPattern)
{
    const auto open = FileDialogFilters::listFor(openPattern, false);
    // Opening puts "All" in front, so a format's position differs between the modes: PNG is 2 here
    // and 1 when saving.
    EXPECT_EQ(namesOf(open), juce::StringArray({ "All", "JPG", "PNG", "TIFF" }));
    EXPECT_EQ(open[0].patterns, "*.jpg;*.JPG;*.JPEG;*.jpeg;*.png;*.PNG;*.tiff;*.tif;*.TIFF");
    EXPECT_EQ(open[3].patterns, "*.tiff;*.tif;*.TIFF");
    // Stays on "All" even though the file is a TIFF, which is entry 3; the file's format picks the
    // entry when saving.
    EXPECT_EQ(FileDialogFilters::initialIndex(openPattern, false, juce::File("/photos/photo.TIF")), 0);

    const auto save = FileDialogFilters::listFor(savePattern, true);
    EXPECT_EQ(namesOf(save), juce::StringArray({ "JPG", "PNG", "TIFF" }));
    EXPECT_EQ(save[1].patterns, "*.png;*.PNG");
}

TEST(FileDialogFilters, TheSaveListStartsOnTheInitialFilesFormat)
{
    // Letter case does not matter, and both spellings of JPEG and TIFF count. An unlisted
    // extension such as bmp, or none at all, falls back to PNG at index 1.
    const std::pair<const char*, int> cases[] = {
        { "photo.TIF", 2 }, { "photo.tiff", 2 }, { "photo.jpg", 0 }, { "photo.JPEG", 0 },
        { "photo.png", 1 }, { "photo.bmp", 1 },  { "photo", 1 },
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(FileDialogFilters::initialIndex(savePattern, true, juce::File("/photos").getChildFile(name)), index)
            << name;
}

TEST(FileDialogFilters, KeywordsInThePatternGiveOneNamedFilter)
{
    // In the last row a project keyword stands beside *.*, and the project name wins over
    // "Anything".
    const std::pair<const char*, const char*> cases[] = {
        { "*.vxk", "Project" }, { "*.vxl", "Color Palette" }, { "*.binproj", "Bin Project" },
        { "*.*", "Anything" },  { "*.vxr;*.*", "Project" },
    };
    for (const auto& [pattern, name] : cases)
        for (const bool saving : { false, true })
        {
            const auto list = FileDialogFilters::listFor(pattern, saving);
            // Asserted rather than expected, because the next line reads the first element.
            ASSERT_EQ(list.size(), 1u) << pattern;
            EXPECT_EQ(list[0].name, name) << pattern;
            EXPECT_EQ(FileDialogFilters::initialIndex(pattern, saving, juce::File("/a/photo.tif")), 0) << pattern;
        }
}

TEST(FileDialogFilters, DefaultExtensionComesFromOneSingleSavePattern)
{
    struct Case
    {
        const char* pattern;
        bool saving;
        const char* extension;
    };
    // Quotes, blanks and empty parts after a semicolon are ignored, so "*.jpg;;" still counts as
    // one pattern. Several patterns, a bare wildcard or open mode all give png.
    const Case cases[] = {
        { "*.jpg", true, "jpg" },   { savePattern, true, "png" }, { " \"*.tif\" ", true, "tif" },
        { "*.jpg", false, "png" },  { "*.*", true, "png" },       { "*", true, "png" },
        { "*.jpg;;", true, "jpg" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogFilters::defaultExtension(c.pattern, c.saving), c.extension) << c.pattern;
}

// A name typed without an extension takes the selected type's, as a platform dialog gives it; the
// default extension serves where the selected entry stands for several types.
TEST(FileDialogFilters, ATypedNameTakesTheSelectedTypesExtension)
{
    const auto save = FileDialogFilters::listFor(savePattern, true);
    const auto open = FileDialogFilters::listFor(openPattern, false);
    const auto anything = FileDialogFilters::listFor("*.*", true);
    struct Case
    {
        // Held by value because the last row takes its filter from a temporary list; a reference
        // would dangle once the table is built.
        FileDialogFilters::Filter selected;
        const char* pattern;
        bool saving;
        const char* extension;
    };
    // The selected type goes before the caller's pattern: TIFF with "*.jpg" gives tif, not jpg.
    // The open list's TIFF entry also gives tif, though its patterns begin with *.tiff. "All" and
    // "Anything" stand for no single type, so they fall back to the default png.
    const Case cases[] = {
        { save[0], savePattern, true, "jpg" },  { save[1], savePattern, true, "png" },
        { save[2], savePattern, true, "tif" },  { save[2], "*.jpg", true, "tif" },
        { open[0], openPattern, false, "png" }, { open[3], openPattern, false, "tif" },
        { anything[0], "*.*", true, "png" },    { FileDialogFilters::listFor("*.vxk", true)[0], "*.vxk", true, "vxk" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogFilters::extensionForTypedName(c.selected, c.pattern, c.saving), c.extension)
            << c.selected.name << " " << c.pattern;
}

// Picking another type in the save dialog changes a name's extension to that type's first one, as
// platform dialogs do, but only where the extension is one the listed types take.
TEST(FileDialogFilters, APickedTypeChangesAnExtensionOfTheListedTypes)
{
    const auto save = FileDialogFilters::listFor(savePattern, true);
    const auto& jpg = save[0];
    const auto& png = save[1];
    const auto& tiff = save[2];
    struct Case
    {
        const char* name;
        // A reference is enough here, since the rows point into the save list, which outlives the
        // table and does not change.
        const FileDialogFilters::Filter& chosen;
        const char* renamed;
    };
    // What counts is the last extension of the last path part, in any letter case. So
    // "my.garden.jpg" keeps its first dot, "garden.jpg.txt" is seen as txt and stays, and the dot
    // in the folder "photos.jpg" is not taken for an extension.
    const Case cases[] = {
        { "garden.jpg", png, "garden.png" },
        { "garden.JPG", png, "garden.png" },
        { "garden.jpeg", tiff, "garden.tif" },
        { "garden.Jpeg", png, "garden.png" },
        { "garden.png", jpg, "garden.jpg" },
        { "garden.TIFF", jpg, "garden.jpg" },
        { "my.garden.jpg", png, "my.garden.png" },
        { "/photos/garden.tif", png, "/photos/garden.png" },
        // Names the chosen type takes already keep their own spelling.
        { "garden.jpeg", jpg, "garden.jpeg" },
        { "garden.TIF", tiff, "garden.TIF" },
        // No extension, or one no listed type takes: the name stays.
        { "garden", png, "garden" },
        { "garden.", png, "garden." },
        { "notes.txt", png, "notes.txt" },
        { "archive.tar", jpg, "archive.tar" },
        { "garden.jpg.txt", png, "garden.jpg.txt" },
        { "photos.jpg/garden", png, "photos.jpg/garden" },
        { "", png, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogFilters::nameForChosenType(c.name, save, c.chosen), c.renamed)
            << c.name << " -> " << c.chosen.name;

    // A type without an extension of its own ("Anything") leaves every name as it is.
    const auto anything = FileDialogFilters::listFor("*.*", true);
    EXPECT_EQ(FileDialogFilters::nameForChosenType("garden.jpg", anything, anything[0]), "garden.jpg");
}
