/*
 * Checks that what PresetWriter stores can be read back by PresetFiles, that a save clears away
 * related files only when it has succeeded, and that malformed or oversized files yield no
 * settings or no picture. The helpers build images, settings and raw headers, and the headers may
 * carry false offsets and sizes on purpose. Write failures are brought about with a file size
 * limit that lasts for one block, after which the tests look at the folder again for old files and
 * leftovers.
 */
#include "PresetWriter.h"
#include "PresetFiles.h"
#include "PresetLibrary.h"
#include "SxImageRgbaBytes.h"
#include "SxJPEGImageFormat.h"
#include "SxSmartPtr.h"
#include "TestFiles.h"
#include "TinyFileSizeLimit.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    SxRef<SxImageRgbaBytes> solid(int width, int height, PackedColor colour)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        image->fill(colour);
        return image;
    }

    // The last value has four characters but takes five bytes in UTF-8, so a mix-up of character
    // and byte counts would show in the offsets or in the text read back.
    SxPropertySet sampleSettings()
    {
        SxPropertySet set;
        set.setValue("ClassName1", "Jigsaw");
        set.setValue("pieceSize", "42.5");
        set.setValue("name", juce::String(juce::CharPointer_UTF8("K\xc3\xa4se")));
        return set;
    }

    // Reads the integer byte by byte from any offset without a range check; the caller must make
    // sure that four bytes are there.
    int32_t int32At(const juce::MemoryBlock& bytes, size_t offset)
    {
        return (int32_t)juce::ByteOrder::littleEndianInt(static_cast<const char*>(bytes.getData()) + offset);
    }

    // A small real JPEG whose header then claims the given size.
    juce::MemoryBlock jpegClaiming(int width, int height)
    {
        juce::MemoryOutputStream stream;
        SxJPEGImageFormat().writeOpaqueRgbaBytes(*solid(8, 8, packColor(255, 1, 2, 3)), {}, stream);
        juce::MemoryBlock bytes = stream.getMemoryBlock();
        auto* data = static_cast<uint8_t*>(bytes.getData());
        // Looks for the baseline frame header, marker FF C0, starting after the two-byte start
        // marker. Its height lies 5 bytes on and its width 7, both high byte first: 30000 is
        // stored as 0x75 0x30. The loop's bound keeps i + 8 inside the block, and if no such
        // marker is found the bytes come back unchanged.
        for (size_t i = 2; i + 9 < bytes.getSize(); ++i)
            if (data[i] == 0xff && data[i + 1] == 0xc0)
            {
                data[i + 5] = (uint8_t)(height >> 8);
                data[i + 6] = (uint8_t)height;
                data[i + 7] = (uint8_t)(width >> 8);
                data[i + 8] = (uint8_t)width;
                break;
            }
        return bytes;
    }

    // Writes the offset and length as given, without comparing them with the data, so a test can
    // make the header lie.
    juce::MemoryBlock ver3Header(int32_t offset, int32_t length, const juce::MemoryBlock& rest)
    {
        juce::MemoryOutputStream stream;
        stream.write("VER3", 4);
        stream.writeInt(offset);
        stream.writeInt(length);
        stream << rest;
        return stream.getMemoryBlock();
    }
} // namespace

