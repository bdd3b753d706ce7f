/*
 * Creates photos with known pixels, opens or previews them, and compares the picture, preview
 * size, resolution and raw copy with values worked out in advance. For the tests with files,
 * encoded pictures go into a temporary folder and openPhoto fills an OpenedPhoto from them. The
 * raw copy lands in the product folder under XDG_CONFIG_HOME, so that variable has to point into
 * the temporary folder before a photo opens. The copy is written in the background: its file may
 * be read only after finish() or after the photo is gone. Two orientation and resolution tests go
 * full circle, saving with writePhotoFile and opening the result again.
 */
#include "PhotoOpening.h"
#include "PhotoSaving.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include "Folders.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // juce::File expects an absolute path, which holds here because the callers build theirs on a
    // TemporaryFolder.
    juce::File fileAt(const std::filesystem::path& path) { return juce::File(juce::String(path.string())); }

    // The width and height are those of the stored picture, before any turn: orientation 6 with 40
    // x 30 opens as 30 x 40. The density of 300 differs from the fallback of 72, so a resolution
    // that was really read can be told from the default.
    Bytes jpegWithOrientation(int orientation, int width, int height)
    {
        JpegSpec spec;
        spec.width = width;
        spec.height = height;
        spec.densityX = spec.densityY = 300;
        spec.markers = { { JPEG_APP0 + 1, exifPayload(orientation) }, { JPEG_COM, { 'h', 'i' } } };
        return encodeJpeg(spec);
    }
}

// The longer side becomes the box's 1400 plus 1, and the other side 1 + 1400 * (shorter - 1) /
// (longer - 1) with the fraction dropped. For 4000 x 3000 that is 1 + 1400 * 2999 / 3999 = 1050.9,
// hence 1050.
TEST(PreviewSize, FitsTheLongerSideTo1401PixelsInWholeNumbers)
{
    struct Case
    {
        int width, height, previewWidth, previewHeight;
    };
    // Small photos are enlarged as well: 600 x 400 gives 1 + 1400 * 399 / 599 = 933.5, hence 933.
    // The leading 1 also keeps a very flat photo from vanishing: 20000 x 10 gives 1.63, which
    // still leaves one row.
    const Case cases[] = {
        { 4000, 3000, 1401, 1050 }, { 3000, 4000, 1050, 1401 }, { 600, 400, 1401, 933 },
        { 1401, 1401, 1401, 1401 }, { 20000, 10, 1401, 1 },
    };
    for (const Case& c : cases)
    {
        const juce::Point<int> size = previewSizeFor(c.width, c.height);
        EXPECT_EQ(size, juce::Point<int>(c.previewWidth, c.previewHeight)) << c.width << " x " << c.height;
    }
}

TEST(PreviewSize, FitsIntoTheProductsPreviewBox)
{
    const SxBounds baseBox(0.0f, 0.0f, 1024.0f, 1024.0f);
    // The same rule with a box of 1024: 1 + 1024 * 2999 / 3999 = 768.9 becomes 768, and for the
    // tall photo 1 + 1024 * 299 / 599 = 512.1 becomes 512.
    EXPECT_EQ(previewSizeFor(4000, 3000, baseBox), juce::Point<int>(1025, 768));
    EXPECT_EQ(previewSizeFor(300, 600, baseBox), juce::Point<int>(512, 1025));
    // Leaving the box out has to mean the box of a default PhotoIntake. The line after this pins
    // that box down, since the 1401 expected throughout these tests comes from it.
    EXPECT_EQ(previewSizeFor(4000, 3000), previewSizeFor(4000, 3000, PhotoIntake().maxPreviewRect));
    EXPECT_EQ(PhotoIntake().maxPreviewRect, SxBounds(0.0f, 0.0f, 1400.0f, 1400.0f));
}

