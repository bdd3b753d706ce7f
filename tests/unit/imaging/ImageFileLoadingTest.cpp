/*
 * Loads image files from a temporary folder and compares pixels, sizes, statuses and properties
 * with what the helpers wrote into them. The orientation tests store the same JPEG bytes under a
 * JPEG name and a PNG name: the first load turns the photo, the second does not, so the second
 * serves as the reference. Other tests follow the choice of decoder by the end of the name, the
 * status reported for cut, corrupt or oversized files, and the properties that a photo takes along
 * when it is written again. Each test makes its own folder, so file names can repeat between
 * tests.
 */
#include "ImageFileLoading.h"
#include "SxJPEGImageFormat.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace testing_support;

namespace
{
    // Gives the picture back through its own release() instead of deleting it, so a unique_ptr can
    // hold what the loader returns.
    struct ImageRelease
    {
        void operator()(SxImageRgbaBytes* image) const { image->release(); }
    };
    using ImagePtr = std::unique_ptr<SxImageRgbaBytes, ImageRelease>;

    // Wraps the raw pointer at once, so the picture is released even when a failed ASSERT leaves
    // the test early. A null result stays null, and unique_ptr does not call its deleter for it.
    ImagePtr load(const std::filesystem::path& path)
    {
        return ImagePtr(loadImageFile(juce::File(path.string())));
    }

    // Orientation 0 stands for a photo without an Exif segment. Other values, valid or not, go
    // into an Exif payload in APP1. The density is set to 300 so that a test can recognise it in
    // the properties.
    Bytes photoWithOrientation(int orientation, int width, int height)
    {
        JpegSpec spec;
        spec.width = width;
        spec.height = height;
        spec.densityX = spec.densityY = 300;
        if (orientation != 0)
            spec.markers = { { JPEG_APP0 + 1, exifPayload(orientation) } };
        return encodeJpeg(spec);
    }

    // Packs the four bytes of a pixel in storage order, so one comparison covers all channels and
    // a failure prints one number. Bytes 1, 2, 3, 4 give 0x01020304.
    uint32_t pixelAt(const SxImageRgbaBytes& image, int x, int y)
    {
        const uint8_t* p = image.getRow(y) + x * 4;
        return static_cast<uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
}

TEST(LoadImageFile, JpegNamesTurnThePhotoUprightFromItsExifOrientation)
{
    TemporaryFolder folder;
    // The sides differ so that a result with width and height not exchanged fails the size checks.
    constexpr int w = 40, h = 30;
    struct Case
    {
        int orientation;
        bool turned90;
        // Where the result's (x, y) comes from in the decoded picture.
        std::function<std::pair<int, int>(int, int)> source;
    };
    // The source functions map backwards, from the result to the decoded picture. For orientation
    // 6 the result is 30 x 40: its (0, 0) comes from (0, 29), the bottom-left corner, and its (29,
    // 39) from (39, 0), the top-right one.
    const Case cases[] = {
        { 0, false, [](int x, int y) { return std::pair(x, y); } },
        { 1, false, [](int x, int y) { return std::pair(x, y); } },
        { 2, false, [](int x, int y) { return std::pair(w - 1 - x, y); } },
        { 3, false, [](int x, int y) { return std::pair(w - 1 - x, h - 1 - y); } },
        { 4, false, [](int x, int y) { return std::pair(x, h - 1 - y); } },
        { 5, true, [](int x, int y) { return std::pair(y, x); } },
        { 6, true, [](int x, int y) { return std::pair(y, h - 1 - x); } },
        { 7, true, [](int x, int y) { return std::pair(w - 1 - y, h - 1 - x); } },
        { 8, true, [](int x, int y) { return std::pair(w - 1 - y, x); } },
    };
    for (const Case& c : cases)
    {
        // Both names get identical bytes, so the loss from JPEG compression is the same on both
        // sides and the pixels can be compared exactly.
        const Bytes bytes = photoWithOrientation(c.orientation, w, h);
        writeFile(folder / "photo.JPEG", bytes);
        writeFile(folder / "photo.png", bytes); // the same data: the name decides
        const ImagePtr turned = load(folder / "photo.JPEG");
        const ImagePtr decoded = load(folder / "photo.png");
        ASSERT_NE(turned, nullptr);
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->width, w);
        ASSERT_EQ(turned->width, c.turned90 ? h : w) << c.orientation;
        ASSERT_EQ(turned->height, c.turned90 ? w : h) << c.orientation;
        // Walks the turned picture, not the decoded one, so each result pixel is accounted for and
        // the source lookup stays within 40 x 30.
        for (int y = 0; y < turned->height; ++y)
            for (int x = 0; x < turned->width; ++x)
            {
                const auto [sx, sy] = c.source(x, y);
                ASSERT_EQ(pixelAt(*turned, x, y), pixelAt(*decoded, sx, sy)) << c.orientation << ": " << x << "," << y;
            }
    }
}

