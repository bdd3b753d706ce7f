/*
 * Checks the lookup of pictures built into the program, from raw bytes under a name up to ready
 * images. The first tests hold findData against the embedded arrays, main artwork and text tool
 * artwork, and decode the bytes through JUCE, so that a wrong pointer or length shows up as an
 * invalid picture. The generated resources are a second store that wants exact names. The
 * loadUIImage test walks the whole chain: table, generated resources, then files. Images from the
 * loaders come with a reference of their own, which SxRef adopts.
 */
#include "SxImageResources.h"
#include "EmbeddedData.h"

#include <juce_graphics/juce_graphics.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace
{
    // JUCE picks the format from the bytes themselves. Data in no known format gives an invalid
    // image and no error, which the entitlements checks rely on.
    juce::Image decode(const void* data, size_t size)
    {
        return juce::ImageFileFormat::loadFrom(data, size);
    }
} // namespace

TEST(SxImageResources, FindsNamesIgnoringAsciiCaseOnly)
{
    uint32_t expectedSize = 0;
    const void* expected = SxImageResources::getInstance().findData("tool_info", expectedSize);
    // Has to stop the test here: with a null reference pointer the cases marked as found would
    // compare null with null and pass.
    ASSERT_NE(expected, nullptr);
    ASSERT_GT(expectedSize, 0u);

    struct Case
    {
        const char* name;
        bool found;
    };
    // One letter too few, a trailing space and the empty name must all miss, so the lookup may
    // neither match beginnings nor trim.
    const Case cases[] = {
        { "tool_info", true }, { "TOOL_INFO", true },   { "Tool_Info", true },
        { "tool_inf", false }, { "tool_info ", false }, { "", false },
    };
    for (const auto& c : cases)
    {
        // Starts at a number that is no right answer, so a miss that leaves the size untouched
        // fails: it must come back as 0.
        uint32_t size = 12345;
        const void* data = SxImageResources::getInstance().findData(c.name, size);
        EXPECT_EQ(data, c.found ? expected : nullptr) << c.name;
        EXPECT_EQ(size, c.found ? expectedSize : 0u) << c.name;
    }
}

TEST(SxImageResources, HoldsTheMainArtworkInOrderAsDecodablePngs)
{
    auto& table = SxImageResources::getInstance();
    // The table holds both groups of artwork and nothing else, so its count is the sum of the two.
    ASSERT_EQ(table.getNumEntries(),
              static_cast<int>(EmbeddedData::mainArtworkCount + EmbeddedData::textToolArtworkCount));

    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        { "icon_Mtab_adjust", 100, 54 },          { "icon_Mtab_adjust_active", 100, 54 },
        { "icon_Mtab_selection", 50, 27 },        { "icon_Mtab_selection_image_active", 50, 27 },
        { "icon_Mtab_add-tile_active", 100, 54 }, { "icon_tool_light", 50, 27 },
        { "icon_tool_light_active", 50, 27 },     { "icon_Mtab_clear-photo-active", 24, 24 },
        { "icon_Mtab_reset_active", 24, 24 },     { "icon_Mtab_lock", 24, 24 },
        { "icon_Mtab_unlock", 24, 24 },           { "tool_info", 40, 40 },
        { "icon_Mtab_add-tile", 100, 54 },        { "eyedropper_cursor", 48, 48 },
        { "butn_lock", 46, 46 },                  { "butn_unlock", 46, 46 },
        { "butn_reset", 46, 46 },                 { "butn_clone", 46, 46 },
    };
    for (const auto& c : cases)
    {
        uint32_t size = 0;
        const void* data = table.findData(c.name, size);
        // A missing or undecodable picture ends the test under its name; a wrong width or height
        // is only recorded, and the other pictures are still checked.
        ASSERT_NE(data, nullptr) << c.name;
        const auto image = decode(data, size);
        ASSERT_TRUE(image.isValid()) << c.name;
        EXPECT_EQ(image.getWidth(), c.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.height) << c.name;
    }

    for (size_t i = 0; i < EmbeddedData::mainArtworkCount; ++i)
    {
        uint32_t size = 0;
        // Equal pointers show that the name leads to this very entry: with a duplicate name, one
        // of the two would get the other's bytes. The lookup also writes the size that the next
        // line decodes with, so it has to come first.
        EXPECT_EQ(table.findData(EmbeddedData::mainArtwork[i].name, size), EmbeddedData::mainArtwork[i].data);
        EXPECT_TRUE(decode(EmbeddedData::mainArtwork[i].data, size).isValid()) << EmbeddedData::mainArtwork[i].name;
    }
}