// A product that limits the size scales larger photos down, whole, so that
// the longer side is the limit; the raw copy and the preview are made from the
// smaller picture. A photo at the limit, or a product that does not limit,
// keeps its size.
TEST(OpenPhoto, AProductThatLimitsTheSizeScalesLargerPhotosDownBeforeTheRawCopy)
{
    // The order of these declarations matters: locals are destroyed in reverse, so a photo
    // declared later goes first, and a copy it is still writing ends while the folder exists.
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    struct Case
    {
        int width, height;
        bool limits;
        int openedWidth, openedHeight;
    };
    // Limited to 100, the shorter side is 200 * 100 / 300 = 66.7 with the fraction dropped. The
    // last case keeps the limit of 100 but turns the flag off, which shows that the number alone
    // does not scale anything.
    const Case cases[] = {
        { 300, 200, true, 100, 66 },
        { 200, 300, true, 66, 100 },
        { 100, 50, true, 100, 50 },
        { 300, 200, false, 300, 200 },
    };
    PhotoIntake intake;
    intake.imageSizeLimit = 100;
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                 (c.limits ? ", limited" : ", not limited");
        // Red on the left half, blue on the right.
        PngSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        // The lambda refers to the loop's case, which is fine because encodePng calls it within
        // the same round. Channel 1, green, falls through to 0.
        spec.channel = [&c](int x, int, int channel)
        {
            const bool left = x < c.width / 2;
            return static_cast<uint8_t>(channel == 0 ? (left ? 255 : 0) : channel == 2 ? (left ? 0 : 255) : 0);
        };
        writeFile(folder / "photo.png", encodePng(spec));
        intake.limitsImageSize = c.limits;

        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / "photo.png"), photo, nullptr, intake)) << what;
        const SxImageRgbaBytes& original = *photo.originalImage;
        // A wrong size ends the test here, because the pixel positions read below are worked out
        // from the size.
        ASSERT_EQ(juce::Point<int>(original.width, original.height), juce::Point<int>(c.openedWidth, c.openedHeight))
            << what;
        // The samples lie near the left and right edges, far from the colour change in the middle,
        // where scaling may mix red and blue. At a width of 66 the change is near column 33 and
        // the samples are columns 2 and 63, so exact colours can be asked for.
        const int row = original.height / 2;
        EXPECT_EQ(original.getPixel(2, row), packColor(255, 255, 0, 0)) << what;
        EXPECT_EQ(original.getPixel(original.width - 3, row), packColor(255, 0, 0, 255)) << what;
        EXPECT_EQ(juce::Point<int>(photo.previewImage->width, photo.previewImage->height),
                  previewSizeFor(c.openedWidth, c.openedHeight))
            << what;

        // The copy's file is complete only once finish() has returned, so it must come before the
        // read.
        ASSERT_TRUE(photo.rawCopy->finish()) << what;
        const Bytes raw = readFile(platform::productFolder() / rawCopyFileName);
        // Four header bytes, then four bytes per pixel with no padding between rows: 100 x 66
        // gives 4 + 26400 = 26404.
        ASSERT_EQ(raw.size(), 4u + size_t(c.openedWidth) * size_t(c.openedHeight) * 4u) << what;
        // The header holds the width and then the height, each in two bytes with the low one
        // first: a width of 300 is stored as 44 and 1, and 44 + 1 * 256 = 300.
        EXPECT_EQ(raw[0] | raw[1] << 8, c.openedWidth) << what;
        EXPECT_EQ(raw[2] | raw[3] << 8, c.openedHeight) << what;
    }
}

// The high-quality preview averages the photo's pixels where the bilinear one
// samples them: columns alternating black and white, halved, give even grey
// in one and the sampled columns' black or white in the other.
TEST(MakePreview, AHighQualityPreviewAveragesWhatTheBilinearOneSamples)
{
    OpenedPhoto photo;
    // 2802 is twice 1401, so two columns, one black and one white, fall to each preview pixel. The
    // height comes out as 1 + 1400 * 1 / 2801 = 1.5, hence 1.
    photo.originalImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(2802, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2802; ++x)
            photo.originalImage->setPixel(x % 2 == 0 ? packColor(255, 0, 0, 0) : packColor(255, 255, 255, 255), x, y);

    for (const bool highQuality : { false, true })
    {
        PhotoIntake intake;
        intake.useHighQualityPreview = highQuality;
        ASSERT_TRUE(makePreview(photo, intake));
        const SxImageRgbaBytes& preview = *photo.previewImage;
        ASSERT_EQ(juce::Point<int>(preview.width, preview.height), juce::Point<int>(1401, 1));
        int greys = 0;
        for (int x = 0; x < preview.width; ++x)
        {
            const uint8_t red = redOf(preview.getPixel(x, 0));
            // The mean of 0 and 255 is about 127. The band from 101 to 154 accepts it with room
            // for rounding and shuts out both pure black and pure white.
            greys += red > 100 && red < 155 ? 1 : 0;
        }
        EXPECT_EQ(greys, highQuality ? preview.width : 0) << (highQuality ? "high quality" : "bilinear");
    }
}

