/*
 * Tests the store that hands out the program's pictures: named UI images, the product icon and the
 * items of resource packs. Callers go through SxKitImages::get(), which gives the built-in store
 * unless a test store is alive. The pack test writes a real pack to a temporary folder and reads
 * it back through a store of its own. An unknown name or data that can't be decoded gives an
 * invalid image, and repeated requests for embedded pictures share one decoded image.
 */
#include "SxKitImages.h"
#include "RAWJuceImageFormat.h"
#include "ResourcePack.h"
#include "ResourcePackWriter.h"
#include "TestFiles.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock pngOf(int width, int height)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }
} // namespace

TEST(SxKitImages, BuiltInUIImagesAreSharedAndMissingOnesAreNull)
{
    auto& images = SxKitImages::get();

    const juce::Image adjust = images.getUIImage("icon_Mtab_adjust");
    ASSERT_TRUE(adjust.isValid());
    EXPECT_EQ(adjust.getWidth(), 100);
    EXPECT_EQ(adjust.getHeight(), 54);
    EXPECT_EQ(images.getUIImage("icon_Mtab_adjust"), adjust); // the same pixels, decoded once

    EXPECT_FALSE(images.getUIImage("icon_no_such_image").isValid());
    EXPECT_FALSE(images.getUIImage("").isValid());

    const juce::Image icon = images.getProductIcon();
    ASSERT_TRUE(icon.isValid());
    EXPECT_EQ(icon.getWidth(), 1024);
    EXPECT_EQ(icon.getHeight(), 1024);
}

TEST(SxKitImages, BuiltInStoreListsAndDecodesTheItemsOfAPackGroupInPackOrder)
{
    testing_support::TemporaryFolder folder;
    const juce::File packFile(folder.path().string() + "/test.bin");
    ResourcePackWriter writer;
    ASSERT_TRUE(writer.addItem("papers", "rough.png", pngOf(8, 4)));
    ASSERT_TRUE(writer.addItem("shapes", "star.png", pngOf(2, 2)));
    ASSERT_TRUE(writer.addItem("papers", "fine.png", pngOf(6, 3)));
    // The item is still listed by name and fails later, when its picture is asked for.
    ASSERT_TRUE(writer.addItem("papers", "grainy.jpg", juce::MemoryBlock("not a picture", 13)));
    ASSERT_TRUE(writer.writeTo(packFile));
    ResourcePack pack(packFile);
    SxBuiltInKitImages images(pack);

    // The flag says whether names keep their extension. The items come out as they were added, not
    // sorted, and the shapes item added between them is left out.
    EXPECT_EQ(images.getPackItemNames("papers", false), juce::StringArray({ "rough", "fine", "grainy" }));
    EXPECT_EQ(images.getPackItemNames("papers", true), juce::StringArray({ "rough.png", "fine.png", "grainy.jpg" }));
    EXPECT_TRUE(images.getPackItemNames("missing", false).isEmpty());

    const juce::Image fine = images.getPackImage("papers", "fine");
    ASSERT_TRUE(fine.isValid());
    EXPECT_EQ(fine.getBounds(), juce::Rectangle<int>(0, 0, 6, 3));
    // fine was found without its extension and rough.png is found with it, so a lookup takes
    // either form.
    EXPECT_TRUE(images.getPackImage("papers", "rough.png").isValid());
    EXPECT_FALSE(images.getPackImage("papers", "grainy").isValid()); // bytes that do not decode
    // star does exist, but in shapes: a lookup stays within its group.
    EXPECT_FALSE(images.getPackImage("papers", "star").isValid());
    EXPECT_FALSE(images.getPackImage("missing", "rough").isValid());
}

TEST(SxKitImages, TestStoreStandsInWhileItLives)
{
    // Taken before the test store exists, to show at the end that the same store is back.
    SxKitImages* const builtIn = &SxKitImages::get();
    {
        // Its constructor puts it in place of the built-in store and its destructor undoes that,
        // hence the inner block.
        testing_support::TestImageStore store;
        EXPECT_EQ(&SxKitImages::get(), &store);
        const juce::Image marker(juce::Image::ARGB, 4, 2, true);
        store.putUIImage("icon_marker", marker);
        store.putPackImage("papers", "rough.png", marker);

        EXPECT_EQ(SxKitImages::get().getUIImage("icon_marker"), marker);
        // There is no fallback: a name the built-in store knows isn't found while the test store
        // stands in.
        EXPECT_FALSE(SxKitImages::get().getUIImage("icon_Mtab_adjust").isValid());
        EXPECT_EQ(SxKitImages::get().getPackItemNames("papers", false), juce::StringArray("rough"));
        EXPECT_EQ(SxKitImages::get().getPackImage("papers", "rough"), marker);
    }
    EXPECT_EQ(&SxKitImages::get(), builtIn);
}

TEST(SxKitImages, EmbeddedBytesAreDecodedWithTheProgramsFormatsOnceForAllCallers)
{
    juce::Image original(juce::Image::ARGB, 2, 3, true);
    original.setPixelAt(1, 2, juce::Colour(200, 40, 90));
    // The cache keys pictures by the bytes' address, so the bytes stay put for
    // the rest of the run, as embedded data does.
    static const juce::MemoryBlock rawBytes = [&]
    {
        juce::MemoryOutputStream out;
        juce::RAWJuceImageFormat().writeImageToStream(original, out);
        return out.getMemoryBlock();
    }();
    static const juce::MemoryBlock notAPicture("no picture here", 15);

    const juce::Image decoded = SxBuiltInKitImages::decodeShared(rawBytes.getData(), rawBytes.getSize());
    ASSERT_TRUE(decoded.isValid());
    EXPECT_EQ(decoded.getBounds(), juce::Rectangle<int>(0, 0, 2, 3));
    // The marked pixel is the last of a 2 x 3 picture, so swapped sides or flipped rows would
    // show.
    EXPECT_EQ(decoded.getPixelAt(1, 2), juce::Colour(200, 40, 90));
    // juce::Image compares equal for the same shared pixel data, not for equal contents, so a
    // second decoding would fail here.
    EXPECT_EQ(SxBuiltInKitImages::decodeShared(rawBytes.getData(), rawBytes.getSize()), decoded);

    EXPECT_FALSE(SxBuiltInKitImages::decodeShared(notAPicture.getData(), notAPicture.getSize()).isValid());
    EXPECT_FALSE(SxBuiltInKitImages::decodeShared(nullptr, 0).isValid());
}
