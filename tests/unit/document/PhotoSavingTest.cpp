/*
 * Writes pictures with writePhotoFile and judges the outcome from outside: by opening the file
 * again, by reading its bytes or tags, or by looking at the folder and the permissions. The ending
 * of the name picks the format, and the metadata of an opened photo carry its resolution and
 * markers across. A failed write hands back an errno value, which describeWriteFailure turns into
 * a sentence. Tests that open photos first point XDG_CONFIG_HOME into their temporary folder,
 * because opening also writes a raw copy to the product folder. Formats and free batch names are
 * checked without writing a picture.
 */
#include "PhotoSaving.h"
#include "PhotoOpening.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "TinyFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    PhotoMetadata metadataOf(const OpenedPhoto& photo)
    {
        return { photo.imageResolutionX, photo.imageResolutionY, photo.imageProperties };
    }

    // Counts folders as well as files, at every depth, so a left-over under any name changes the
    // number.
    size_t filesIn(const std::filesystem::path& folder)
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ++count;
        return count;
    }
} // namespace

TEST(WritePhotoFile, KeepsResolutionSizeAndMarkersWithOrientation1)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    JpegSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.densityX = spec.densityY = 300;
    // Orientation 6 makes the stored 40 x 30 open as 30 x 40, the size the written files must
    // have.
    spec.markers = { { JPEG_APP0 + 1, exifPayload(6) }, { JPEG_COM, { 'n', 'o', 't', 'e' } } };
    writeFile(folder / "in.jpg", encodeJpeg(spec));
    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "in.jpg"), photo));

    for (const char* name : { "out.jpg", "out.PNG", "out.tif" })
    {
        ASSERT_TRUE(writePhotoFile(*photo.originalImage, fileAt(folder / name), metadataOf(photo))) << name;
        OpenedPhoto written;
        ASSERT_TRUE(openPhoto(fileAt(folder / name), written)) << name;
        EXPECT_EQ(written.originalImage->width, 30) << name;
        EXPECT_EQ(written.originalImage->height, 40) << name;
        EXPECT_NEAR(written.imageResolutionX, 300.0f, 0.01f) << name;
        EXPECT_NEAR(written.imageResolutionY, 300.0f, 0.01f) << name;
    }

    const Bytes jpeg = readFile(folder / "out.jpg");
    EXPECT_EQ(exifOrientationOf(jpeg), 1);
    // The flag gathers hits with |=, so segments after the matching one cannot clear it.
    bool commentKept = false;
    for (const JpegMarker& marker : jpegSegments(jpeg))
        commentKept |= marker.code == JPEG_COM && marker.payload == Bytes { 'n', 'o', 't', 'e' };
    EXPECT_TRUE(commentKept);

    TIFF* tiff = TIFFOpen((folder / "out.tif").c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    // TIFFGetField leaves its target alone when a tag is missing, so starting from 0 makes the
    // checks below fail instead of reading an unset value.
    uint16_t samples = 0, compression = 0;
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tiff);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(compression, COMPRESSION_NONE);
}

TEST(WritePhotoFile, JpegIsFlattenedOntoWhitePngAndTiffKeepAlpha)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(16, 16));
    picture->fill(packColor(0, 200, 0, 0)); // transparent red

    // Over white, a fully transparent pixel leaves 200 * 0 + 255 * 1 = 255. JPEG has no alpha, so
    // it opens as opaque, while the other two formats must give the 0 back.
    const std::pair<const char*, uint8_t> cases[] = { { "result.JPG", 255 },
                                                      { "result.png", 0 },
                                                      { "result.tiff", 0 } };
    for (const auto& [name, alpha] : cases)
    {
        ASSERT_TRUE(writePhotoFile(*picture, fileAt(folder / name), {})) << name;
        OpenedPhoto written;
        ASSERT_TRUE(openPhoto(fileAt(folder / name), written)) << name;
        // Row 8, column 8, at four bytes per pixel in the order alpha, red, green, blue.
        const uint8_t* pixel = written.originalImage->getRow(8) + 8 * 4;
        EXPECT_EQ(pixel[0], alpha) << name;
        if (alpha == 255)
        {
            // JPEG is lossy, so white may come back a little darker than 255.
            EXPECT_GE(pixel[1], 250) << name;
            EXPECT_GE(pixel[2], 250) << name;
            EXPECT_GE(pixel[3], 250) << name;
        }
    }
    EXPECT_EQ(picture->getPixel(8, 8), packColor(0, 200, 0, 0)); // the caller's picture is not flattened
}