// A product that blurs the preview runs it through the unsharp mask: a step
// between two greys gets darker on its dark side and lighter on its light
// side, while flat areas and the opaque alpha stay.
TEST(MakePreview, ABlurredPreviewIsSharpenedAtItsEdges)
{
    OpenedPhoto photo;
    // With the box of 40 set below, a 41 x 41 photo gets a 41 x 41 preview. Nothing is scaled, so
    // a pixel that differs from the photo was changed by the filter.
    photo.originalImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(41, 41));
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            photo.originalImage->setPixel(x < 20 ? packColor(255, 100, 100, 100) : packColor(255, 150, 150, 150), x, y);

    PhotoIntake intake;
    intake.maxPreviewRect = SxBounds(0.0f, 0.0f, 40.0f, 40.0f);
    ASSERT_TRUE(makePreview(photo, intake));
    // This first run is the control: the step between columns 19 and 20 comes through unchanged,
    // so the differences found after the flag is set can be put down to it.
    EXPECT_EQ(photo.previewImage->getPixel(19, 20), packColor(255, 100, 100, 100)) << "not blurred: the photo";
    EXPECT_EQ(photo.previewImage->getPixel(20, 20), packColor(255, 150, 150, 150)) << "not blurred: the photo";

    intake.blursPreview = true;
    ASSERT_TRUE(makePreview(photo, intake));
    const SxImageRgbaBytes& preview = *photo.previewImage;
    ASSERT_EQ(juce::Point<int>(preview.width, preview.height), juce::Point<int>(41, 41));
    // Only the direction of the change is asked for, so the strength of the mask may be tuned
    // without touching this test.
    EXPECT_LT(redOf(preview.getPixel(19, 20)), 100);
    EXPECT_GT(redOf(preview.getPixel(20, 20)), 150);
    // Columns 5 and 35 are 14 and 15 columns away from the step, so the mask must leave their
    // exact values alone.
    EXPECT_EQ(preview.getPixel(5, 20), packColor(255, 100, 100, 100));
    EXPECT_EQ(preview.getPixel(35, 20), packColor(255, 150, 150, 150));
    for (int x = 0; x < 41; ++x)
        EXPECT_EQ(alphaOf(preview.getPixel(x, 20)), 255) << x;
}

TEST(OpenPhoto, JpegWithOrientation6OpensTurnedWithItsResolutionPreviewAndRawCopy)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFile(folder / "portrait.jpg", jpegWithOrientation(6, 40, 30));

    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "portrait.jpg"), photo));
    EXPECT_EQ(photo.originalImage->width, 30);
    EXPECT_EQ(photo.originalImage->height, 40);
    EXPECT_EQ(photo.previewImage->width, 1042); // 1 + 1400 * 29 / 39
    EXPECT_EQ(photo.previewImage->height, 1401);
    EXPECT_FLOAT_EQ(photo.imageResolutionX, 300.0f);
    EXPECT_FLOAT_EQ(photo.imageResolutionY, 300.0f);
    EXPECT_EQ(photo.currentImagePath, juce::String((folder / "portrait.jpg").string()));

    ASSERT_TRUE(photo.rawCopy->finish());
    const Bytes raw = readFile(platform::productFolder() / rawCopyFileName);
    ASSERT_EQ(raw.size(), 4u + 30u * 40u * 4u);
    EXPECT_EQ(raw[0] | raw[1] << 8, 30);
    EXPECT_EQ(raw[2] | raw[3] << 8, 40);
    // After the header the file equals the picture's memory byte for byte, channel order included.
    // The size check before it keeps the comparison inside the buffer that was read.
    EXPECT_EQ(0, std::memcmp(raw.data() + 4, photo.originalImage->data, raw.size() - 4));
}

