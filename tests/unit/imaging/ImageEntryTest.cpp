/*
 * Checks how pictures are stored in two forms: text properties in an SxPropertySet, and raw cache
 * files on disk. The ImageEntry tests go from single bytes of the block text, through the zlib
 * stream of a five-byte header and pixels, to whole images saved and loaded again. Helpers build
 * patterned images and hand-made streams, so damaged input can be fed to the same loaders as good
 * input. The RawCacheFile tests run inside a temporary configuration folder, which has to exist
 * before a raw file is written or read.
 */
#include "ImageEntry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxSmartPtr.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // Fills the picture with a byte pattern that repeats only after 256 bytes, because 7 is odd.
    // It begins 1, 8, 15, 22, so swapped channels or shifted pixels show up in a comparison.
    SxRef<SxImageRgbaBytes> colourImage(int width, int height)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        for (size_t i = 0; i < (size_t) width * height * 4; ++i)
            image->data[i] = (uint8_t) (i * 7 + 1);
        return image;
    }

    SxRef<SxImageAlphaByte> alphaImage(int width, int height)
    {
        auto image = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        for (size_t i = 0; i < (size_t) width * height; ++i)
            image->data[i] = (uint8_t) (i * 13 + 5);
        return image;
    }

    // Null data gives an empty vector even when width and height are set, as they are after
    // reading a file that holds only a header. The size_t cast comes first so that the product is
    // not computed in int.
    Bytes pixelsOf(const SxImageRgbaBytes& image)
    {
        return image.data == nullptr ? Bytes() : Bytes(image.data, image.data + (size_t) image.width * image.height * 4);
    }

    Bytes pixelsOf(const SxImageAlphaByte& image)
    {
        return image.data == nullptr ? Bytes() : Bytes(image.data, image.data + (size_t) image.width * image.height);
    }

    // The text of a zlib stream of the given uncompressed entry bytes.
    juce::String entryText(const Bytes& stream)
    {
        // compressBound gives the worst-case size for the buffer. compress2 then lowers size to
        // the bytes really written, so the text must be built from size and not from
        // compressed.size().
        uLongf size = compressBound((uLong) stream.size());
        Bytes compressed(size);
        compress2(compressed.data(), &size, stream.data(), (uLong) stream.size(), 9);
        return ImageEntry::blockText(compressed.data(), size);
    }

    // Both sides are stored as 16 bits with the low byte first: 40000 is 0x9c40 and becomes 0x40,
    // 0x9c. A side above 65535 would lose its upper bits here.
    Bytes header(uint8_t flag, int width, int height)
    {
        return { flag, (uint8_t) width, (uint8_t) (width >> 8), (uint8_t) height, (uint8_t) (height >> 8) };
    }

    // The loader adds "_data" to the name it is given, so the text is stored under "k_data" and
    // loaded as "k".
    SxRef<SxImageRgbaBytes> loadColour(const juce::String& text)
    {
        SxPropertySet set;
        set.setString("k_data", text);
        return SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::loadFromSet(set, "k"));
    }

    // A file that cannot be opened gives empty bytes, the same as an empty file.
    Bytes readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The stream is a temporary, so it is flushed and closed when the statement ends and the bytes
    // are in the file before the caller goes on. An existing file is replaced.
    void writeFile(const std::filesystem::path& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write((const char*) bytes.data(), (std::streamsize) bytes.size());
    }

    // The product folder under a temporary application-data folder.
    class RawFileFolder
    {
    public:
        RawFileFolder() { std::filesystem::create_directories(productFolder()); }
        std::filesystem::path productFolder() const { return root.path() / "Zarnello Pro"; }
        std::filesystem::path operator/(const std::string& name) const { return productFolder() / name; }

    private:
        // Must stay declared before config, which reads root.path() in its initialiser; members
        // are built in declaration order. Both are ready when the constructor body creates the
        // product folder.
        testing_support::TemporaryFolder root;
        testing_support::ScopedEnvironment config { "XDG_CONFIG_HOME", root.path().c_str() };
    };
}