TEST(LoadImageFile, ExifSixPhotoOfFourHundredByThreeHundredLoadsUpright)
{
    TemporaryFolder folder;
    const Bytes bytes = photoWithOrientation(6, 400, 300);
    writeFile(folder / "portrait.jpg", bytes);
    writeFile(folder / "portrait.png", bytes);
    const ImagePtr turned = load(folder / "portrait.jpg");
    const ImagePtr decoded = load(folder / "portrait.png");
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->width, 300);
    ASSERT_EQ(turned->height, 400);
    ASSERT_EQ(decoded->width, 400);
    // The left column is the decoded bottom row, read left to right as top to bottom.
    for (int y = 0; y < 400; ++y)
        ASSERT_EQ(pixelAt(*turned, 0, y), pixelAt(*decoded, y, 299)) << y;
    // The right pixel at the top-left corner: the decoded bottom-left one.
    EXPECT_EQ(pixelAt(*turned, 0, 0), pixelAt(*decoded, 0, 299));
}

TEST(LoadImageFile, OrientationIsReadAfreshForEveryFile)
{
    TemporaryFolder folder;
    // At 20 x 10, a quarter turn shows in the width alone: 10 if the photo was turned, 20 if not.
    writeFile(folder / "a.jpg", photoWithOrientation(6, 20, 10));
    writeFile(folder / "b.jpg", photoWithOrientation(0, 20, 10));
    writeFile(folder / "c.jpg", encodePng(PngSpec())); // PNG data: decoded by content, no orientation
    // Orientation 8 would make the picture 10 wide if it were still readable. The expected width
    // of 20 shows that a broken Exif block leaves the photo unturned but does not stop it from
    // loading.
    Bytes brokenExif = photoWithOrientation(8, 20, 10);
    // Looks for the big-endian TIFF header inside the Exif payload, "MM" followed by 0 and 42. The
    // loop bound keeps i + 3 inside the data, and the break limits the damage to the first match.
    for (size_t i = 0; i + 4 < brokenExif.size(); ++i)
        if (brokenExif[i] == 'M' && brokenExif[i + 1] == 'M' && brokenExif[i + 2] == 0 && brokenExif[i + 3] == 42)
        {
            brokenExif[i] = 'X'; // byte order unreadable
            break;
        }
    writeFile(folder / "d.jpg", brokenExif);

    // a.jpg is loaded again after b.jpg, so an orientation carried over from the file before would
    // show in either direction.
    const std::pair<const char*, int> expectedWidths[] = { { "a.jpg", 10 }, { "b.jpg", 20 }, { "a.jpg", 10 },
                                                           { "c.jpg", 8 },  { "d.jpg", 20 } };
    for (const auto& [name, width] : expectedWidths)
    {
        const ImagePtr image = load(folder / name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width, width) << name;
    }
}

TEST(LoadImageFile, NamesEndingInTifGoToLibtiffOnly)
{
    // The test is on the end of the name, not on an extension: "motif" has no dot and still goes
    // to libtiff, and upper-case "TIFF" counts too.
    TemporaryFolder folder;
    ASSERT_TRUE(writeTiff(folder / "PHOTO.TIFF", 6, 4, true));
    ASSERT_TRUE(writeTiff(folder / "motif", 6, 4, false));
    const ImagePtr withAlpha = load(folder / "PHOTO.TIFF");
    const ImagePtr opaque = load(folder / "motif");
    ASSERT_NE(withAlpha, nullptr);
    ASSERT_NE(opaque, nullptr);
    // Byte 0 of a pixel holds its alpha: the pattern's channel 3 for the file with alpha, 255 for
    // the one without. Byte 1 holds channel 0. Offset 5 * 4 is the last pixel of a row of six.
    EXPECT_EQ(withAlpha->getRow(0)[0], patternChannel(0, 0, 3, 6, 4));
    EXPECT_EQ(withAlpha->getRow(3)[5 * 4], patternChannel(5, 3, 3, 6, 4));
    EXPECT_EQ(opaque->getRow(2)[0], 255);
    EXPECT_NEAR(opaque->getRow(3)[5 * 4 + 1], patternChannel(5, 3, 0, 6, 4), 1);

    // Data the framework could decode, under a TIFF name: libtiff cannot, so null.
    writeFile(folder / "scan.TIFF", encodePng(PngSpec()));
    // Here ".tif" stands in the middle of the name, so the same PNG data is decoded by content and
    // loads.
    writeFile(folder / "scan.tif.png", encodePng(PngSpec()));
    EXPECT_EQ(load(folder / "scan.TIFF"), nullptr);
    EXPECT_NE(load(folder / "scan.tif.png"), nullptr);
}