TEST(OpenPhoto, ResolutionComesFromEachFormatOrIs72)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    PngSpec withPhys;
    // PNG counts pixels per metre: 11811 * 0.0254 = 299.9994, which is why the results below are
    // compared with a tolerance.
    withPhys.perUnitX = withPhys.perUnitY = 11811; // 300 pixels per inch
    PngSpec withoutPhys;
    withoutPhys.writePhys = false;
    writeFile(folder / "with.png", encodePng(withPhys));
    writeFile(folder / "without.png", encodePng(withoutPhys));
    ASSERT_TRUE(writeTiff(folder / "scan.Tif", 12, 9, false));

    const std::pair<const char*, float> cases[] = { { "with.png", 300.0f }, { "without.png", 72.0f },
                                                    { "scan.Tif", 72.0f } };
    for (const auto& [name, resolution] : cases)
    {
        // A fresh photo for each file, so a resolution left over from the file before cannot pass
        // for the expected one.
        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / name), photo)) << name;
        EXPECT_NEAR(photo.imageResolutionX, resolution, 0.01f) << name;
        EXPECT_NEAR(photo.imageResolutionY, resolution, 0.01f) << name;
    }
}

TEST(OpenPhoto, AnUnreadableFileLeavesTheOpenPhotoAsItWas)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFile(folder / "good.jpg", jpegWithOrientation(1, 16, 8));
    // Both files begin with the signature of their format and then break off, so looking at the
    // first bytes is not enough to reject them. The third name in the loop does not exist at all.
    writeFile(folder / "broken.jpg", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00 });
    writeFile(folder / "broken.tif", { 'I', 'I', 42, 0 });

    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "good.jpg"), photo));
    // The address is kept rather than the pixels: finding it again after a failure shows that the
    // picture was not even replaced by an equal one.
    const SxImageRgbaBytes* original = photo.originalImage.get();
    for (const char* name : { "broken.jpg", "broken.tif", "missing.png" })
    {
        EXPECT_FALSE(openPhoto(fileAt(folder / name), photo)) << name;
        EXPECT_EQ(photo.originalImage.get(), original) << name;
        EXPECT_EQ(photo.currentImagePath, juce::String((folder / "good.jpg").string())) << name;
        EXPECT_FLOAT_EQ(photo.imageResolutionX, 300.0f) << name;
    }
}

TEST(OpenPhoto, TheRawCopyHoldsThePhotoOpenedLastAndIsCompleteWhenThePhotoGoes)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    // The first copy takes long enough to be still on its way when the second photo opens.
    writeFile(folder / "large.jpg", jpegWithOrientation(1, 3000, 2000));
    writeFile(folder / "small.jpg", jpegWithOrientation(1, 24, 16));

    std::vector<uint8_t> expected;
    {
        // The inner block ends the photo's life without a call to finish(), so the checks after it
        // show that destroying the photo completes the copy.
        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / "large.jpg"), photo));
        ASSERT_TRUE(openPhoto(fileAt(folder / "small.jpg"), photo));
        // The pixels belong to the photo, so the 24 * 16 * 4 = 1536 bytes are copied out before it
        // goes.
        expected.assign(photo.originalImage->data, photo.originalImage->data + 24 * 16 * 4);
    }

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(platform::productFolder()))
        names.push_back(entry.path().filename().string());
    // A second name here would be a left-over, for instance from the large photo's copy that was
    // overtaken.
    EXPECT_EQ(names, std::vector<std::string> { rawCopyFileName });
    const Bytes raw = readFile(platform::productFolder() / rawCopyFileName);
    // The small photo gives 1540 bytes, where the large one would have given 24000004.
    ASSERT_EQ(raw.size(), 4u + expected.size());
    EXPECT_EQ(raw[0] | raw[1] << 8, 24);
    EXPECT_EQ(raw[2] | raw[3] << 8, 16);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), raw.begin() + 4));
}

