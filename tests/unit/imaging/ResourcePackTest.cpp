/*
 * Checks the writing and reading of resource packs by building small pack files in a temporary
 * folder and looking their entries up again. Well-formed packs go through ResourcePackWriter,
 * while damaged or odd ones are laid out by hand, since the writer refuses some of the names they
 * need. A ResourcePack is then opened on the file and asked for names, counts, bytes or images,
 * with entryText turning a failed read into a marker text that can be compared. A pack must be on
 * disk before the first lookup, because its index is read once and kept.
 */
#include "ResourcePack.h"
#include "ResourcePackFormat.h"
#include "ResourcePackWriter.h"
#include "SxPropertySet.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
    // The length comes from strlen, so the terminator is left out and a text with a zero byte
    // inside would be cut there.
    juce::MemoryBlock bytesOf(const char* text)
    {
        return juce::MemoryBlock(text, std::strlen(text));
    }

    juce::File fileIn(const testing_support::TemporaryFolder& folder, const std::string& name)
    {
        return juce::File((folder / name).string());
    }

    // The source image is RGB without an alpha channel, so a decoder has to supply full opacity
    // itself. The software image type keeps the pixels in ordinary memory, independent of any
    // graphics device.
    juce::MemoryBlock pngOf(juce::Colour colour, int width, int height)
    {
        juce::Image image(juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream(image, stream);
        return stream.getMemoryBlock();
    }

    // The order of these items in a vector is the order in which the writer receives them, which
    // the listing test relies on.
    struct StoredItem
    {
        juce::String group;
        juce::String name;
        juce::MemoryBlock bytes;
    };

    // A pack written by the writer into the folder.
    juce::File writtenPack(const testing_support::TemporaryFolder& folder, const std::vector<StoredItem>& items,
                           int version = 0, const std::string& fileName = "pack.bin")
    {
        ResourcePackWriter writer(version);
        // Failures here are reported with EXPECT, because the fatal ASSERT macros return without a
        // value and so cannot be used in a function that returns a file.
        for (const auto& item : items)
            EXPECT_TRUE(writer.addItem(item.group, item.name, item.bytes)) << item.name;
        const auto file = fileIn(folder, fileName);
        EXPECT_TRUE(writer.writeTo(file));
        return file;
    }

    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    // A pack laid out by hand: the entries' bytes, then an index written as a
    // pair stream in the given order (the same key may appear twice).
    juce::MemoryBlock handMadePack(const juce::MemoryBlock& entries, const Pairs& index)
    {
        // The index starts with a 32-bit pair count, followed by key and value texts in turn. The
        // pairs come from a vector rather than a map, so their order and any repeated key reach
        // the file unchanged.
        juce::MemoryOutputStream indexData;
        indexData.writeInt(static_cast<int>(index.size()));
        for (const auto& [key, value] : index)
        {
            // The byte count of a JUCE string leaves out its terminator; the extra one writes the
            // zero that separates this text from the next.
            indexData.write(key.toRawUTF8(), key.getNumBytesAsUTF8() + 1);
            indexData.write(value.toRawUTF8(), value.getNumBytesAsUTF8() + 1);
        }
        juce::MemoryOutputStream pack;
        // The pack opens with the offset of its index: these 8 header bytes plus the entries. With
        // the ten bytes \"0123456789\" the entries fill offsets 8 to 17 and the index part starts
        // at 18.
        pack.writeInt64(static_cast<int64_t>(8 + entries.getSize()));
        pack.write(entries.getData(), entries.getSize());
        // The index part begins with its own length, counted without these 8 bytes.
        pack.writeInt64(static_cast<int64_t>(indexData.getDataSize()));
        pack.write(indexData.getData(), indexData.getDataSize());
        return pack.getMemoryBlock();
    }

    // Location and size are texts, so that a listing can carry negative or far too large numbers
    // just as a file might. Locations count from the start of the pack, which makes 8 the first
    // entry byte.
    struct ListedItem
    {
        juce::String name;
        juce::String location;
        juce::String size;
    };

    // The XML text of a group listing with an explicit count.
    juce::String groupListing(const juce::String& count, const std::vector<ListedItem>& items)
    {
        // The count is taken as given and not from the number of items, so a listing can claim
        // more than it holds. Items get numbered keys from zero: Name0, Location0, Size0, then
        // Name1 and so on.
        SxPropertySet listing;
        listing.setString("Count", count);
        for (size_t j = 0; j < items.size(); ++j)
        {
            const juce::String suffix(static_cast<int>(j));
            listing.setString("Name" + suffix, items[j].name);
            listing.setString("Location" + suffix, items[j].location);
            listing.setString("Size" + suffix, items[j].size);
        }
        SxPropertySet holder;
        // Storing the element under a key and reading that key back gives its text form, the same
        // form a group's value has in the index.
        holder.setValue("g", listing.createXml().get());
        return holder.getValue("g");
    }

    bool write(const juce::File& file, const juce::MemoryBlock& bytes)
    {
        return file.replaceWithData(bytes.getData(), bytes.getSize());
    }

    // The marker keeps a failed read apart from an entry that was found but is empty, which would
    // give an empty text.
    juce::String entryText(ResourcePack& pack, const juce::String& group, const juce::String& item)
    {
        juce::MemoryBlock bytes;
        return pack.readEntry(group, item, bytes) ? bytes.toString() : juce::String("<none>");
    }
} // namespace