TEST(PresetWriter, OffsetsPointAtAPictureThatEndsTheFile)
{
    SxPropertySet settings = sampleSettings();
    const auto render = solid(300, 200, packColor(255, 200, 10, 10));
    const auto picture = SxRef<SxImageRgbaBytes>::adopt(PresetWriter::makePicture(*render));
    const juce::MemoryBlock bytes = PresetWriter::encode(settings, *picture);

    ASSERT_GT(bytes.getSize(), 12u);
    EXPECT_EQ(juce::String(static_cast<const char*>(bytes.getData()), 4), "VER3");
    const int32_t offset = int32At(bytes, 4);
    const int32_t length = int32At(bytes, 8);
    juce::MemoryOutputStream pairs;
    settings.writePairs(pairs);
    // The picture starts right after the 12-byte header and the pairs, and with its length added
    // must reach the exact end of the file, with no gap and no bytes left over.
    EXPECT_EQ(offset, 12 + (int32_t)pairs.getDataSize());
    EXPECT_EQ((size_t)offset + (size_t)length, bytes.getSize());

    const auto* data = static_cast<const uint8_t*>(bytes.getData());
    // A JPEG opens with FF D8 and closes with FF D9. Finding the closing marker in the file's last
    // two bytes shows that nothing follows the picture.
    EXPECT_EQ(data[offset], 0xff);
    EXPECT_EQ(data[offset + 1], 0xd8);
    EXPECT_EQ(data[bytes.getSize() - 2], 0xff);
    EXPECT_EQ(data[bytes.getSize() - 1], 0xd9);

    EXPECT_EQ(PresetFiles::readSettings(bytes, PresetFiles::Kind::effect).getAllProperties(),
              settings.getAllProperties());
    EXPECT_EQ(PresetFiles::readSettings(bytes, PresetFiles::Kind::layer).getAllProperties(),
              settings.getAllProperties());
    // false makes the stream read from bytes without copying them, so bytes has to outlive input.
    juce::MemoryInputStream input(bytes, false);
    const juce::Image decoded = PresetFiles::readEmbeddedPicture(input);
    ASSERT_TRUE(decoded.isValid());
    // The stored picture is a 400 by 400 square whatever the shape of the render, which was 300 by
    // 200 here.
    EXPECT_EQ(decoded.getWidth(), 400);
    EXPECT_EQ(decoded.getHeight(), 400);
}

TEST(PresetWriter, AWideRenderCoversTheSquareCutEqually)
{
    // Left third red, middle third green, right third blue: the picture shows
    // the middle 200 of the 600 columns, so its left and right edges are green
    // and nothing of the grey backing shows.
    auto render = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(600, 200));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            render->setPixel(x < 200   ? packColor(255, 255, 0, 0)
                             : x < 400 ? packColor(255, 0, 255, 0)
                                       : packColor(255, 0, 0, 255),
                             x, y);
    const auto picture = SxRef<SxImageRgbaBytes>::adopt(PresetWriter::makePicture(*render));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 400);
    ASSERT_EQ(picture->height, 400);
    // The 200 rows fill 400, a scale of 2, so picture column x shows source column 200 + x / 2.
    // Column 2 falls on 201 and column 397 on 398, both within the green range of 200 to 399.
    for (const int x : { 2, 200, 397 })
        for (const int y : { 2, 200, 397 })
            EXPECT_EQ(picture->getPixel(x, y), packColor(255, 0, 255, 0)) << x << "," << y;

    // A render without pixels has no scale to work out, yet a picture must still come back.
    const auto empty = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(0, 0));
    const auto grey = SxRef<SxImageRgbaBytes>::adopt(PresetWriter::makePicture(*empty));
    EXPECT_EQ(grey->getPixel(200, 200), packColor(255, 0, 0, 0)) << "black square over the grey";
}

TEST(PresetWriter, SavingOneKindRemovesTheOtherAndTheOldPicture)
{
    TemporaryFolder folder;
    const juce::File presets = fileAt(folder / "EffectPresets");
    const auto render = solid(40, 40, packColor(255, 9, 9, 9));
    ASSERT_TRUE(PresetWriter::save(presets, "Sunset", PresetFiles::Kind::layer, sampleSettings(), *render));
    EXPECT_TRUE(presets.getChildFile("Sunset.prel").existsAsFile()) << "the folder is made";
    // Stands for a picture kept beside the preset. Once the new file carries its own picture, this
    // one would be out of date, so the save has to remove it.
    presets.getChildFile("Sunset.jpg").replaceWithText("old picture");

    ASSERT_TRUE(PresetWriter::save(presets, "Sunset", PresetFiles::Kind::effect, sampleSettings(), *render));
    EXPECT_TRUE(presets.getChildFile("Sunset.pre").existsAsFile());
    EXPECT_FALSE(presets.getChildFile("Sunset.prel").exists());
    EXPECT_FALSE(presets.getChildFile("Sunset.jpg").exists());
    // The single entry is "Sunset.pre": one name keeps one preset, whichever kind was saved last.
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1) << "no temporary left";
    EXPECT_EQ(PresetFiles::readFile(presets.getChildFile("Sunset.pre")).getAllProperties(),
              sampleSettings().getAllProperties());
}