// The raw copy holds a photo that opened: one whose preview cannot be made
// (here its preview box asks for a preview beyond the pixel limit) leaves the
// copy of the photo open before, as does an intake that writes no copy (the
// batch mode's).
TEST(OpenPhoto, OnlyAPhotoThatOpensGetsARawCopyAndOnlyWhenTheIntakeWritesOne)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFile(folder / "first.jpg", jpegWithOrientation(1, 24, 16));
    writeFile(folder / "second.jpg", jpegWithOrientation(1, 16, 16));

    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "first.jpg"), photo));
    ASSERT_TRUE(photo.rawCopy->finish());
    const Bytes firstCopy = readFile(platform::productFolder() / rawCopyFileName);
    ASSERT_EQ(firstCopy.size(), 4u + 24u * 16u * 4u);

    PhotoIntake noPreview;
    // For the square second photo this box asks for a preview of 40001 x 40001, about 1.6 thousand
    // million pixels.
    noPreview.maxPreviewRect = SxBounds(0.0f, 0.0f, 40000.0f, 40000.0f);
    EXPECT_FALSE(openPhoto(fileAt(folder / "second.jpg"), photo, nullptr, noPreview));
    EXPECT_EQ(photo.originalImage->width, 24) << "the first photo stays open";

    PhotoIntake noCopy;
    noCopy.writesRawCopy = false;
    // A separate OpenedPhoto, so that the first photo and its writer stay as they are while the
    // second one opens beside them.
    OpenedPhoto batchPhoto;
    ASSERT_TRUE(openPhoto(fileAt(folder / "second.jpg"), batchPhoto, nullptr, noCopy));
    // With such an intake there is no writer at all, so code that uses rawCopy has to allow for
    // null.
    EXPECT_EQ(batchPhoto.rawCopy, nullptr);

    // A copy of second.jpg would hold 4 + 16 * 16 * 4 = 1028 bytes instead of 1540, so either of
    // the two openings above would show if it had written one.
    EXPECT_EQ(readFile(platform::productFolder() / rawCopyFileName), firstCopy);
}

// Each photo's writer knows its own copy: once another photo's copy, or its
// own altered, takes the file's place, what is read back is not what it wrote.
TEST(RawCopyWriter, KnowsWhetherTheCopyReadBackIsTheOneItWrote)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFile(folder / "first.jpg", jpegWithOrientation(1, 24, 16));
    // The size is that of first.jpg on purpose: both copies have the same header and length, and
    // only the pixels can tell them apart.
    PngSpec grey;
    grey.width = 24;
    grey.height = 16;
    grey.channel = [](int, int, int) { return uint8_t(90); };
    writeFile(folder / "second.png", encodePng(grey));
    // EXPECT_TRUE and not ASSERT_TRUE, because a failed ASSERT returns without a value, which a
    // lambda with a result cannot do.
    const auto readBack = []
    {
        SxImageRgbaBytes copy;
        EXPECT_TRUE(copy.readRawFile(rawCopyFileName));
        return copy;
    };

    // Two photos open at once share one raw copy file, so the copy finished later replaces the
    // earlier one.
    OpenedPhoto window, other;
    ASSERT_TRUE(openPhoto(fileAt(folder / "first.jpg"), window));
    ASSERT_TRUE(window.rawCopy->finish());
    EXPECT_TRUE(window.rawCopy->isWhatItWrote(readBack()));

    ASSERT_TRUE(openPhoto(fileAt(folder / "second.png"), other));
    ASSERT_TRUE(other.rawCopy->finish());
    EXPECT_FALSE(window.rawCopy->isWhatItWrote(readBack())) << "another photo of the same size";
    EXPECT_TRUE(other.rawCopy->isWhatItWrote(readBack()));

    SxImageRgbaBytes altered = readBack();
    // This is the very last byte of the picture: row 15 of 16, and byte 23 * 4 + 3 = 95 of the 96
    // in a row. Flipping one bit there shows that the check reaches the end of the pixels.
    altered.getRow(15)[23 * 4 + 3] ^= 1;
    EXPECT_FALSE(other.rawCopy->isWhatItWrote(altered)) << "one byte changed";
}

TEST(OpenPhoto, OpensWhenItsRawCopyCannotBeWritten)
{
    TemporaryFolder folder;
    // A file where the configuration folder should be: the product's folder cannot be made.
    writeFile(folder / "config", { 1 });
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFile(folder / "photo.jpg", jpegWithOrientation(1, 16, 8));

    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "photo.jpg"), photo));
    // openPhoto has already reported success, because the photo itself could be read. The failed
    // copy shows only when finish() is asked, and failure() then holds the reason.
    EXPECT_FALSE(photo.rawCopy->finish());
    EXPECT_TRUE(photo.rawCopy->failure().isNotEmpty()) << "the crop tells the user why";
    EXPECT_EQ(photo.originalImage->width, 16);
    EXPECT_EQ(photo.previewImage->width, 1401);
    EXPECT_FALSE(std::filesystem::exists(platform::productFolder()));
}