TEST(WritePhotoFile, AFailedWriteTellsWhyAsTheBatchModeDoes)
{
    TemporaryFolder folder;
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(64, 64));
    writeFile(folder / "plain.txt", { 'k' });
    // The second path goes through a plain file as if it were a folder, hence ENOTDIR. The third
    // name has 304 characters, more than the 255 bytes that common Linux file systems allow for a
    // name.
    const struct
    {
        std::string name;
        int error;
        const char* told;
    } cases[] = {
        { "missing/out.png", ENOENT, "the output folder does not exist" },
        { "plain.txt/out.jpg", ENOTDIR, "the output folder does not exist" },
        { std::string(300, 'n') + ".png", ENAMETOOLONG, "the output file name is too long" },
    };
    for (const auto& c : cases)
    {
        // No errno value is -1, so an error that was never set cannot match the expected one.
        int error = -1;
        const juce::File target = fileAt(folder / c.name);
        EXPECT_FALSE(writePhotoFile(*picture, target, {}, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(describeWriteFailure(error, target).startsWith(c.told)) << describeWriteFailure(error, target);
    }

    // A file system that takes no more bytes (a full disk answers the same way),
    // or the file-size limit reached with XFSZ ignored, which the line names.
    int error = -1;
    const juce::File big = fileAt(folder / "big.tif");
    {
        // The pixels alone take 64 * 64 * 4 = 16384 bytes, far over the limit of 16. The sentence
        // names the limit in force, so it has to be asked for inside this block, before the limit
        // object goes.
        const TinyFileSizeLimit limit;
        EXPECT_FALSE(writePhotoFile(*picture, big, {}, &error));
        EXPECT_EQ(describeWriteFailure(error, big),
                  "the output is larger than the file-size limit (16 bytes, see ulimit -f) or too large for its "
                  "file system: " + big.getFullPathName());
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(std::filesystem::exists(folder / "big.tif"));
}

TEST(WritePhotoFile, AFailedWriteLeavesNoFileAndExistingFilesUntouched)
{
    TemporaryFolder folder;
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(8, 8));
    writeFile(folder / "plain.txt", { 'k', 'e', 'e', 'p' });
    writeFile(folder / "kept.bmp", { 'k', 'e', 'e', 'p' });
    std::filesystem::create_directory(folder / "taken.png");
    const size_t before = filesIn(folder.path());

    // In turn: a missing folder, a file used as a folder, a folder in the target's place, an
    // ending of no known format, and no ending.
    for (const char* name : { "missing/out.png", "plain.txt/out.jpg", "taken.png", "kept.bmp", "noextension" })
        EXPECT_FALSE(writePhotoFile(*picture, fileAt(folder / name), {})) << name;
    EXPECT_FALSE(writePhotoFile(SxImageRgbaBytes(), fileAt(folder / "empty.png"), {}));

    // The count also catches a temporary file left under some other name.
    EXPECT_EQ(filesIn(folder.path()), before);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(readFile(folder / "kept.bmp"), (Bytes { 'k', 'e', 'e', 'p' }));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png"));
}

TEST(PhotoFormat, IsChosenByTheEndOfTheNameInAnyCase)
{
    // Just the last ending counts, so "a.png.txt" is not a PNG.
    const std::pair<const char*, PhotoFileFormat> cases[] = {
        { "a.png", PhotoFileFormat::png },  { "a.PNG", PhotoFileFormat::png },
        { "a.tif", PhotoFileFormat::tiff }, { "a.TIFF", PhotoFileFormat::tiff },
        { "a.jpg", PhotoFileFormat::jpeg }, { "a.Jpeg", PhotoFileFormat::jpeg },
        { "a.bmp", PhotoFileFormat::none }, { "a.png.txt", PhotoFileFormat::none },
        { "", PhotoFileFormat::none },
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(photoFormatForName(name), format) << name;
}

TEST(BatchTargetNames, NumberTheFileNameOnlyTakeTheInputsExtensionAndSkipEveryTakenName)
{
    TemporaryFolder folder;
    // The folder's own name contains ".jpg", so a number put at the first match would land in the
    // folder's name. It must exist before the loop below writes a file into it.
    std::filesystem::create_directory(folder / "set.jpg.d");
    std::filesystem::create_directory(folder / "dir.png");
    // The link points to nothing: a plain existence test follows it and answers no, yet the name
    // is taken.
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling.png");
    for (const char* existing : { "out.jpg", "out (1).jpg", "set.jpg.d/out.jpg", "a.jpg.jpg", "bare.png" })
        writeFile(folder / existing, { 1 });

    struct Case
    {
        const char* output;
        const char* input;
        int from;
        const char* expected;
    };
    // Index 0 is the plain name and index n adds " (n)" before the last ending. With out.jpg and
    // out (1).jpg taken, the search from 0 stops at 2. Starting from 1 gives "fresh (1).tif"
    // although the plain name is free.
    const Case cases[] = {
        { "out.jpg", "in.png", 0, "out (2).jpg" },
        { "set.jpg.d/out.jpg", "in.png", 0, "set.jpg.d/out (1).jpg" },
        { "a.jpg.jpg", "in.png", 0, "a.jpg (1).jpg" },
        { "fresh.tif", "in.png", 0, "fresh.tif" },
        { "fresh.tif", "in.png", 1, "fresh (1).tif" },
        { "result", "in.jpeg", 0, "result.jpeg" },
        { "bare", "in.png", 0, "bare (1).png" },
        { "dir.png", "in.png", 0, "dir (1).png" },
        { "dangling.png", "in.png", 0, "dangling (1).png" },
    };
    for (const Case& c : cases)
    {
        const BatchTargetNames names(fileAt(folder / c.output), fileAt(folder / c.input));
        EXPECT_EQ(names[names.firstFree(c.from)], fileAt(folder / c.expected)) << c.output;
    }
}

TEST(WritePhotoFile, ANewFileFollowsTheUmaskAndAReplacedFileKeepsItsPermissions)
{
    TemporaryFolder folder;
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(8, 8));
    // With this mask, a new file asked for with 0666 ends up as 0644, whatever mask the tests were
    // started with.
    const mode_t previousMask = umask(022);
    writeFile(folder / "kept.tif", { 1 });
    // 0640 differs from the 0644 of a new file, so permissions that were kept can be told from
    // those of a file made afresh.
    std::filesystem::permissions(folder / "kept.tif", std::filesystem::perms(0640));

    for (const char* name : { "new.png", "new.jpg", "kept.tif" })
        ASSERT_TRUE(writePhotoFile(*picture, fileAt(folder / name), {})) << name;
    umask(previousMask);

    // The mask with perms::all drops the set-user-id, set-group-id and sticky bits, leaving the
    // nine bits compared below.
    const auto permissions = [&](const char* name)
    { return std::filesystem::status(folder / name).permissions() & std::filesystem::perms::all; };
    EXPECT_EQ(permissions("new.png"), std::filesystem::perms(0644));
    EXPECT_EQ(permissions("new.jpg"), std::filesystem::perms(0644));
    EXPECT_EQ(permissions("kept.tif"), std::filesystem::perms(0640));
}