TEST(LoadImageFile, UnreadableFilesGiveNullAndNoProperties)
{
    TemporaryFolder folder;
    writeFile(folder / "text.jpg", Bytes({ 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e' }));
    // The two absent files take different routes, one to libtiff and one to the decoders chosen by
    // content. Both must end in the same status.
    for (const char* name : { "text.jpg", "missing.png", "missing.tif" })
    {
        const ImageFileContents contents = readImageFile(juce::File((folder / name).string()));
        EXPECT_FALSE(contents.image) << name;
        EXPECT_EQ(contents.status, ImageFileStatus::unreadable) << name;
        EXPECT_TRUE(contents.properties.isEmpty()) << name;
    }
}

TEST(LoadImageFile, TurnedPhotoWrittenBackCarriesOrientationOne)
{
    TemporaryFolder folder;
    writeFile(folder / "turned.jpg", photoWithOrientation(6, 40, 30));
    writeFile(folder / "straight.jpg", photoWithOrientation(1, 40, 30));
    for (const auto& [name, orientation] : { std::pair<const char*, int> { "turned.jpg", 1 }, { "straight.jpg", 1 } })
    {
        ImageFileContents contents = readImageFile(juce::File((folder / name).string()));
        // detach() hands the reference over to the ImagePtr, which releases it at the end of the
        // loop body.
        const ImagePtr photo(contents.image.detach());
        const juce::NamedValueSet& properties = contents.properties;
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(static_cast<int>(properties["resX"]), 300);
        // Two markers: the JFIF header that the encoder writes and the Exif segment.
        EXPECT_EQ(static_cast<int>(properties["markerCount"]), 2);

        // The writer takes density and markers from the image's properties, so they are copied
        // onto the result before it is encoded.
        juce::Image result;
        photo->toImage(result);
        *result.getProperties() = properties;
        SxJPEGImageFormat format;
        juce::MemoryOutputStream out;
        ASSERT_TRUE(format.writeImageToStream(result, out));
        const auto* data = static_cast<const uint8_t*>(out.getData());
        // The pixels are upright already. If the file still said 6, the next program to read it
        // would turn the photo a second time.
        EXPECT_EQ(exifOrientationOf(Bytes(data, data + out.getDataSize())), orientation) << name;
    }
}

namespace
{
    // The JPEG with the size in its frame header replaced.
    Bytes withFrameSize(Bytes jpeg, int width, int height)
    {
        // Starts after the two bytes of the start marker and looks for a baseline (C0) or
        // progressive (C2) frame header. The bound keeps the last byte written, at + 8, inside the
        // file.
        for (size_t at = 2; at + 9 < jpeg.size(); ++at)
            if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2))
            {
                // Marker, length and precision take the first five bytes, then come height and
                // width, high byte first. A width of 40000 is stored as 0x9C, 0x40.
                jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
                jpeg[at + 6] = static_cast<uint8_t>(height);
                jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
                jpeg[at + 8] = static_cast<uint8_t>(width);
                break;
            }
        return jpeg;
    }

    // The JPEG cut a few bytes into the pixel data of its scan number `scan`
    // (from 1), where a download cut short most likely ends.
    Bytes cutInScan(const Bytes& jpeg, int scan)
    {
        // The length after the FF DA marker counts its own two bytes, so at + 2 + length is the
        // first byte of pixel data. With a length of 12 the cut falls at + 54.
        for (size_t at = 2; at + 4 < jpeg.size(); ++at)
            if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA && --scan == 0)
                return Bytes(jpeg.begin(), jpeg.begin() + long(at + 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]) + 40));
        // Reached when the file has fewer scans than asked for: the JPEG comes back whole.
        return jpeg;
    }
}