namespace
{
    // The upright picture of the orientation test: 3 x 2 grey levels, each far
    // enough from the others to survive JPEG coding.
    constexpr int uprightWidth = 3, uprightHeight = 2;
    // Row by row the levels are 20, 60, 100 and 140, 180, 220. Steps of 40 are wider than twice
    // the tolerance of 10 in expectUpright, so a pixel in the wrong place cannot pass.
    uint8_t uprightLevel(int x, int y)
    {
        return static_cast<uint8_t>(20 + 40 * (y * uprightWidth + x));
    }

    // Where the upright pixel (x, y) is stored in a picture of the given stored
    // size that carries the Exif orientation; a value outside 1 to 8 means no
    // turn, as viewers take it.
    std::pair<int, int> storedPlace(int orientation, int x, int y, int w, int h)
    {
        // From 5 to 8 the sides are swapped, so the stored column comes from y and the row from x.
        // With orientation 6 the picture is stored as 2 x 3: the upright (0, 0) goes to (0, 2),
        // the bottom left, and (2, 1) goes to (1, 0), the top right.
        switch (orientation)
        {
        case 2:
            return { w - 1 - x, y };
        case 3:
            return { w - 1 - x, h - 1 - y };
        case 4:
            return { x, h - 1 - y };
        case 5:
            return { y, x };
        case 6:
            return { y, h - 1 - x };
        case 7:
            return { w - 1 - y, h - 1 - x };
        case 8:
            return { w - 1 - y, x };
        default:
            return { x, y };
        }
    }

    // The upright picture stored as a camera would for the orientation.
    Bytes storedForOrientation(int orientation)
    {
        // The size must be settled before the loop, because storedPlace measures from the stored
        // picture's right and bottom edges.
        const bool sideways = orientation >= 5 && orientation <= 8;
        JpegSpec spec;
        spec.width = sideways ? uprightHeight : uprightWidth;
        spec.height = sideways ? uprightWidth : uprightHeight;
        std::vector<uint8_t> stored(static_cast<size_t>(spec.width * spec.height));
        for (int y = 0; y < uprightHeight; ++y)
            for (int x = 0; x < uprightWidth; ++x)
            {
                const auto [sx, sy] = storedPlace(orientation, x, y, spec.width, spec.height);
                stored[static_cast<size_t>(sy * spec.width + sx)] = uprightLevel(x, y);
            }
        // The lambda refers to the local vector, so spec must not outlive this function;
        // encodeJpeg is done with it before the return. The channel is ignored, which makes each
        // pixel grey.
        spec.pixel = [&stored, width = spec.width](int x, int y, int) { return stored[size_t(y * width + x)]; };
        spec.markers = { { JPEG_APP0 + 1, exifPayload(orientation) } };
        return encodeJpeg(spec);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. It still keeps the
    // loop from reading outside a picture of the wrong size.
    void expectUpright(const SxImageRgbaBytes& image, const std::string& what)
    {
        ASSERT_EQ(image.width, uprightWidth) << what;
        ASSERT_EQ(image.height, uprightHeight) << what;
        // The channels start at 1 because byte 0 of a pixel is its alpha. The tolerance allows for
        // JPEG losses, which the saved picture has gone through twice.
        for (int y = 0; y < uprightHeight; ++y)
            for (int x = 0; x < uprightWidth; ++x)
                for (int c = 1; c < 4; ++c)
                    EXPECT_NEAR(image.getRow(y)[x * 4 + c], uprightLevel(x, y), 10) << what << " at " << x << "," << y;
    }
} // namespace

TEST(OpenPhoto, EveryExifOrientationOpensAsTheSameUprightPictureAndIsWrittenWithOrientation1)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    // The eight orientations, and values outside them, which leave the pixels as stored.
    for (const int orientation : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 65535 })
    {
        const std::string name = "o" + std::to_string(orientation);
        const Bytes stored = storedForOrientation(orientation);
        // Makes sure the test file really carries the value, up to 65535, the largest that fits
        // the 16-bit tag. Otherwise a lost tag could pass for an orientation that was rightly
        // ignored.
        ASSERT_EQ(exifOrientationOf(stored), orientation);
        writeFile(folder / (name + ".jpg"), stored);

        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / (name + ".jpg")), photo)) << name;
        expectUpright(*photo.originalImage, name);

        // Written back, the photo is upright and says so: it opens the same again.
        const PhotoMetadata metadata { photo.imageResolutionX, photo.imageResolutionY, photo.imageProperties };
        ASSERT_TRUE(writePhotoFile(*photo.originalImage, fileAt(folder / (name + "-saved.jpg")), metadata)) << name;
        // The pixels were turned on opening, so the old orientation must not be written along with
        // them: a 6 kept here would turn the picture a second time at the next opening.
        EXPECT_EQ(exifOrientationOf(readFile(folder / (name + "-saved.jpg"))), 1) << name;
        OpenedPhoto saved;
        ASSERT_TRUE(openPhoto(fileAt(folder / (name + "-saved.jpg")), saved)) << name;
        expectUpright(*saved.originalImage, name + " saved");
    }
}