// The text tool's nineteen pictures join the table after the main artwork, in
// their own order; every name of the table is unique, so each is found as its own.
TEST(SxImageResources, TextToolArtworkFollowsTheMainArtworkUnderUniqueNames)
{
    // Spelled out instead of read from the array, so that a renamed or moved entry fails.
    const char* const textToolNames[] = {
        "align_center",      "align_left",          "align_right",    "butn-text-color", "butn-textured-down",
        "butn-textured",     "butn-top-down",       "butn-top",       "butn_calender",   "butn_clear-text",
        "butn_keyboard",     "FunStuff-close-over", "FunStuff-close", "funStuffrotate",  "text-bar",
        "text-editor_bkgnd", "text-editor_panel",   "tool_text",      "tool_text_wrap",
    };
    // Must hold before the loop, which indexes textToolArtwork by the length of this list.
    ASSERT_EQ(EmbeddedData::textToolArtworkCount, std::size(textToolNames));
    auto& table = SxImageResources::getInstance();
    for (size_t i = 0; i < std::size(textToolNames); ++i)
    {
        const EmbeddedFile& file = EmbeddedData::textToolArtwork[i];
        EXPECT_STREQ(file.name, textToolNames[i]);
        uint32_t size = 0;
        // The name comes from the list and the bytes from entry i, so each round ties name, place
        // and data together.
        EXPECT_EQ(table.findData(textToolNames[i], size), file.data) << textToolNames[i];
        EXPECT_EQ(size, file.size) << textToolNames[i];
        EXPECT_TRUE(decode(file.data, size).isValid()) << textToolNames[i];
    }

    // The lookup ignores case, so names are lowered before they go in: two that differ only in
    // case would hide one another. One set serves both loops and so catches clashes between the
    // groups too; insert gives false for a name it already has.
    std::set<std::string> names;
    for (size_t i = 0; i < EmbeddedData::mainArtworkCount; ++i)
        EXPECT_TRUE(names.insert(juce::String(EmbeddedData::mainArtwork[i].name).toLowerCase().toStdString()).second)
            << EmbeddedData::mainArtwork[i].name;
    for (const char* name : textToolNames)
        EXPECT_TRUE(names.insert(juce::String(name).toLowerCase().toStdString()).second) << name;
}

// A button or divider whose image is missing shows nothing at all: every name the
// screens and panels ask the table for is there and decodes.
TEST(SxImageResources, HoldsEveryImageTheScreensAndPanelsShow)
{
    const char* const names[] = {
        "tool_get-photo", "tool_save", "tool_crop", "tool_zoom-in", "tool_zoom-out", "tool_undo", "tool_redo",
        "tool_info", "tool_products", "tool_original", "tool_randomize", "tool_news", "bar_top-shadow",
        "tool_random-style_light", "tool_random-style-hover_light", "tool_random-style-hover", "ui_arrow-right",
        "ui_arrow-left", "tool_pan-clear", "tool_pan-hover", "tool_pan-down", "tool_move", "tool_move_active",
        "tab_breaker_bar_gradient", "tab_breaker_bar_dot", "butn_tool", "butn_tool-down", "ui_divider-line",
        "tool_divider_3", "tool_divider_2or4", "icon_Mtab_to-front", "icon_Mtab_to-front_active",
        "icon_Mtab_to-back", "icon_Mtab_to-back_active", "icon_Mtab_duplicate", "icon_Mtab_duplicate_active",
        "icon_Mtab_reset", "icon_Mtab_reset_active", "icon_tab_grid", "icon_tab_grid_active",
        "icon_Mtab_add-photo", "icon_Mtab_add-photo_active", "icon_Mtab_invert", "icon_Mtab_invert_active",
    };
    for (const char* name : names)
    {
        uint32_t size = 0;
        const void* data = SxImageResources::getInstance().findData(name, size);
        // Ends the test at the first missing name, so the names after it are not looked at until
        // that one is there.
        ASSERT_NE(data, nullptr) << name;
        EXPECT_TRUE(decode(data, size).isValid()) << name;
    }
}

