/*
 * Saves palettes into a temporary folder and reads them back, as a property list of numbered
 * colour channels and as a preview image beside it. The helpers at the top build colours, list
 * text and image headers, so that the parser can also be fed directly from memory. One group of
 * tests checks the round trip and the layout of both files; another passes wrong counts, broken
 * text and oversized images, which must give limited or empty results. The rest covers how names
 * map to paths and how files are listed, replaced and removed. The last test takes the folder from
 * a host's settings.
 */
#include "SxPaletteFiles.h"

#include "FakeHost.h"
#include "SxJPEGImageFormat.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::TemporaryFolder;

namespace
{
    // The channels, alpha included, change with k at different rates, so a swapped channel or a
    // shifted index shows. They fit a byte up to k = 28, where green-like steps reach 9 * 28 = 252
    // and the falling one 200 - 196 = 4.
    PackedColor colorNumber(int k)
    {
        return packColor(static_cast<uint8_t>(255 - k), static_cast<uint8_t>(9 * k), static_cast<uint8_t>(200 - 7 * k),
                         static_cast<uint8_t>(40 + 5 * k));
    }

    juce::Array<PackedColor> colorsUpTo(int count)
    {
        juce::Array<PackedColor> colors;
        for (int k = 0; k < count; ++k)
            colors.add(colorNumber(k));
        return colors;
    }

    juce::Array<PackedColor> parse(const std::string& text)
    {
        return SxPaletteFiles::parseColors(text.data(), text.size());
    }

    std::string plist(const std::string& pairs)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist><dict>" + pairs + "</dict></plist>";
    }

    std::string pair(const std::string& key, const std::string& value)
    {
        return "<key>" + key + "</key><string>" + value + "</string>";
    }

    // The first bytes of a JPEG whose frame header declares width x height.
    std::vector<uint8_t> jpegHeader(int width, int height)
    {
        // Height comes before width, both with the high byte first: 1025 is stored as 4 and 1. No
        // image data follows, so a verdict on these bytes can rest on the header alone.
        return { 0xFF,
                 0xD8,
                 0xFF,
                 0xE0,
                 0x00,
                 0x04,
                 0x00,
                 0x00,
                 0xFF,
                 0xC0,
                 0x00,
                 0x11,
                 0x08,
                 static_cast<uint8_t>(height >> 8),
                 static_cast<uint8_t>(height),
                 static_cast<uint8_t>(width >> 8),
                 static_cast<uint8_t>(width),
                 0x03 };
    }

    juce::File folderOf(const TemporaryFolder& folder)
    {
        // getChildFile() only forms the path and creates nothing on disk.
        return juce::File(folder.path().string()).getChildFile("ColorPalettes");
    }
} // namespace

TEST(SxPaletteFiles, TwentySevenColoursRoundTripWithTheirPairsInOrder)
{
    TemporaryFolder temp;
    const SxPaletteFiles files(folderOf(temp));
    const auto colors = colorsUpTo(27);
    ASSERT_TRUE(files.save("Autumn", colors));

    const auto palettes = files.list();
    ASSERT_EQ(palettes.size(), 1u);
    EXPECT_EQ(palettes[0].name, "Autumn");
    EXPECT_EQ(palettes[0].colors, colors);

    const auto root = juce::parseXML(palettes[0].file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "plist");
    juce::StringArray keys, values;
    // Keys and values alternate in the dict, so sorting them by tag into two lists gives a key and
    // its value the same index.
    for (const auto* element : root->getFirstChildElement()->getChildIterator())
        (element->hasTagName("key") ? keys : values).add(element->getAllSubText());
    // One total, four channels for each of the 27 colours and two image counts make 111 pairs. The
    // image counts therefore sit at 109 and 110.
    ASSERT_EQ(keys.size(), 1 + 4 * 27 + 2);
    ASSERT_EQ(values.size(), keys.size());
    EXPECT_EQ(keys[0], "totalColors");
    EXPECT_EQ(values[0], "27");
    const char* channels[] = { "ColorRed", "ColorGreen", "ColorBlue", "ColorAlpha" };
    for (int i = 0; i < 27; ++i)
    {
        const auto c = colors[i];
        const int expected[] = { redOf(c), greenOf(c), blueOf(c), alphaOf(c) };
        for (int ch = 0; ch < 4; ++ch)
        {
            // The first pair is the total, hence the 1: for colour 2 and channel 1 the index is 1
            // + 8 + 1 = 10, which holds ColorGreen2.
            EXPECT_EQ(keys[1 + 4 * i + ch], juce::String(channels[ch]) + juce::String(i));
            EXPECT_EQ(values[1 + 4 * i + ch], juce::String(expected[ch]));
        }
    }
    EXPECT_EQ(keys[109], "propertyImageCount");
    EXPECT_EQ(keys[110], "propertyAlphaImageCount");
    EXPECT_EQ(values[109], "0");
    EXPECT_EQ(values[110], "0");
    EXPECT_FALSE(palettes[0].file.loadFileAsString().contains("DOCTYPE"));
}