TEST(OpenPhoto, AJpegResolutionComesFromItsExifDataBeforeItsJfifHeader)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    struct Case
    {
        const char* name;
        bool jfif;
        int jfifDensity;
        double exifResolution;
        int exifUnit;
        float expected;
    };
    // Per centimetre, 118.11 * 2.54 = 299.9994 pixels per inch. Unit 1 names no length, so that
    // Exif value is passed over and the 150 of the JFIF header counts.
    const Case cases[] = {
        { "jfif only", true, 300, 0, 0, 300.0f },
        { "exif only, as cameras write it", false, 0, 300, 2, 300.0f },
        { "exif without a unit tag: inches", false, 0, 240, 0, 240.0f },
        { "exif per centimetre", false, 0, 118.11, 3, 300.0f },
        { "exif before jfif", true, 150, 300, 2, 300.0f },
        { "exif without an absolute unit: jfif", true, 150, 300, 1, 150.0f },
        { "neither", false, 0, 0, 0, 72.0f },
    };
    for (const Case& c : cases)
    {
        JpegSpec spec;
        spec.jfif = c.jfif;
        spec.densityX = spec.densityY = c.jfifDensity;
        // The Exif segment is there in each case, even in "jfif only" and "neither". A resolution
        // of 0 in it must leave the choice to the JFIF header or to the fallback of 72.
        spec.markers = { { JPEG_APP0 + 1, exifPayload(1, c.exifResolution, c.exifUnit) } };
        writeFile(folder / "photo.jpg", encodeJpeg(spec));

        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / "photo.jpg"), photo)) << c.name;
        EXPECT_NEAR(photo.imageResolutionX, c.expected, 0.01f) << c.name;
        EXPECT_NEAR(photo.imageResolutionY, c.expected, 0.01f) << c.name;
    }
}

TEST(OpenPhoto, ACameraPhotoWithItsResolutionOnlyInExifKeepsItWhenSaved)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    JpegSpec spec;
    // Without the JFIF header the Exif data is the one place the resolution can come from.
    spec.jfif = false;
    spec.markers = { { JPEG_APP0 + 1, exifPayload(6, 300, 2) } };
    writeFile(folder / "camera.jpg", encodeJpeg(spec));
    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "camera.jpg"), photo));

    // The picture passed to the writer is pixels; its resolution travels separately, in this
    // metadata taken from the opened photo.
    const PhotoMetadata metadata { photo.imageResolutionX, photo.imageResolutionY, photo.imageProperties };
    for (const char* name : { "out.png", "out.tif", "out.jpg" })
    {
        ASSERT_TRUE(writePhotoFile(*photo.originalImage, fileAt(folder / name), metadata)) << name;
        OpenedPhoto written;
        ASSERT_TRUE(openPhoto(fileAt(folder / name), written)) << name;
        // PNG stores whole pixels per metre, so 300 comes back as 11811 * 0.0254 = 299.9994 and
        // needs the tolerance.
        EXPECT_NEAR(written.imageResolutionX, 300.0f, 0.01f) << name;
        EXPECT_NEAR(written.imageResolutionY, 300.0f, 0.01f) << name;
    }
}
