#include "PhotoOpening.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include "Folders.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path) { return juce::File(juce::String(path.string())); }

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

TEST(PreviewSize, FitsTheLongerSideTo1401PixelsInWholeNumbers)
{
    struct Case
    {
        int width, height, previewWidth, previewHeight;
    };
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
    EXPECT_EQ(0, std::memcmp(raw.data() + 4, photo.originalImage->data, raw.size() - 4));
}

TEST(OpenPhoto, ResolutionComesFromEachFormatOrIs72)
{
    TemporaryFolder folder;
    ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    PngSpec withPhys;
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
    writeFile(folder / "broken.jpg", { 0xFF, 0xD8, 0xFF, 0xE0, 0x00 });
    writeFile(folder / "broken.tif", { 'I', 'I', 42, 0 });

    OpenedPhoto photo;
    ASSERT_TRUE(openPhoto(fileAt(folder / "good.jpg"), photo));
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
        OpenedPhoto photo;
        ASSERT_TRUE(openPhoto(fileAt(folder / "large.jpg"), photo));
        ASSERT_TRUE(openPhoto(fileAt(folder / "small.jpg"), photo));
        expected.assign(photo.originalImage->data, photo.originalImage->data + 24 * 16 * 4);
    }

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(platform::productFolder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { rawCopyFileName });
    const Bytes raw = readFile(platform::productFolder() / rawCopyFileName);
    ASSERT_EQ(raw.size(), 4u + expected.size());
    EXPECT_EQ(raw[0] | raw[1] << 8, 24);
    EXPECT_EQ(raw[2] | raw[3] << 8, 16);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), raw.begin() + 4));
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
    EXPECT_FALSE(photo.rawCopy->finish());
    EXPECT_EQ(photo.originalImage->width, 16);
    EXPECT_EQ(photo.previewImage->width, 1401);
    EXPECT_FALSE(std::filesystem::exists(platform::productFolder()));
}