TEST(SxPaletteFiles, ThePreviewShowsEachColourInItsCellAndBlackElsewhere)
{
    TemporaryFolder temp;
    const SxPaletteFiles files(folderOf(temp));
    const auto colors = colorsUpTo(27);
    ASSERT_TRUE(files.save("Grid", colors));
    const auto preview = SxPaletteFiles::readPreview(files.fileFor("Grid"));
    ASSERT_TRUE(preview.isValid());
    ASSERT_EQ(preview.getBounds(), juce::Rectangle<int>(200, 200));

    // JPEG is lossy, so a channel may be off by 3. Alpha is left out because the format does not
    // store it.
    const auto near = [&preview](int x, int y, PackedColor expected)
    {
        const auto pixel = preview.getPixelAt(x, y);
        return std::abs(pixel.getRed() - redOf(expected)) <= 3 && std::abs(pixel.getGreen() - greenOf(expected)) <= 3 &&
               std::abs(pixel.getBlue() - blueOf(expected)) <= 3;
    };
    const PackedColor black = packColor(255, 0, 0, 0);
    // Cells are 40 px wide and 33 px high, five to a row, and are probed near the middle where
    // neighbours do not bleed in: colour 7 is in column 2 of row 1, at (100, 49).
    for (int k = 0; k < 27; ++k)
        EXPECT_TRUE(near(40 * (k % 5) + 20, 33 * (k / 5) + 16, colors[k])) << "colour " << k;
    // The sixth row holds two colours, 25 and 26, which leaves its last three cells black.
    for (int k = 27; k < 30; ++k)
        EXPECT_TRUE(near(40 * (k % 5) + 20, 33 * (k / 5) + 16, black)) << "empty cell " << k;
    // Six rows of 33 px end at 198, so the last two rows of the 200 px image belong to no cell.
    for (int x = 5; x < 200; x += 40)
        EXPECT_TRUE(near(x, 199, black)) << "bottom row at " << x;
}

TEST(SxPaletteFiles, ZeroColoursGiveABlackPreviewAndAnEmptyList)
{
    TemporaryFolder temp;
    const SxPaletteFiles files(folderOf(temp));
    ASSERT_TRUE(files.save("Empty", {}));
    EXPECT_TRUE(SxPaletteFiles::readColors(files.fileFor("Empty")).isEmpty());
    const auto preview = SxPaletteFiles::readPreview(files.fileFor("Empty"));
    ASSERT_TRUE(preview.isValid());
    for (const auto& p : { juce::Point<int>(0, 0), { 100, 100 }, { 199, 199 } })
        EXPECT_LE(preview.getPixelAt(p.x, p.y).getBrightness(), 0.02f) << p.toString();
}