TEST(ImageEntry, BlockTextTakesSixBitGroupsFromTheLeastSignificantEnd)
{
    // The number before the full stop is the byte count, and '.' is also the digit for zero. Bytes
    // 1, 2, 3 form 0x030201, whose six-bit groups from the low end are 1, 8, 48 and 0, written A,
    // H, v and '.'. A last partial group is padded with zero bits: 0xff gives 63 and 3, or "+C".
    const std::pair<Bytes, const char*> cases[] = {
        { { 1, 2, 3 }, "3.AHv." }, { {}, "0." }, { { 0xff }, "1.+C" }, { { 0, 0 }, "2...." }, { { 0xc0, 0x0f }, "2..+." },
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(ImageEntry::blockText(bytes.data(), bytes.size()), text) << text;
        EXPECT_EQ(ImageEntry::blockFromText(text), bytes) << text;
    }

    Bytes all(256);
    // Runs through the lengths 0, 37, 74 up to 222. As 37 leaves 1 when divided by 3, these cover
    // blocks that end on a full group of three bytes and those with one or two bytes over.
    for (size_t length = 0; length <= all.size(); length += 37)
    {
        for (size_t i = 0; i < length; ++i)
            all[i] = (uint8_t) (255 - i);
        const Bytes block(all.begin(), all.begin() + (long) length);
        EXPECT_EQ(ImageEntry::blockFromText(ImageEntry::blockText(block.data(), block.size())), block) << length;
    }
}

TEST(ImageEntry, BlockFromTextIsBoundedByItsCharacters)
{
    // The result is limited by both the stated count and the characters present. Four characters
    // carry 24 bits, so a count of 2000000000 still gives three bytes, while "3.AH" has 12 bits
    // and gives one whole byte. Characters outside the alphabet are skipped, and a negative count
    // or a missing one gives nothing.
    const std::pair<const char*, Bytes> cases[] = {
        { "2000000000.AHv.", { 1, 2, 3 } },
        { "99999999999999999999999999.AHv.", { 1, 2, 3 } },
        { "-5.AHv.", {} },
        { "AHv.", {} },
        { "no full stop", {} },
        { "3.A H\n-v*.", { 1, 2, 3 } },
        { "2.AHv.", { 1, 2 } },
        { "3.AH", { 1 } },
        { " +3.AHv.", { 1, 2, 3 } },
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ImageEntry::blockFromText(text), bytes) << text;
}

TEST(ImageEntry, CompressedEntryIsAZlibStreamOfHeaderAndPixels)
{
    const auto image = colourImage(3, 2);
    SxPropertySet set;
    image->saveToSet(set, "photo", false);
    EXPECT_EQ(set.getAllProperties().size(), 1);

    const Bytes compressed = ImageEntry::blockFromText(set.getValue("photo_data"));
    ASSERT_GE(compressed.size(), 2u);
    // 0x78 0xda is the zlib header for a 32K window and the highest compression level, so this
    // pins the level used for saving.
    EXPECT_EQ(compressed[0], 0x78);
    EXPECT_EQ(compressed[1], 0xda);

    // Five header bytes plus 3 * 2 pixels of four bytes. uncompress takes size as the capacity and
    // returns the length produced, so a longer stream fails the call and a shorter one fails the
    // size check.
    Bytes stream(5 + 24);
    uLongf size = (uLongf) stream.size();
    ASSERT_EQ(uncompress(stream.data(), &size, compressed.data(), (uLong) compressed.size()), Z_OK);
    ASSERT_EQ(size, stream.size());
    Bytes expected = header(0, 3, 2);
    const Bytes pixels = pixelsOf(*image);
    expected.insert(expected.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(stream, expected);
}

TEST(ImageEntry, ImagesRoundTripThroughASet)
{
    for (const auto& [width, height] : { std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 37, 11 } })
    {
        SxPropertySet set;
        // The 0 by 0 case uses default-constructed images. They must come back as image objects of
        // size zero, not as null pointers.
        const auto colour = width > 0 ? colourImage(width, height) : SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes());
        const auto alpha = width > 0 ? alphaImage(width, height) : SxRef<SxImageAlphaByte>::adopt(new SxImageAlphaByte());
        colour->saveToSet(set, "c", false);
        alpha->saveToSet(set, "a", false);

        const auto colourBack = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::loadFromSet(set, "c"));
        const auto alphaBack = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::loadFromSet(set, "a"));
        ASSERT_TRUE(colourBack && alphaBack) << width;
        EXPECT_EQ(colourBack->width, width);
        EXPECT_EQ(colourBack->height, height);
        EXPECT_TRUE(colourBack->ownsData);
        EXPECT_EQ(pixelsOf(*colourBack), pixelsOf(*colour));
        EXPECT_EQ(alphaBack->width, width);
        EXPECT_EQ(alphaBack->height, height);
        EXPECT_EQ(pixelsOf(*alphaBack), pixelsOf(*alpha));
    }

    // A missing or empty property gives a null pointer, unlike unreadable text, which gives an
    // image without pixels.
    SxPropertySet set;
    set.setString("empty_data", "");
    EXPECT_EQ(SxImageRgbaBytes::loadFromSet(set, "missing"), nullptr);
    EXPECT_EQ(SxImageRgbaBytes::loadFromSet(set, "empty"), nullptr);
    EXPECT_EQ(SxImageAlphaByte::loadFromSet(set, "empty"), nullptr);
}