TEST(ReadImageFile, TellsACompleteFileFromADamagedOneAndOneRefusedForItsSize)
{
    TemporaryFolder folder;
    JpegSpec photo;
    photo.width = 256;
    photo.height = 192;
    const Bytes complete = encodeJpeg(photo);
    photo.progressive = true;
    const Bytes progressive = encodeJpeg(photo);
    Bytes corrupt = complete;
    for (size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i)
        corrupt[i] = 0xFE; // no valid code in place of pixel data
    // A single row of 32768 pixels is tiny in area, so being refused shows a limit on the side
    // length. The tall TIFF below does the same for the height.
    PngSpec wide;
    wide.width = 32768;
    wide.height = 1;
    wide.writePhys = false;

    writeFile(folder / "complete.jpg", complete);
    writeFile(folder / "cut.jpg", Bytes(complete.begin(), complete.begin() + long(complete.size() * 6 / 10)));
    writeFile(folder / "cut-progressive.jpg", cutInScan(progressive, 3));
    writeFile(folder / "corrupt.jpg", corrupt);
    writeFile(folder / "wide.jpg", withFrameSize(complete, 40000, 10));
    // Both sides are under 32768, so here it is the area that is too large: 20000 x 12501 is
    // 250,020,000 pixels.
    writeFile(folder / "huge.jpg", withFrameSize(complete, 20000, 12501));
    writeFile(folder / "wide.png", encodePng(wide));
    ASSERT_TRUE(writeTiff(folder / "tall.tif", 1, 32768, false));
    // Twenty bytes hold the start marker and the JFIF segment. No frame header follows, so there
    // is no size to make a picture from.
    writeFile(folder / "header-only.jpg", Bytes(complete.begin(), complete.begin() + 20));
    // The other decoders: cut in half, or one flipped byte under a chunk's checksum.
    PngSpec pattern;
    pattern.width = 256;
    pattern.height = 192;
    const Bytes png = encodePng(pattern);
    writeFile(folder / "cut.png", Bytes(png.begin(), png.begin() + long(png.size() / 2)));
    const Bytes badChecksum = withFailingImageDataChecksum(png);
    writeFile(folder / "bad-checksum.png", badChecksum);
    const Bytes gif = encodeGif(256, 192);
    writeFile(folder / "complete.gif", gif);
    writeFile(folder / "cut.gif", Bytes(gif.begin(), gif.begin() + long(gif.size() / 2)));
    const Bytes tiff = encodeGreyTiff(256, 192);
    writeFile(folder / "whole.tif", tiff);
    writeFile(folder / "cut.tif", Bytes(tiff.begin(), tiff.begin() + long(tiff.size() / 2)));
    // A FIFO without a writer reads as no image at once.
    ASSERT_EQ(::mkfifo((folder / "fifo.jpg").c_str(), 0600), 0);

    struct Case
    {
        const char* name;
        ImageFileStatus status;
    };
    const Case cases[] = {
        { "complete.jpg", ImageFileStatus::read },           { "cut.jpg", ImageFileStatus::damaged },
        { "cut-progressive.jpg", ImageFileStatus::damaged }, { "corrupt.jpg", ImageFileStatus::damaged },
        { "wide.jpg", ImageFileStatus::tooLarge },           { "huge.jpg", ImageFileStatus::tooLarge },
        { "wide.png", ImageFileStatus::tooLarge },           { "tall.tif", ImageFileStatus::tooLarge },
        { "header-only.jpg", ImageFileStatus::unreadable },  { "cut.png", ImageFileStatus::damaged },
        { "bad-checksum.png", ImageFileStatus::damaged },    { "complete.gif", ImageFileStatus::read },
        { "cut.gif", ImageFileStatus::damaged },             { "whole.tif", ImageFileStatus::read },
        { "cut.tif", ImageFileStatus::damaged },             { "fifo.jpg", ImageFileStatus::unreadable },
    };
    for (const Case& c : cases)
    {
        const ImageFileContents contents = readImageFile(juce::File((folder / c.name).string()));
        EXPECT_EQ(contents.status, c.status) << c.name;
        // Damaged files still carry a picture, while refused and unreadable ones carry none.
        const bool hasImage = c.status == ImageFileStatus::read || c.status == ImageFileStatus::damaged;
        EXPECT_EQ(static_cast<bool>(contents.image), hasImage) << c.name;
        if (contents.image)
        {
            // All files in the table that give a picture were made at 256 x 192, so a cut file
            // must keep its full size and not shrink to the decoded rows.
            EXPECT_EQ(contents.image->width, 256) << c.name;
            EXPECT_EQ(contents.image->height, 192) << c.name;
        }
    }

    // A photo cut short keeps what could be decoded of it: its top rows.
    const ImageFileContents whole = readImageFile(juce::File((folder / "complete.jpg").string()));
    const ImageFileContents cut = readImageFile(juce::File((folder / "cut.jpg").string()));
    ASSERT_TRUE(whole.image && cut.image);
    // Compares 16 whole rows in one go, which relies on the rows lying one after another in
    // memory.
    EXPECT_EQ(0, std::memcmp(whole.image->getRow(0), cut.image->getRow(0), whole.image->rowBytes() * 16));
}