TEST(SxPaletteFiles, CountsAndChannelsAreReadWithinTheirLimits)
{
    const PackedColor white = packColor(255, 255, 255, 255);
    // A missing total means 27 colours and a missing channel 255. Text that is no number counts as
    // 0, and totals are limited to the range from 0 to maxColors, even one too long for 64 bits.
    // Channels keep their low byte instead: 300 becomes 300 - 256 = 44 and -1 becomes 255.
    const struct
    {
        std::string pairs;
        int count;
        PackedColor first;
    } cases[] = {
        { "", 27, white },
        { pair("totalColors", "0"), 0, 0 },
        { pair("totalColors", "-5"), 0, 0 },
        { pair("totalColors", "abc"), 0, 0 },
        { pair("totalColors", "99999999"), SxPaletteFiles::maxColors, white },
        { pair("totalColors", "99999999999999999999"), SxPaletteFiles::maxColors, white },
        { pair("totalColors", "2") + pair("ColorRed0", "300") + pair("ColorGreen0", "-1") + pair("ColorBlue0", "x"), 2,
          packColor(255, 44, 255, 0) },
        { pair("ColorAlpha0", "128"), 27, packColor(128, 255, 255, 255) },
        // The later of two equal keys wins; a key without a value reads as missing.
        { pair("totalColors", "5") + pair("totalColors", "1") + "<key>ColorRed0</key>", 1, white },
    };
    for (const auto& c : cases)
    {
        const auto colors = parse(plist(c.pairs));
        ASSERT_EQ(colors.size(), c.count) << c.pairs;
        // An empty palette has no first colour, so the expected colour in those rows is just a
        // filler.
        if (c.count > 0)
        {
            EXPECT_EQ(colors[0], c.first) << c.pairs;
        }
    }
}

TEST(SxPaletteFiles, DamagedOrHostileFilesReadAsEmptyPalettes)
{
    // At four bytes a pixel, 30000 x 30000 would take 3.6 GB, yet the entry carries eight
    // characters of data. The palette around it must still give its one colour.
    const std::string hugeImage = pair("propertyImageCount", "1") + pair("propertyImage0", "AAAAAAAA") +
                                  pair("propertyPath0", "x") + pair("width", "30000") + pair("height", "30000");
    // The second text lacks the closing tag of its root, the fourth has 5 MiB of blanks in front
    // and the last contains two bytes that are not UTF-8. These three name a total of 1, so an
    // empty result means that the text as a whole was turned down.
    const std::string cases[] = {
        "not xml at all",
        "<other><dict>" + pair("totalColors", "1") + "</dict>",
        "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><plist><dict>" +
            pair("totalColors", "&b;") + "</dict></plist>",
        std::string(5 * 1024 * 1024, ' ') + plist(pair("totalColors", "1")),
        "<plist><dict>\xff\xfe" + pair("totalColors", "1") + "</dict></plist>",
    };
    // The message is cut to 60 characters because one text is over 5 MiB long.
    for (const auto& text : cases)
        EXPECT_TRUE(parse(text).isEmpty()) << text.substr(0, 60);

    // Another root still holds a dict, and an image entry is never decoded.
    EXPECT_EQ(parse("<other><dict>" + pair("totalColors", "1") + "</dict></other>").size(), 1);
    EXPECT_EQ(parse(plist(pair("totalColors", "1") + hugeImage)).size(), 1);
}

TEST(SxPaletteFiles, PreviewHeadersAreCheckedBeforeDecoding)
{
    // A side of 1024 is the largest accepted here and 0 is refused. The short arrays end before
    // any frame size, so they must be refused without reading past their end.
    const struct
    {
        std::vector<uint8_t> bytes;
        bool acceptable;
    } cases[] = {
        { jpegHeader(200, 200), true },     { jpegHeader(1024, 1024), true },
        { jpegHeader(1025, 10), false },    { jpegHeader(30000, 30000), false },
        { jpegHeader(0, 200), false },      { { 0xFF, 0xD8 }, false },
        { { 0x89, 'P', 'N', 'G' }, false }, { { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40 }, false },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SxPaletteFiles::isAcceptablePreview(cases[i].bytes.data(), cases[i].bytes.size()),
                  cases[i].acceptable)
            << "case " << i;
}