TEST(ImageEntry, NonzeroFlagReversesTheBytesOfEveryColourPixel)
{
    // With the flag set to 1, the four bytes of each pixel are turned round separately: 10, 20,
    // 30, 40 loads as 40, 30, 20, 10, and the pixels keep their places.
    Bytes stream = header(1, 2, 1);
    for (uint8_t byte : { 10, 20, 30, 40, 50, 60, 70, 80 })
        stream.push_back(byte);
    const auto image = loadColour(entryText(stream));
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelsOf(*image), (Bytes { 40, 30, 20, 10, 80, 70, 60, 50 }));
}

TEST(ImageEntry, DamagedOrOversizedEntriesGiveAnImageWithoutCrashing)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int width, height;
    };
    Bytes twoBillion = header(0, 50000, 40000);
    twoBillion.resize(twoBillion.size() + 4000, 0x55);
    const Case cases[] = {
        { "2,000,000,000 pixels", entryText(twoBillion), 0, 0 },
        { "within the limits but more than the entry can hold", entryText(header(0, 20000, 12500)), 0, 0 },
        { "side above 32767", entryText(header(0, 40000, 1)), 0, 0 },
        { "width only", entryText({ 0, 5, 0 }), 0, 0 },
        { "flag only", entryText({ 0 }), 0, 0 },
        { "not compressed", ImageEntry::blockText(header(0, 2, 2).data(), 5), 0, 0 },
        { "garbage", "12.garbage", 0, 0 },
        { "no full stop", "garbage", 0, 0 },
        { "pixels missing", entryText(header(0, 8, 8)), 8, 8 },
    };
    for (const Case& c : cases)
    {
        const auto image = loadColour(c.text);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
        EXPECT_EQ(pixelsOf(*image), Bytes((size_t) c.width * c.height * 4, 0)) << c.name;
    }
}

TEST(ImageEntry, TruncatedEntryKeepsTheBytesThatArrived)
{
    const auto original = colourImage(16, 16);
    SxPropertySet set;
    original->saveToSet(set, "k", false);
    const Bytes compressed = ImageEntry::blockFromText(set.getValue("k_data"));
    const Bytes expected = pixelsOf(*original);

    int withPixels = 0;
    // Length 0 becomes the text "0.", which is not an empty property, so even then an image is
    // returned. Very short cuts may lack the header and leave data null; those are passed over.
    for (size_t length = 0; length < compressed.size(); length += 5)
    {
        const auto image = loadColour(ImageEntry::blockText(compressed.data(), length));
        ASSERT_TRUE(image) << length;
        if (image->data == nullptr)
            continue;
        ++withPixels;
        ASSERT_EQ(image->width, 16);
        const Bytes pixels = pixelsOf(*image);
        // Finds the leading bytes that match the original; the rest must be zero. The pattern
        // itself has a zero at index 73 (73 * 7 + 1 = 512), so the count may run one past the real
        // cut, which does not affect the check on the remainder.
        size_t arrived = 0;
        while (arrived < pixels.size() && pixels[arrived] == expected[arrived])
            ++arrived;
        EXPECT_EQ(Bytes(pixels.begin() + (long) arrived, pixels.end()), Bytes(pixels.size() - arrived, 0)) << length;
    }
    // Guards against the loop passing without ever having compared pixels.
    EXPECT_GT(withPixels, 0);
}

TEST(ImageEntry, RawFormStoresSizesAndUncompressedBytes)
{
    const auto image = colourImage(2, 1);
    SxPropertySet set;
    image->saveToSet(set, "r", true);
    EXPECT_EQ(set.getValue("r_width"), "2");
    EXPECT_EQ(set.getValue("r_height"), "1");
    EXPECT_EQ(ImageEntry::blockFromText(set.getValue("r_data")), pixelsOf(*image));

    // A width of 640 does not fit in one byte, and the alpha picture stores one byte per pixel.
    const auto alpha = alphaImage(640, 1);
    alpha->saveToSet(set, "a", true);
    EXPECT_EQ(set.getValue("a_width"), "640");
    EXPECT_EQ(ImageEntry::blockFromText(set.getValue("a_data")), pixelsOf(*alpha));
}