// An item is found either by its full stored name or by its short name, which drops the folder and
// the last extension. A name with only one of the two removed does not match, as the \"Puzzle
// 1_Tile.png\" lookup in Sheets shows.
TEST(ResourcePack, FindsItemsByStoredOrShortNameInCaseSensitiveGroups)
{
    testing_support::TemporaryFolder folder;
    const auto file = writtenPack(folder, {
                                              { "Puzzle_Shapes", "Puzzle 1_Tile.png", bytesOf("sheet one") },
                                              { "Puzzle_Shapes", "Puzzle 2_Tile.png", bytesOf("sheet two") },
                                              { "Sheets", "dir\\Puzzle 1_Tile.png", bytesOf("sheet in a folder") },
                                              { "Sheets", "plain", bytesOf("no extension") },
                                              { "Sheets", "v1.2.png", bytesOf("two dots") },
                                          });
    ResourcePack pack(file);

    struct Case
    {
        const char* group;
        const char* item;
        const char* expected;
    };
    // \"v1.2.png\" answers to \"v1.2\" but not to \"v1\", as just the last extension is cut. The
    // version key sits in the index beside the groups, yet its value must not be readable as an
    // item.
    const Case cases[] = {
        { "Puzzle_Shapes", "Puzzle 1_Tile", "sheet one" },
        { "Puzzle_Shapes", "Puzzle 1_Tile.png", "sheet one" },
        { "Puzzle_Shapes", "Puzzle 2_Tile", "sheet two" },
        { "puzzle_shapes", "Puzzle 1_Tile", "<none>" },
        { "Puzzle_Shapes", "puzzle 1_tile", "<none>" },
        { "Puzzle_Shapes", "Puzzle 3_Tile", "<none>" },
        { "Sheets", "Puzzle 1_Tile", "sheet in a folder" },
        { "Sheets", "dir\\Puzzle 1_Tile.png", "sheet in a folder" },
        { "Sheets", "Puzzle 1_Tile.png", "<none>" },
        { "Sheets", "plain", "no extension" },
        { "Sheets", "v1.2", "two dots" },
        { "Sheets", "v1", "<none>" },
        { "binaryFileVersion", "0", "<none>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryText(pack, c.group, c.item), c.expected) << c.group << " / " << c.item;
}

// The Shapes items are added with a Borders item between them, so this also checks that a group
// gathers its items in the order they were added, and that groups are ordered by their first item.
TEST(ResourcePack, ListsNamesAndCountsInPackOrder)
{
    testing_support::TemporaryFolder folder;
    const auto file = writtenPack(folder, {
                                              { "Shapes", "b.jpg", bytesOf("b") },
                                              { "Borders", "0_Square.png", bytesOf("s") },
                                              { "Shapes", "a.png", bytesOf("a") },
                                              { "Shapes", "dir\\c.d.png", bytesOf("c") },
                                          });
    ResourcePack pack(file);
    const auto& index = pack.getIndex();

    EXPECT_EQ(index.getItemNames("Shapes", true), juce::StringArray({ "b.jpg", "a.png", "dir\\c.d.png" }));
    // Short names lose the folder and one extension, so \"dir\\c.d.png\" becomes \"c.d\".
    EXPECT_EQ(index.getItemNames("Shapes", false), juce::StringArray({ "b", "a", "c.d" }));
    EXPECT_TRUE(index.getItemNames("shapes", true).isEmpty());
    EXPECT_EQ(index.getItemCount("Shapes"), 3);
    EXPECT_EQ(index.getItemCount("Borders"), 1);
    EXPECT_EQ(index.getItemCount("binaryFileVersion"), 0);
    EXPECT_EQ(index.getItemCount("Missing"), 0);

    // The size check is fatal because the lines below index into the list. The version entry
    // counts as a group of its own, placed first and holding no items.
    ASSERT_EQ(index.getGroups().size(), 3u);
    EXPECT_EQ(index.getGroups()[0].name, "binaryFileVersion");
    EXPECT_EQ(index.getGroups()[1].name, "Shapes");
    EXPECT_EQ(index.getGroups()[2].name, "Borders");
    EXPECT_EQ(index.getVersion(), 0);
}

// A pack of version 0 holds its entries as they are, and the other versions tried here store them
// in a changed form. Reading must give back the same payload either way, without the caller naming
// the version.
TEST(ResourcePack, ReadsStoredAndScrambledPacks)
{
    testing_support::TemporaryFolder folder;
    const char* payload = "the stored bytes of one entry";
    for (const int version : { 0, 1, 7 })
    {
        const auto file = writtenPack(folder, { { "Layer_Presets", "Default.prel", bytesOf(payload) } }, version,
                                      "pack" + std::to_string(version) + ".bin");

        juce::MemoryBlock raw;
        ASSERT_TRUE(file.loadFileAsData(raw));
        const auto* begin = static_cast<const char*>(raw.getData());
        const auto* end = begin + raw.getSize();
        // Searches the raw file for the payload as one unbroken run. Finding it means the entry
        // was stored unchanged, which is expected for version 0 alone.
        const bool storedPlainly = std::search(begin, end, payload, payload + std::strlen(payload)) != end;
        EXPECT_EQ(storedPlainly, version == 0) << version;

        ResourcePack pack(file);
        EXPECT_EQ(pack.getIndex().getVersion(), version);
        EXPECT_EQ(entryText(pack, "Layer_Presets", "Default.prel"), payload) << version;
    }
}

// The same stored PNG is decoded along three routes: a JUCE image, a colour image and a
// one-channel image. Entries that cannot be decoded must give an invalid image or a null pointer,
// not an image of some default size.
TEST(ResourcePack, DecodesImageEntriesAsFrameworkColourAndGreyImages)
{
    testing_support::TemporaryFolder folder;
    // \"Tiny\" holds just the first four bytes of the PNG signature, so it looks like a PNG but
    // ends before any header. \"Text\" has the right extension and no image data.
    const auto file =
        writtenPack(folder, {
                                { "PhotoJoiner_Resources", "Red.png", pngOf(juce::Colours::red, 6, 4) },
                                { "PhotoJoiner_Resources", "Grey.png", pngOf(juce::Colour(30, 60, 91), 3, 3) },
                                { "PhotoJoiner_Resources", "Tiny.png", bytesOf("\x89PNG") },
                                { "PhotoJoiner_Resources", "Text.png", bytesOf("not an image at all") },
                            });
    ResourcePack pack(file);

    const auto red = pack.getImage("PhotoJoiner_Resources", "Red");
    ASSERT_TRUE(red.isValid());
    EXPECT_EQ(red.getWidth(), 6);
    EXPECT_EQ(red.getHeight(), 4);
    EXPECT_EQ(red.getPixelAt(3, 2), juce::Colours::red);

    const auto colour = SxRef<SxImageRgbaBytes>::adopt(pack.getRgbaImage("PhotoJoiner_Resources", "Red"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 6);
    EXPECT_EQ(colour->height, 4);
    // Pixel (5, 3) is the last one of the 6 by 4 image, so a wrong row length or size would show
    // here. The first argument of packColor is the alpha.
    EXPECT_EQ(colour->getPixel(5, 3), packColor(255, 255, 0, 0));

    // Opaque pure red is 85 everywhere: (255 + 0 + 0) / 3; alpha plays no part.
    struct Case
    {
        const char* item;
        int width, height;
        uint8_t value;
    };
    // The grey value is the mean of the three colours: (30 + 60 + 91) / 3 is 60.33, stored as 60.
    // The unequal channels make a decoder that copies a single one of them fail on red, where 85
    // matches no channel.
    for (const Case& c : { Case { "Red", 6, 4, 85 }, Case { "Grey", 3, 3, 60 } })
    {
        const auto grey = SxRef<SxImageAlphaByte>::adopt(pack.getAlphaImage("PhotoJoiner_Resources", c.item));
        ASSERT_TRUE(grey) << c.item;
        // Wrong dimensions stop the test here, before the loops read rows by them.
        ASSERT_EQ(grey->width, c.width);
        ASSERT_EQ(grey->height, c.height);
        for (int y = 0; y < grey->height; ++y)
            for (int x = 0; x < grey->width; ++x)
                ASSERT_EQ(grey->getRow(y)[x], c.value) << c.item << " at " << x << "," << y;
    }

    // \"Missing\" is not in the pack at all; callers see the same result as for an entry that
    // exists but cannot be decoded.
    for (const char* undecodable : { "Tiny", "Text", "Missing" })
    {
        EXPECT_FALSE(pack.getImage("PhotoJoiner_Resources", undecodable).isValid()) << undecodable;
        EXPECT_EQ(pack.getRgbaImage("PhotoJoiner_Resources", undecodable), nullptr) << undecodable;
        EXPECT_EQ(pack.getAlphaImage("PhotoJoiner_Resources", undecodable), nullptr) << undecodable;
    }
}

// Opening a pack whose file does not exist is not an error: lookups simply find nothing.
TEST(ResourcePack, MissingPackGivesEmptyLookupsAndIsNotReopened)
{
    testing_support::TemporaryFolder folder;
    const auto file = fileIn(folder, "Zarnello.bin");
    ResourcePack pack(file);

    // The block is filled beforehand to show that a failed read leaves the caller's data alone
    // instead of clearing it. This lookup also comes before the file is written further down, so
    // it is what fixes the empty index.
    juce::MemoryBlock block = bytesOf("unchanged");
    EXPECT_FALSE(pack.readEntry("Puzzle_Shapes", "Puzzle 1_Tile", block));
    EXPECT_EQ(block.toString(), "unchanged");
    EXPECT_FALSE(pack.getImage("Puzzle_Shapes", "Puzzle 1_Tile").isValid());
    EXPECT_TRUE(pack.getIndex().getGroups().empty());

    // A pack that appears later is not picked up: the index was read once.
    writtenPack(folder, { { "Puzzle_Shapes", "Puzzle 1_Tile.png", bytesOf("late") } }, 0, "Zarnello.bin");
    EXPECT_EQ(entryText(pack, "Puzzle_Shapes", "Puzzle 1_Tile"), "<none>");
    EXPECT_EQ(pack.getIndex().getItemCount("Puzzle_Shapes"), 0);
}

// Each file is broken at a different stage of reading: the header, the index offset, the index
// length, the pair count or the pairs themselves. None may crash, ask for the claimed amount of
// memory or change the caller's block.
TEST(ResourcePack, DamagedPacksGiveEmptyLookups)
{
    // Packs store numbers with the lowest byte first, so these helpers spell that order out and do
    // not depend on the machine running the test.
    const auto le32 = [](uint32_t v)
    {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                             static_cast<char>(v >> 24) };
    };
    // Takes the two halves separately, which lets a negative 64-bit number be written as its bit
    // pattern: low 0xfffffff0 with high 0xffffffff is -16.
    const auto le64 = [&](uint32_t low, uint32_t high) { return le32(low) + le32(high); };

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // An offset of 8 puts the index straight after the header, with no entries. The length
    // 0x80000000 is positive in 64 bits and turns negative once narrowed to a 32-bit int. In the
    // last case the zero is added as a char, because a zero inside a literal would end the text
    // there.
    const std::vector<Case> cases = {
        { "empty file", "" },
        { "short header", "\x08\x00\x00" },
        { "index offset past the end", le64(0x7fffffff, 0) + "garbage" },
        { "negative index offset", le64(0xfffffff0, 0xffffffff) + "garbage" },
        { "index length far beyond the file", le64(8, 0) + le64(0x7fffffff, 0) + le32(1) + "Shapes" },
        { "negative index length", le64(8, 0) + le64(0x80000000, 0) + le32(1) },
        { "garbage index", le64(8, 0) + le64(40, 0) + std::string(40, '\xfe') },
        { "pair count far beyond the data", le64(8, 0) + le64(12, 0) + le32(1000000000) + "Shapes" + '\0' + "<x" },
    };

    testing_support::TemporaryFolder folder;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto file = fileIn(folder, "damaged" + std::to_string(i) + ".bin");
        ASSERT_TRUE(file.replaceWithData(cases[i].bytes.data(), cases[i].bytes.size()));
        ResourcePack pack(file);
        juce::MemoryBlock block = bytesOf("unchanged");
        EXPECT_FALSE(pack.readEntry("Shapes", "a", block)) << cases[i].what;
        EXPECT_EQ(block.toString(), "unchanged") << cases[i].what;
        EXPECT_EQ(pack.getIndex().getItemCount("Shapes"), 0) << cases[i].what;
        EXPECT_TRUE(pack.getIndex().getItemNames("Shapes", true).isEmpty()) << cases[i].what;
    }
}

// The index itself is readable here, but its group listings make claims the pack cannot meet. Bad
// entries must fail one by one while a good one beside a false count still reads.
TEST(ResourcePack, DamagedListingsKeepOnlyWhatTheFileHolds)
{
    // The ten entry bytes lie at offsets 8 to 17, so \"real.png\" at 8 with size 4 reads \"0123\".
    // In \"Beyond\" the items fail in turn by length, by a start past the end, by a start before
    // the file and by a negative size.
    const Pairs index = {
        { "binaryFileVersion", "0" },
        { "Huge", groupListing("1000000000", { { "real.png", "8", "4" } }) },
        { "Beyond", groupListing("4", { { "big.png", "8", "1000000000" },
                                        { "past.png", "1000000", "1" },
                                        { "before.png", "-4", "6" },
                                        { "negative.png", "8", "-1" } }) },
        { "NotXml", "<Count>3" },
    };

    testing_support::TemporaryFolder folder;
    const auto file = fileIn(folder, "pack.bin");
    ASSERT_TRUE(write(file, handMadePack(bytesOf("0123456789"), index)));
    ResourcePack pack(file);

    EXPECT_EQ(entryText(pack, "Huge", "real"), "0123");
    // The bound is loose on purpose of the check: it does not matter how many items are kept for
    // the false count, only that it is nowhere near the thousand million claimed.
    EXPECT_LT(pack.getIndex().getItemCount("Huge"), 20);
    for (const char* item : { "big", "past", "before", "negative" })
        EXPECT_EQ(entryText(pack, "Beyond", item), "<none>") << item;
    // Listing and reading are separate matters: the four items have acceptable names and are
    // counted, although none of their ranges can be read.
    EXPECT_EQ(pack.getIndex().getItemCount("Beyond"), 4);
    EXPECT_EQ(pack.getIndex().getItemCount("NotXml"), 0);
}

// Names that could lead out of a folder are dropped when the index is read and refused when a pack
// is written. That covers parent steps, a leading slash of either kind and a drive letter.
TEST(ResourcePack, UnsafeItemNamesAreNeverListedNorFound)
{
    // Every item points at the same valid two bytes, so a refusal can come from the name alone and
    // not from a bad range.
    const Pairs index = {
        { "binaryFileVersion", "0" },
        { "Layer_Presets", groupListing("6", { { "../../.bashrc", "8", "2" },
                                               { "/etc/passwd", "8", "2" },
                                               { "\\evil.prel", "8", "2" },
                                               { "C:\\evil.prel", "8", "2" },
                                               { "sub\\..\\evil.prel", "8", "2" },
                                               { "Good.prel", "8", "2" } }) },
    };
    testing_support::TemporaryFolder folder;
    const auto file = fileIn(folder, "pack.bin");
    ASSERT_TRUE(write(file, handMadePack(bytesOf("ok"), index)));
    ResourcePack pack(file);

    EXPECT_EQ(pack.getIndex().getItemNames("Layer_Presets", true), juce::StringArray({ "Good.prel" }));
    EXPECT_EQ(pack.getIndex().getItemCount("Layer_Presets"), 1);
    // The short forms \"passwd\" and \"evil\" are tried as well, since a dropped item must not
    // stay reachable by its short name.
    for (const char* unsafe : { "../../.bashrc", "/etc/passwd", "passwd", "C:\\evil.prel", "evil" })
        EXPECT_EQ(entryText(pack, "Layer_Presets", unsafe), "<none>") << unsafe;
    EXPECT_EQ(entryText(pack, "Layer_Presets", "Good"), "ok");

    // The writer applies the same rule at its end and also refuses an empty name, so these calls
    // add nothing.
    ResourcePackWriter writer;
    for (const char* unsafe : { "../x.prel", "/abs.prel", "\\abs.prel", "D:x.prel", "" })
        EXPECT_FALSE(writer.addItem("Layer_Presets", unsafe, bytesOf("x"))) << unsafe;
}

// No lookup is made before the threads start, so the first loading of the index happens while
// several threads ask for it at once.
TEST(ResourcePack, IndexIsLoadedOnceForConcurrentLookups)
{
    testing_support::TemporaryFolder folder;
    std::vector<StoredItem> items;
    for (int i = 0; i < 50; ++i)
        items.push_back({ "Shapes", "shape" + juce::String(i) + ".png", bytesOf(std::to_string(i).c_str()) });
    const auto file = writtenPack(folder, items);
    ResourcePack pack(file);

    // The threads count mismatches in an atomic, and the main thread checks the total once after
    // joining them.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 50; ++i)
                {
                    // Each thread starts 7 items further on and wraps at 50, so thread 2 begins at
                    // item 14. All of them still visit the 50 items once, but in different places
                    // at the same moment.
                    const int n = (i + t * 7) % 50;
                    if (entryText(pack, "Shapes", "shape" + juce::String(n)) != juce::String(n) ||
                        pack.getIndex().getItemCount("Shapes") != 50)
                        ++wrong;
                }
            });
    // The joins must come before the count is read and before the pack, which the threads use by
    // reference, goes away.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Equal input must give equal bytes, so a pack can be compared or rebuilt without differences that