TEST(SxPaletteFiles, ListingSortsIgnoringCaseAndSkipsWhatIsNoPaletteFile)
{
    TemporaryFolder temp;
    const SxPaletteFiles files(folderOf(temp));
    for (const char* name : { "beta", "Alpha", "gamma" })
        ASSERT_TRUE(files.save(name, colorsUpTo(3)));
    const auto folder = files.getFolder();
    // A folder with the palette extension, a file with another extension and a palette in a
    // subfolder must not be listed. Broken.vxl is a palette file by its name, so it appears, with
    // zero colours.
    ASSERT_TRUE(folder.getChildFile("x.vxl").createDirectory());
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("x"));
    ASSERT_TRUE(folder.getChildFile("sub").getChildFile("deep.vxl").create());
    ASSERT_TRUE(folder.getChildFile("Broken.vxl").replaceWithText("<plist"));

    juce::StringArray names;
    for (const auto& palette : files.list())
        names.add(palette.name + ":" + juce::String(palette.colors.size()));
    // An order that respects case would put Broken before beta.
    EXPECT_EQ(names.joinIntoString(","), "Alpha:3,beta:3,Broken:0,gamma:3");
    // A preview too large counts as missing.
    ASSERT_TRUE(SxPaletteFiles::previewOf(files.fileFor("beta"))
                    .replaceWithData(std::string(SxPaletteFiles::maxFileBytes + 1, 'x').data(),
                                     static_cast<size_t>(SxPaletteFiles::maxFileBytes + 1)));
    EXPECT_FALSE(SxPaletteFiles::readPreview(files.fileFor("beta")).isValid());
    EXPECT_TRUE(SxPaletteFiles::readPreview(files.fileFor("gamma")).isValid());
}

TEST(SxPaletteFiles, NamesMapToFilesInTheFolderOnly)
{
    // Nothing is saved in this test, so the folder need not exist.
    const SxPaletteFiles files(juce::File("/palettes"));
    const struct
    {
        // An extension in the name is replaced, not kept. Blank names and names with a path in
        // them give the empty File, whose full path is the empty string.
        const char* name;
        const char* path;
    } cases[] = { { "Sea", "/palettes/Sea.vxl" },
                  { "Sea.jpg", "/palettes/Sea.vxl" },
                  { "my colours", "/palettes/my colours.vxl" },
                  { "", "" },
                  { "  ", "" },
                  { "../up", "" },
                  { "a/b", "" },
                  { "..", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(files.fileFor(c.name).getFullPathName(), juce::String(c.path)) << c.name;
    EXPECT_EQ(SxPaletteFiles(juce::File()).fileFor("Sea"), juce::File());
}

TEST(SxPaletteFiles, SavingReplacesThePairAndRemovingTakesBoth)
{
    TemporaryFolder temp;
    const SxPaletteFiles files(folderOf(temp));
    ASSERT_TRUE(files.save("Sea", colorsUpTo(4)));
    // The second palette is shorter, so colours left over from the first would show in the
    // comparison.
    ASSERT_TRUE(files.save("Sea", colorsUpTo(2)));
    EXPECT_EQ(SxPaletteFiles::readColors(files.fileFor("Sea")), colorsUpTo(2));
    EXPECT_FALSE(files.save("", colorsUpTo(2)));
    EXPECT_EQ(files.list().size(), 1u);

    ASSERT_TRUE(SxPaletteFiles::remove(files.fileFor("Sea")));
    EXPECT_FALSE(files.fileFor("Sea").exists());
    EXPECT_FALSE(SxPaletteFiles::previewOf(files.fileFor("Sea")).exists());
    // With both files gone there is nothing left to remove, which is reported as false.
    EXPECT_FALSE(SxPaletteFiles::remove(files.fileFor("Sea")));
}

TEST(SxPaletteFiles, TheHostsFolderLiesBesideItsSettings)
{
    // Without a host there is no folder, so this has to be asked before the fake host is
    // constructed.
    EXPECT_EQ(SxPaletteFiles::ofHost().getFolder(), juce::File());
    testing_support::FakeHost host;
    EXPECT_EQ(SxPaletteFiles::ofHost().getFolder(), host.getSettings().getFile().getSiblingFile("ColorPalettes"));
}