TEST(RawCacheFile, TwoByOneImageIsTwelveBytesAndReadsBack)
{
    RawFileFolder folder;
    const auto image = colourImage(2, 1);
    ASSERT_TRUE(image->writeRawFile("cache.tmp"));

    // Width and height take two bytes each, low byte first, followed by 2 * 1 * 4 pixel bytes,
    // which makes twelve.
    Bytes expected { 2, 0, 1, 0 };
    const Bytes pixels = pixelsOf(*image);
    expected.insert(expected.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(readFile(folder / "cache.tmp"), expected);
    // The cache file must be the only entry, so a write may leave no helper file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.productFolder()), {}), 1);

    // Starts with another size and with the delete flag set, to show that reading replaces the old
    // pixels and clears the flag.
    SxImageRgbaBytes back(5, 5);
    back.deleteFileOnDestroy = true;
    ASSERT_TRUE(back.readRawFile("cache.tmp"));
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);
    EXPECT_EQ(pixelsOf(back), pixels);
    EXPECT_TRUE(back.ownsData);
    EXPECT_FALSE(back.deleteFileOnDestroy);
    EXPECT_EQ(back.fileName, "");

    const auto larger = colourImage(3, 3);
    ASSERT_TRUE(larger->writeRawFile("cache.tmp"));
    EXPECT_EQ(readFile(folder / "cache.tmp").size(), 4u + 36u);
}

TEST(RawCacheFile, DamagedFilesReadAsAbsent)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        int width, height;
    };
    // Sizes that were read stay in the image even when reading fails, so callers must go by the
    // return value or by data. Two bytes leave width 2 and height 0, and 0x40, 0x9c reads as
    // 40000. A zero width resets both sides, although the file gives a height of 1.
    const Case cases[] = {
        { "width only", { 2, 0 }, 2, 0 },
        { "one byte", { 2 }, 0, 0 },
        { "empty", {}, 0, 0 },
        { "header only", { 2, 0, 1, 0 }, 2, 1 },
        { "pixels cut short", { 2, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7 }, 2, 1 },
        { "zero width", { 0, 0, 1, 0, 1, 2, 3, 4 }, 0, 0 },
        { "size beyond the limits", { 0x40, 0x9c, 0x40, 0x9c, 1, 2, 3, 4 }, 40000, 40000 },
    };
    RawFileFolder folder;
    for (const Case& c : cases)
    {
        writeFile(folder / "damaged", c.bytes);
        SxImageRgbaBytes image(3, 3);
        EXPECT_FALSE(image.readRawFile("damaged")) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(image.data, nullptr) << c.name;
    }
    SxImageRgbaBytes image(3, 3);
    EXPECT_FALSE(image.readRawFile("missing"));
    EXPECT_EQ(image.data, nullptr);
}

TEST(RawCacheFile, FailedWriteIsReportedAndLeavesNoFile)
{
    RawFileFolder folder;
    // An older, complete file is already there. Its eight bytes fit under the limit set below, and
    // the failed write must remove it too.
    writeFile(folder / "cache.tmp", { 1, 0, 1, 0, 9, 9, 9, 9 });

    // Writes beyond 10 bytes fail (EFBIG) instead of raising the signal.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit {};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    // Only the soft limit is lowered, so it can be raised again without privileges. The picture
    // needs 4 + 16 = 20 bytes, so writing fails part of the way.
    limit.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = colourImage(2, 2)->writeRawFile("cache.tmp");
    // The limit holds for the whole process, so it is restored before the expectations, whose
    // output could otherwise be cut off as well.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(std::filesystem::is_empty(folder.productFolder()));
}

TEST(RawCacheFile, RefusesWhatTheFileCannotHold)
{
    RawFileFolder folder;
    // Only the sizes are set and no pixels are allocated: the side check has to refuse the picture
    // before data is used or a file is created.
    SxImageRgbaBytes tooWide;
    tooWide.width = 40000;
    tooWide.height = 1;
    juce::String reason;
    EXPECT_FALSE(tooWide.writeRawFile("wide", &reason));
    EXPECT_FALSE(std::filesystem::exists(folder / "wide"));
    EXPECT_EQ(reason, "the picture is larger than 32767 pixels on a side");

    // Missing parent folders are not created. The reason must now be the system's text for ENOENT,
    // replacing the one left by the call before.
    EXPECT_FALSE(colourImage(1, 1)->writeRawFile("no such folder/cache.tmp", &reason));
    EXPECT_TRUE(std::filesystem::is_empty(folder.productFolder()));
    EXPECT_EQ(reason, juce::String(std::strerror(ENOENT)));
}