// come from the run itself.
TEST(ResourcePackWriter, GivesIdenticalBytesAndRefusesDuplicates)
{
    const auto makeWriter = []
    {
        ResourcePackWriter writer;
        writer.addItem("Shapes", "a.png", bytesOf("aaa"));
        writer.addItem("Borders", "0_Square.png", bytesOf("square"));
        writer.addItem("Shapes", "b.png", bytesOf("bb"));
        return writer;
    };
    // Two separate writers are used, so the check covers the whole way from adding items to the
    // finished bytes.
    EXPECT_EQ(makeWriter().build(), makeWriter().build());

    auto writer = makeWriter();
    // A name has to be unique within its group, whatever the bytes are; the same name in another
    // group is accepted. The version key is reserved and cannot be a group, and neither can an
    // empty name.
    EXPECT_FALSE(writer.addItem("Shapes", "a.png", bytesOf("again")));
    EXPECT_TRUE(writer.addItem("Borders", "a.png", bytesOf("other group")));
    EXPECT_FALSE(writer.addItem("binaryFileVersion", "x.png", bytesOf("x")));
    EXPECT_FALSE(writer.addItem("", "x.png", bytesOf("x")));
}

// Compares paths only, so no pack has to lie beside the test program.
TEST(ResourcePack, ProgramPackLiesBesideTheExecutable)
{
    const auto expected =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile("Zarnello.bin");
    EXPECT_EQ(ResourcePack::fileBesideExecutable(), expected);
}