TEST(GeneratedResources, AreFoundByExactNameOnly)
{
    // One variable serves all lookups of this test, so each result has to be used before the next
    // lookup overwrites its size.
    int size = -1;
    const void* icon = findGeneratedResource("icon_png", size);
    ASSERT_NE(icon, nullptr);
    const auto iconImage = decode(icon, static_cast<size_t>(size));
    EXPECT_EQ(iconImage.getWidth(), 1024);
    EXPECT_EQ(iconImage.getHeight(), 1024);

    const void* picture = findGeneratedResource("Shape_AlertWizard_jpg", size);
    ASSERT_NE(picture, nullptr);
    // Asks the JPEG reader itself, as decode would take a PNG under this name just as well. The
    // stream reads the resource in place (false: no copy) and lives until the whole expression is
    // done.
    EXPECT_TRUE(juce::JPEGImageFormat().canUnderstand(
        *std::make_unique<juce::MemoryInputStream>(picture, static_cast<size_t>(size), false)));
    const juce::Image alert = decode(picture, static_cast<size_t>(size));
    ASSERT_TRUE(alert.isValid());
    // The picture explains itself in words: below the sign, lines of light text (the title
    // and the lines that say what to do), each a band of rows holding light pixels.
    int lines = 0;
    bool inLine = false;
    // Skips the top 35 percent, where the sign is. For a picture 480 rows high the scan starts at
    // row 480 * 35 / 100 = 168.
    for (int y = alert.getHeight() * 35 / 100; y < alert.getHeight(); ++y)
    {
        int light = 0;
        for (int x = 0; x < alert.getWidth(); ++x)
            light += alert.getPixelAt(x, y).getBrightness() > 0.85f ? 1 : 0;
        // Eight light pixels make a row of text; a few stray ones, such as JPEG compression can
        // leave, do not.
        const bool text = light >= 8;
        // Counts a line only where it begins, that is when the row above held no text: the rows
        // text, text, blank, text count as 2.
        lines += text && !inLine ? 1 : 0;
        inLine = text;
    }
    EXPECT_GE(lines, 4) << "lines of words on the picture of a refused shape";

    const void* entitlements = findGeneratedResource("Zarnello_entitlements", size);
    ASSERT_NE(entitlements, nullptr);
    // The length bounds the read, so the resource needs no closing null byte.
    const juce::String text(static_cast<const char*>(entitlements), static_cast<size_t>(size));
    EXPECT_TRUE(text.startsWith("<?xml"));
    EXPECT_NE(juce::parseXML(text), nullptr);
    // Found, yet no picture: this is the entry that makes loadUIImage go on to the files.
    EXPECT_FALSE(decode(entitlements, static_cast<size_t>(size)).isValid());

    // Wrong case, a trailing space, a shortened name, no name and a null pointer all have to miss.
    // The cast gives the null the type of the other elements, without which the list has no single
    // type to deduce.
    for (const char* missing : { "ICON_PNG", "icon_png ", "icon", "", static_cast<const char*>(nullptr) })
    {
        size = 7;
        // A null C string must not be written to a stream, so the message puts a word in its
        // place.
        EXPECT_EQ(findGeneratedResource(missing, size), nullptr) << (missing ? missing : "(null)");
        EXPECT_EQ(size, 0);
    }
}