TEST(PresetWriter, ASettingsFileIsVer2ThePairsAndReadsBackReplacingTheOldOneOnlyWhenWritten)
{
    TemporaryFolder folder;
    // The "Photos" folder doesn't exist yet, so saveSettingsFile has to create it.
    const juce::File target = fileAt(folder / "Photos" / "settings.pre");
    ASSERT_TRUE(PresetWriter::saveSettingsFile(target, sampleSettings()));
    juce::MemoryBlock bytes;
    ASSERT_TRUE(target.loadFileAsData(bytes));
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), 4), "VER2");
    EXPECT_EQ(PresetFiles::readFile(target).getValue("pieceSize"), "42.5");

    SxPropertySet changed = sampleSettings();
    changed.setValue("pieceSize", "7");
    {
        // The limit holds until the closing brace, so the write fails while the checks below run
        // under normal conditions again.
        const TinyFileSizeLimit full;
        EXPECT_FALSE(PresetWriter::saveSettingsFile(target, changed));
    }
    EXPECT_EQ(PresetFiles::readFile(target).getValue("pieceSize"), "42.5") << "the old file stays whole";
    // Counts the target alone; a partly written file left beside it would make this 2.
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1);
    ASSERT_TRUE(PresetWriter::saveSettingsFile(target, changed));
    EXPECT_EQ(PresetFiles::readFile(target).getValue("pieceSize"), "7");
}

TEST(PresetWriter, AFailedSaveKeepsEveryOldFile)
{
    TemporaryFolder folder;
    const juce::File presets = fileAt(folder / "EffectPresets");
    ASSERT_TRUE(presets.createDirectory());
    // One old file of each sort that a successful save would replace or remove. They may go only
    // once the new preset is complete, otherwise a full disk would cost the user both versions.
    presets.getChildFile("Sunset.pre").replaceWithText("old preset");
    presets.getChildFile("Sunset.prel").replaceWithText("old layers");
    presets.getChildFile("Sunset.jpg").replaceWithText("old picture");
    const auto render = solid(40, 40, packColor(255, 9, 9, 9));
    {
        const TinyFileSizeLimit full;
        EXPECT_FALSE(PresetWriter::save(presets, "Sunset", PresetFiles::Kind::effect, sampleSettings(), *render));
    }
    EXPECT_EQ(presets.getChildFile("Sunset.pre").loadFileAsString(), "old preset");
    EXPECT_EQ(presets.getChildFile("Sunset.prel").loadFileAsString(), "old layers");
    EXPECT_EQ(presets.getChildFile("Sunset.jpg").loadFileAsString(), "old picture");
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 3) << "no temporary left";

    // Here the failure comes from what already has the name, not from the disk: a folder in place
    // of the preset must be neither replaced nor removed. The next call fails because its preset
    // folder is in fact a file.
    presets.getChildFile("Blocked.pre").createDirectory();
    EXPECT_FALSE(PresetWriter::save(presets, "Blocked", PresetFiles::Kind::effect, sampleSettings(), *render));
    EXPECT_TRUE(presets.getChildFile("Blocked.pre").isDirectory());
    EXPECT_FALSE(PresetWriter::save(presets.getChildFile("Sunset.jpg"), "Inside", PresetFiles::Kind::effect,
                                    sampleSettings(), *render))
        << "a file where the folder should be";
}

