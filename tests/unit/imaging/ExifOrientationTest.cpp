/*
 * Checks how the Exif orientation of a photo is read and how it is reset to 1, the upright value.
 * The payloads are built by hand or by exifPayload and wrapped into a JPEG where a whole file is
 * needed. ExifTags::read works on files, while ExifOrientation::markUpright edits the marker data
 * kept in an image's properties. The last test joins loading, marking and saving, in that order,
 * because the writer takes the markers from those properties.
 */
#include "DefaultImageFormats.h"
#include "ExifOrientation.h"
#include "ExifTags.h"
#include "SxJPEGImageFormat.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Exif data belongs in an APP1 segment, whose marker code is the one after APP0.
    Bytes jpegWithExif(const Bytes& exif)
    {
        JpegSpec spec;
        spec.markers = { { JPEG_APP0 + 1, exif } };
        return encodeJpeg(spec);
    }

    // The Exif payload in little-endian ("II") byte order, with the orientation
    // entry behind another entry.
    Bytes littleEndianExif(int orientation)
    {
        // Offsets count from the "II" at byte 6, so the directory at 8 starts at payload byte 14.
        // The entries of 12 bytes follow at 16 and 28, which puts the orientation's type at byte
        // 30 and its value at byte 36. The tests below patch these positions.
        return { 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, // header, directory at 8
                 2, 0,                                                  // two entries
                 0x0F, 0x01, 2, 0, 4, 0, 0, 0, 'A', 'B', 'C', 0,        // Make "ABC"
                 0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0,
                 0, 0, 0, 0 };
    }
}

TEST(ExifOrientation, IsReadPerFileFromThePrimaryDirectory)
{
    TemporaryFolder folder;
    Bytes noJpegStart = jpegWithExif(exifPayload(6));
    // Spoils the second byte of the marker every JPEG starts with; the Exif data behind it stays
    // whole but must not be used.
    noJpegStart[1] = 0;
    Bytes brokenDirectory = littleEndianExif(8);
    // The directory would start at 6 + 200 = 206, while the payload has 44 bytes.
    brokenDirectory[10] = 200; // directory offset past the end
    struct File
    {
        Bytes bytes;
        int orientation;
        bool given;
    };
    const File files[] = {
        { jpegWithExif(exifPayload(6)), 6, true },
        { jpegWithExif(exifPayload(3)), 3, true },
        { jpegWithExif(littleEndianExif(8)), 8, true },
        { encodeJpeg(JpegSpec()), 0, false }, // no Exif data: nothing carries over from the file before
        { jpegWithExif(exifPayload(6)), 6, true },
        { jpegWithExif(exifPayload(0)), 0, true }, // outside 1 to 8: given, but no orientation
        { jpegWithExif(exifPayload(9)), 0, true },
        { noJpegStart, 0, false },
        { jpegWithExif(brokenDirectory), 0, false },
        { encodePng(PngSpec()), 0, false },
    };
    int index = 0;
    for (const File& file : files)
    {
        // The PNG gets a .jpg name too, so the answer has to come from the content.
        const auto path = folder / ("photo" + std::to_string(index++) + ".jpg");
        writeFile(path, file.bytes);
        const ExifTags tags = ExifTags::read(juce::File(path.string()));
        EXPECT_EQ(tags.orientation, file.orientation) << index;
        EXPECT_EQ(tags.hasOrientation, file.given) << index;
    }
    EXPECT_EQ(ExifTags::read(juce::File((folder / "missing.jpg").string())).orientation, 0);
}

TEST(ExifOrientation, MarkUprightChangesOnlyTheOrientationValue)
{
    struct Case
    {
        Bytes payload;
        bool changed;
    };
    Bytes wrongType = littleEndianExif(6);
    wrongType[30] = 4; // orientation stored as LONG: left alone
    Bytes tooManyEntries = littleEndianExif(6);
    // The count becomes 255, which would need 3060 bytes of entries.
    tooManyEntries[14] = 0xFF; // entry count beyond the payload; the orientation is still found first
    Bytes cut = littleEndianExif(6);
    // Ends right after the orientation's tag, before its type and value.
    cut.resize(30);
    const Case cases[] = {
        { exifPayload(6), true },       { littleEndianExif(8), true }, { exifPayload(1), false },
        { wrongType, false },           { tooManyEntries, true },      { cut, false },
        { Bytes({ 'h', 'i' }), false },
    };
    for (const Case& c : cases)
    {
        juce::NamedValueSet properties;
        // The image's markers are kept as numbered pairs, code and encoded data. Both get the same
        // payload here, so only the code tells which one may be changed.
        properties.set("markerCount", 2);
        properties.set("Marker0", 0xE0);
        properties.set("MarkerData0", juce::MemoryBlock(c.payload.data(), c.payload.size()).toBase64Encoding());
        properties.set("Marker1", 0xE1);
        properties.set("MarkerData1", juce::MemoryBlock(c.payload.data(), c.payload.size()).toBase64Encoding());

        EXPECT_EQ(ExifOrientation::markUpright(properties), c.changed);
        juce::MemoryBlock app0, app1;
        ASSERT_TRUE(app0.fromBase64Encoding(properties["MarkerData0"].toString()));
        ASSERT_TRUE(app1.fromBase64Encoding(properties["MarkerData1"].toString()));
        EXPECT_EQ(app0, juce::MemoryBlock(c.payload.data(), c.payload.size())); // not an APP1 marker

        // The loop below indexes both buffers by the payload's size, so a different size has to
        // stop the test.
        ASSERT_EQ(app1.getSize(), c.payload.size());
        size_t differences = 0;
        for (size_t i = 0; i < c.payload.size(); ++i)
            differences += static_cast<uint8_t>(app1[i]) != c.payload[i] ? 1 : 0;
        // The value is a small number in two bytes, so going from 6 or 8 to 1 alters one byte in
        // either byte order.
        EXPECT_EQ(differences, c.changed ? 1u : 0u);
        if (c.changed)
        {
            const Bytes written = jpegWithExif(Bytes(static_cast<const uint8_t*>(app1.getData()),
                                                     static_cast<const uint8_t*>(app1.getData()) + app1.getSize()));
            // Puts the edited payload back into a JPEG, so a reader other than markUpright
            // confirms the 1.
            EXPECT_EQ(exifOrientationOf(written), 1);
        }
    }
}

TEST(ExifOrientation, PhotoTurnedUprightIsWrittenWithOrientationOne)
{
    const Bytes original = jpegWithExif(exifPayload(6));
    juce::Image image = DefaultImageFormats::loadFrom(original.data(), original.size());
    ASSERT_TRUE(image.isValid());
    // Has to come before writing, since it changes the properties that go into the file.
    ASSERT_TRUE(ExifOrientation::markUpright(*image.getProperties()));

    SxJPEGImageFormat format;
    juce::MemoryOutputStream out;
    ASSERT_TRUE(format.writeImageToStream(image, out));
    const auto* data = static_cast<const uint8_t*>(out.getData());
    const Bytes saved(data, data + out.getDataSize());
    EXPECT_EQ(exifOrientationOf(saved), 1);
    // Shows that the source buffer is untouched, and that the helper does tell 6 from 1.
    EXPECT_EQ(exifOrientationOf(original), 6);
}