TEST(SxImageResources, LoadsEntriesAsNewColourImages)
{
    // The caller owns the reference that loadImage returns; adopt takes it over without adding
    // another, so the image goes when info does.
    const auto info = SxRef<SxImageRgbaBytes>::adopt(SxImageResources::getInstance().loadImage("TOOL_INFO"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 40);
    EXPECT_EQ(info->height, 40);
    // loadImage looks in the table alone: icon_png exists as a generated resource, and the answer
    // is still null.
    EXPECT_EQ(SxImageResources::getInstance().loadImage("icon_png"), nullptr);
    EXPECT_EQ(SxImageResources::getInstance().loadImage("no_such_image"), nullptr);
}

namespace
{
    // Makes a folder the current working folder for the lifetime of the object.
    class ScopedWorkingFolder
    {
    public:
        explicit ScopedWorkingFolder(const juce::File& folder) { folder.setAsCurrentWorkingDirectory(); }
        ~ScopedWorkingFolder() { previous.setAsCurrentWorkingDirectory(); }

    private:
        // Initialised before the constructor's body changes the folder. Filled in after the
        // change, it would restore the wrong one.
        const juce::File previous = juce::File::getCurrentWorkingDirectory();
    };

    // The pictures carry no content worth checking; the tests tell them apart by width and height.
    // A failed assertion leaves only this helper, and the calling test runs on.
    void writePng(const juce::File& file, int width, int height)
    {
        juce::Image image(juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        // JUCE's stream appends to a file that is already there, so a file is written only once
        // per test. It is closed on return, before anything reads it.
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(stream.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    }
} // namespace

TEST(LoadUIImage, TriesTheTableThenGeneratedResourcesThenFiles)
{
    // Locals go in reverse order, so the former working folder is restored before the destructor
    // of the temporary folder runs.
    testing_support::TemporaryFolder folder;
    const juce::File folderFile(folder.path().string());
    ScopedWorkingFolder working(folderFile);
    writePng(folderFile.getChildFile("photo.png"), 7, 5);

    struct Case
    {
        juce::String name;
        int width, height;
    };
    // One case for each way to a picture: the table in another letter case, a generated PNG and a
    // generated JPEG, a file name relative to the working folder, and a full path.
    const Case found[] = {
        { "TOOL_INFO", 40, 40 },
        { "icon_png", 1024, 1024 },
        { "Shape_AlertWizard_jpg", 640, 480 },
        { "photo.png", 7, 5 },
        { folderFile.getChildFile("photo.png").getFullPathName(), 7, 5 },
    };
    for (const auto& c : found)
    {
        const auto image = SxRef<SxImageRgbaBytes>::adopt(loadUIImage(c.name));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
    }

    // The entitlements list is found but never decodes, so a file of that name
    // is tried next: none at first, then one.
    for (const char* missing : { "Zarnello_entitlements", "no_such_image", "" })
        EXPECT_EQ(loadUIImage(missing), nullptr) << missing;
    // Nothing but this file has changed since the same name gave null, and the width of 3 shows
    // that the picture came from it.
    writePng(folderFile.getChildFile("Zarnello_entitlements"), 3, 2);
    const auto fromFile = SxRef<SxImageRgbaBytes>::adopt(loadUIImage("Zarnello_entitlements"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->width, 3);
}

TEST(SxImageResources, TheEyedropperCursorsTipIsItsBottomLeftCorner)
{
    uint32_t size = 0;
    const void* data = SxImageResources::getInstance().findData("eyedropper_cursor", size);
    ASSERT_NE(data, nullptr);
    const juce::Image cursor = decode(data, size);
    ASSERT_TRUE(cursor.isValid());
    // The cursor's hot spot, drawn at half size, is (1, 23): image pixels about (2, 46).
    const auto opaqueNear = [&cursor](int x, int y)
    {
        // Searches a square of 9 by 9 pixels. Around (4, 43) that is x from 0 to 8 and y from 39
        // to 47, which just reaches the edge of the 48 by 48 picture; the other three calls stay
        // inside it as well.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (cursor.getPixelAt(x + dx, y + dy).getAlpha() > 200)
                    return true;
        return false;
    };
    // y grows downwards, so the drawing runs from the bottom left to the top right, with the other
    // two corners empty. A mirrored picture, or one turned by a quarter, fails here.
    EXPECT_TRUE(opaqueNear(4, 43));
    EXPECT_TRUE(opaqueNear(43, 4));
    EXPECT_FALSE(opaqueNear(4, 4));
    EXPECT_FALSE(opaqueNear(43, 43));
}