TEST(PresetPictures, HostileFilesGiveNoPictureAndNoCrash)
{
    juce::MemoryOutputStream pairs;
    sampleSettings().writePairs(pairs);
    juce::MemoryBlock hugeCount;
    {
        juce::MemoryOutputStream stream;
        // Announces 2147483647 pairs while the four bytes that follow hold just one, so a reader
        // that reserved room by the count would ask for far too much memory.
        stream.writeInt(2147483647);
        stream.write("a\0b\0", 4);
        hugeCount = stream.getMemoryBlock();
    }
    const juce::MemoryBlock smallJpeg = jpegClaiming(8, 8);
    juce::MemoryBlock pairsThenJpeg = pairs.getMemoryBlock();
    pairsThenJpeg.append(smallJpeg.getData(), smallJpeg.getSize());
    juce::MemoryBlock pairsThenHugeJpeg = pairs.getMemoryBlock();
    // The data is still an 8 by 8 picture; only its header claims 30000 by 30000, which at four
    // bytes a pixel would need 3.6 billion bytes. The size has to be refused before decoding.
    const juce::MemoryBlock hugeJpeg = jpegClaiming(30000, 30000);
    pairsThenHugeJpeg.append(hugeJpeg.getData(), hugeJpeg.getSize());
    juce::MemoryBlock badMagic = ver3Header(12, 0, pairs.getMemoryBlock());
    static_cast<char*>(badMagic.getData())[3] = '9';
    // A property list that declares an entity of its own and uses it. The expected result is no
    // settings at all.
    const juce::String doctype = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist>&a;</plist>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool settingsRead;
        bool pictureRead;
    };
    // In "pairs run into the picture" the offset 14 leaves two bytes for the pairs, while 14 plus
    // the shortened length still meets the end of the file, so it takes the pair reader to notice.
    // The huge picture costs just the picture: its settings are still read. The last case uses the
    // same patched JPEG at its true size and proves that the helpers themselves yield a readable
    // file.
    const Case cases[] = {
        { "three bytes", juce::MemoryBlock("VER", 3), false, false },
        { "bad magic", badMagic, false, false },
        { "offset -5", ver3Header(-5, 10, pairs.getMemoryBlock()), false, false },
        { "offset past the end", ver3Header(100000, 10, pairs.getMemoryBlock()), false, false },
        { "count 2147483647", ver3Header(12 + (int)hugeCount.getSize(), 0, hugeCount), false, false },
        { "pairs run into the picture", ver3Header(14, (int)pairsThenJpeg.getSize() - 2, pairsThenJpeg), false, false },
        { "DOCTYPE property list", juce::MemoryBlock(doctype.toRawUTF8(), doctype.getNumBytesAsUTF8()), false, false },
        { "30000 x 30000 picture",
          ver3Header(12 + (int)pairs.getDataSize(), (int)hugeJpeg.getSize(), pairsThenHugeJpeg), true, false },
        { "8 x 8 picture", ver3Header(12 + (int)pairs.getDataSize(), (int)smallJpeg.getSize(), pairsThenJpeg), true,
          true },
    };
    for (const Case& c : cases)
    {
        const juce::MemoryBlock& bytes = c.bytes;
        // The binary form is read alike for both kinds, so a damaged file must fail for both.
        for (const auto kind : { PresetFiles::Kind::effect, PresetFiles::Kind::layer })
            EXPECT_EQ(PresetFiles::readSettings(bytes, kind).getAllProperties().size() > 0, c.settingsRead) << c.what;
        juce::MemoryInputStream input(bytes, false);
        EXPECT_EQ(PresetFiles::readEmbeddedPicture(input).isValid(), c.pictureRead) << c.what;
    }
}

TEST(PresetPictures, OversizedFilesAreNotRead)
{
    TemporaryFolder folder;
    const juce::File big = fileAt(folder / "big.pre");
    const auto render = solid(40, 40, packColor(255, 9, 9, 9));
    const auto picture = SxRef<SxImageRgbaBytes>::adopt(PresetWriter::makePicture(*render));
    const juce::MemoryBlock bytes = PresetWriter::encode(sampleSettings(), *picture);
    ASSERT_TRUE(big.replaceWithData(bytes.getData(), bytes.getSize()));
    // Reading the file at its normal size first shows that the content is good, so the failures
    // below can come from the size alone.
    EXPECT_TRUE(PresetFiles::readEmbeddedPicture(big).isValid());
    EXPECT_GT(PresetFiles::readFile(big).getAllProperties().size(), 0);

    // Grows the file with zeros to one byte over 64 MiB. The preset at its start is unchanged, and
    // both the picture and the settings must now be refused.
    ASSERT_EQ(truncate(big.getFullPathName().toRawUTF8(), 64 * 1024 * 1024 + 1), 0);
    EXPECT_FALSE(PresetFiles::readEmbeddedPicture(big).isValid());
    EXPECT_EQ(PresetFiles::readFile(big).getAllProperties().size(), 0);
    big.deleteFile();
}
