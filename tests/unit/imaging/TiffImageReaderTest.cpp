/*
 * Checks the TIFF reader on files written to a temporary folder. Pictures with a known pattern
 * must come back upright, in alpha-first byte order, with colours not multiplied by alpha.
 * Damaged, foreign or oversized files must give a null image, and a small hand-built file that
 * reads well shows that the hand-built layout itself is not what gets refused.
 */
#include "TestFiles.h"
#include "TestPhotos.h"
#include "TiffImageReader.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The caller owns the image that the reader returns and gives it back through release(), not
    // delete. unique_ptr skips the deleter for null, so a refused file needs no special case.
    struct ImageRelease
    {
        void operator()(SxImageRgbaBytes* image) const { image->release(); }
    };
    using ImagePtr = std::unique_ptr<SxImageRgbaBytes, ImageRelease>;

    ImagePtr read(const std::filesystem::path& path)
    {
        return ImagePtr(readTiffImage(juce::File(path.string())));
    }

    // A little-endian TIFF header and one directory for an uncompressed RGB
    // image of the given size whose single strip holds `stripBytes` bytes.
    Bytes handMadeTiff(uint32_t width, uint32_t height, uint32_t stripBytes)
    {
        Bytes bytes = { 'I', 'I', 42, 0, 8, 0, 0, 0 };
        auto u16 = [&](uint32_t v)
        {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v)
        {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        // One directory entry takes 12 bytes: tag, type, a count of 1 and a four-byte value field.
        // Type 3 is a 16-bit value, which fills the first half of that field.
        auto entry = [&](uint32_t tag, uint32_t type, uint32_t value)
        {
            u16(tag);
            u16(type);
            u32(1);
            if (type == 3)
            {
                u16(value);
                u16(0);
            }
            else
                u32(value);
        };
        const uint32_t entries = 9;
        // Header 8, entry count 2, nine entries of 12 and the four-byte link to the next directory
        // put the pixels at 122.
        const uint32_t dataAt = 8 + 2 + entries * 12 + 4;
        u16(entries);
        entry(256, 4, width);
        entry(257, 4, height);
        entry(258, 3, 8);
        entry(259, 3, 1);
        entry(262, 3, 2);
        entry(273, 4, dataAt);
        entry(277, 3, 3);
        entry(278, 4, height);
        entry(279, 4, stripBytes);
        u32(0);
        bytes.resize(dataAt + stripBytes, 0x80);
        return bytes;
    }
}

TEST(TiffImageReader, ReadsRowsUprightWithAlphaAsDelivered)
{
    TemporaryFolder folder;
    for (const bool alpha : { false, true })
    {
        const auto path = folder / (alpha ? "alpha.tif" : "opaque.tif");
        ASSERT_TRUE(writeTiff(path, 7, 5, alpha));
        const ImagePtr image = read(path);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, 7);
        ASSERT_EQ(image->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const uint8_t* pixel = image->getRow(y) + x * 4;
                const int a = alpha ? patternChannel(x, y, 3, 7, 5) : 255;
                ASSERT_EQ(pixel[0], a) << x << "," << y;
                // Colours come back as stored, not darkened by alpha (within
                // the rounding of libtiff's multiplied raster).
                const int tolerance = 255 / a + 1;
                // Undoing the multiplication by alpha enlarges a rounding error by 255 / a, so
                // faint pixels get more room: alpha 50 allows 6, alpha 255 only 2. The pattern's
                // alpha must not be 0, or the division fails.
                ASSERT_NEAR(pixel[1], patternChannel(x, y, 0, 7, 5), tolerance) << x << "," << y;
                ASSERT_NEAR(pixel[2], patternChannel(x, y, 1, 7, 5), tolerance) << x << "," << y;
                ASSERT_NEAR(pixel[3], 60, tolerance) << x << "," << y;
            }
    }
}

TEST(TiffImageReader, RefusesWhatLibtiffCannotReadAndOversizedHeaders)
{
    TemporaryFolder folder;
    const Bytes smallFile = handMadeTiff(4, 4, 48);
    // The wide file holds all of its 40000 * 3 bytes, so only its width can be the reason to
    // refuse it. The cut file ends after 20 bytes, inside the first directory entry.
    const std::pair<const char*, Bytes> files[] = {
        { "huge.tif", handMadeTiff(70000, 70000, 64) },
        { "wide.tif", handMadeTiff(40000, 1, 120000) },
        { "png.tif", encodePng(PngSpec()) },
        { "empty.tif", Bytes() },
        { "cut.tif", Bytes(smallFile.begin(), smallFile.begin() + 20) },
    };
    for (const auto& [name, bytes] : files)
    {
        writeFile(folder / name, bytes);
        EXPECT_EQ(read(folder / name), nullptr) << name;
    }
    EXPECT_EQ(read(folder / "missing.tif"), nullptr);

    writeFile(folder / "small.tif", smallFile);
    const ImagePtr small = read(folder / "small.tif");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getRow(3)[1], 0x80);
}
