/*
 * Checks the way between the project's images, which hold plain colour and alpha, and juce::Image,
 * whose ARGB pixels hold colour already multiplied by alpha. The tests pin the exact rounding of
 * each direction, the clipping of partial copies, and who owns or shares the pixels afterwards.
 * toImage makes a separate picture that remembers its source, copyToImage writes into an existing
 * one, and wrapAsImage hands over the array itself. The last test compares large conversions with
 * the same rows converted one by one.
 */
#include "ImageRGBAPixelData.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPNGImageFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    using Bytes = std::vector<int>;

    // Returns the pixel's bytes as they lie in memory: blue, green, red, alpha for ARGB and three
    // bytes for RGB. The colours of ARGB are premultiplied.
    Bytes frameworkBytes(const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
        const uint8_t* p = bitmap.getPixelPointer(x, y);
        return Bytes(p, p + bitmap.pixelStride);
    }

    // Lists alpha first, then red, green and blue, so the expected lists run the other way round
    // from those of frameworkBytes.
    Bytes bytesAt(const SxImageRgbaBytes& image, int x, int y)
    {
        const PackedColor c = image.getPixel(x, y);
        return { alphaOf(c), redOf(c), greenOf(c), blueOf(c) };
    }

    // The caller takes over the new image's first reference, which the tests do with SxRef::adopt.
    SxImageRgbaBytes* twoPixels()
    {
        auto* image = new SxImageRgbaBytes(2, 1);
        image->setPixel(packColor(255, 255, 255, 255), 0, 0);
        image->setPixel(packColor(128, 200, 100, 50), 1, 0);
        return image;
    }
} // namespace

TEST(FrameworkBridge, ConversionsRoundAsTheyShould)
{
    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(twoPixels());
    juce::Image converted;
    image->toImage(converted);
    ASSERT_TRUE(converted.isValid());
    EXPECT_EQ(converted.getFormat(), juce::Image::ARGB);
    EXPECT_EQ(frameworkBytes(converted, 0, 0), (Bytes { 255, 255, 255, 255 }));
    // 50 * 128 / 255 = 25.1, 100 gives 50.2 and 200 gives 100.4, all rounded down.
    EXPECT_EQ(frameworkBytes(converted, 1, 0), (Bytes { 25, 50, 100, 128 }));

    juce::Image existing(juce::Image::ARGB, 3, 2, true);
    // An empty box stands for the whole image here. The target is larger, and its third column has
    // to stay transparent.
    image->copyToImage(existing, SxBounds::emptyValue());
    // copyToImage rounds differently from toImage: full white comes out as 254, as 255 * 255 / 256
    // does, where toImage keeps 255. The second pixel is the same either way.
    EXPECT_EQ(frameworkBytes(existing, 0, 0), (Bytes { 254, 254, 254, 255 }));
    EXPECT_EQ(frameworkBytes(existing, 1, 0), (Bytes { 25, 50, 100, 128 }));
    EXPECT_EQ(frameworkBytes(existing, 2, 0), (Bytes { 0, 0, 0, 0 }));

    const SxImageRgbaBytes back(converted);
    EXPECT_EQ(bytesAt(back, 0, 0), (Bytes { 255, 255, 255, 255 }));
    // Dividing by alpha rounds down again: 100 * 255 / 128 = 199.2 gives 199, 50 gives 99 and 25
    // gives 49. A half-transparent colour therefore loses a step on the round trip.
    EXPECT_EQ(bytesAt(back, 1, 0), (Bytes { 128, 199, 99, 49 }));
}

TEST(FrameworkBridge, RoundTripStaysWithinTheRoundingForEveryAlpha)
{
    // Column c, row A: the pixel (A, c, 255 - c, c / 2).
    SxImageRgbaBytes image(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            image.setPixel(packColor(static_cast<uint8_t>(a), static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c),
                                     static_cast<uint8_t>(c / 2)),
                           c, a);
    juce::Image converted;
    image.toImage(converted);
    const SxImageRgbaBytes back(converted);
    ASSERT_EQ(back.width, 256);
    ASSERT_EQ(back.height, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
        {
            const Bytes original = bytesAt(image, c, a);
            const Bytes result = bytesAt(back, c, a);
            if (a == 0)
            {
                // With alpha 0 the premultiplied colour is 0, so the original colour can't come
                // back.
                ASSERT_EQ(result, (Bytes { 0, 0, 0, 0 }));
                continue;
            }
            ASSERT_EQ(result[0], a);
            for (int i = 1; i < 4; ++i)
            {
                // Premultiplying truncates by less than one step of 255 / A, and the
                // way back truncates once more.
                ASSERT_LE(result[i], original[i]) << c << "," << a;
                // Example for alpha 10 and value 200: 200 * 10 / 255 gives 7, and 7 * 255 / 10
                // gives 178. The loss of 22 is below the bound of 25.5 + 1.
                ASSERT_LT(original[i] - result[i], 255.0 / a + 1.0) << c << "," << a;
                if (a == 255)
                {
                    ASSERT_EQ(result[i], original[i]);
                }
            }
        }
}

TEST(FrameworkBridge, OtherFrameworkFormats)
{
    juce::Image grey(juce::Image::SingleChannel, 2, 1, true);
    // A single-channel image stores only the alpha of the colour set, here 77, which becomes an
    // opaque grey.
    grey.setPixelAt(1, 0, juce::Colour::fromRGBA(0, 0, 0, 77));
    const SxImageRgbaBytes fromGrey(grey);
    EXPECT_EQ(bytesAt(fromGrey, 0, 0), (Bytes { 255, 0, 0, 0 }));
    EXPECT_EQ(bytesAt(fromGrey, 1, 0), (Bytes { 255, 77, 77, 77 }));

    juce::Image rgb(juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt(0, 0, juce::Colour(10, 20, 30));
    const SxImageRgbaBytes fromRgb(rgb);
    EXPECT_EQ(bytesAt(fromRgb, 0, 0), (Bytes { 255, 10, 20, 30 }));

    // copyToImage leaves a framework image that is not ARGB alone.
    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(twoPixels());
    image->copyToImage(rgb, SxBounds(0, 0, 1, 0));
    EXPECT_EQ(frameworkBytes(rgb, 0, 0), (Bytes { 30, 20, 10 }));

    // A null framework image gives an empty image of width 0 instead of failing.
    const SxImageRgbaBytes fromNull { juce::Image() };
    EXPECT_TRUE(fromNull.isEmpty());
    EXPECT_EQ(fromNull.width, 0);

    SxImageAlphaByte mask(2, 1);
    mask.data[1] = 90;
    juce::Image greys;
    mask.toImage(greys);
    EXPECT_EQ(greys.getFormat(), juce::Image::ARGB);
    // A mask's 0 turns into opaque black, not into a transparent pixel.
    EXPECT_EQ(frameworkBytes(greys, 0, 0), (Bytes { 0, 0, 0, 255 }));
    EXPECT_EQ(frameworkBytes(greys, 1, 0), (Bytes { 90, 90, 90, 255 }));

    // Starts out valid, so converting an empty image has to replace it with a null one and not
    // merely leave it alone.
    juce::Image none(juce::Image::ARGB, 1, 1, true);
    SxImageAlphaByte().toImage(none);
    EXPECT_FALSE(none.isValid());
    SxImageRgbaBytes().toImage(none);
    EXPECT_FALSE(none.isValid());
}

TEST(FrameworkBridge, CopyToImageWritesOnlyTheClippedBox)
{
    SxImageRgbaBytes image(4, 3);
    image.fill(packColor(255, 255, 0, 0));
    juce::Image target(juce::Image::ARGB, 4, 3, true);
    // The box reaches past the 4 x 3 image and is cut to columns 2..3 and rows 1..2; its left and
    // top edges belong to it.
    image.copyToImage(target, SxBounds(2, 1, 9, 9));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frameworkBytes(target, x, y), (x >= 2 && y >= 1 ? Bytes { 0, 0, 254, 255 } : Bytes(4, 0)))
                << x << "," << y;

    // A target smaller than the source limits the copy as well, and its last pixel is still
    // written.
    juce::Image smaller(juce::Image::ARGB, 2, 2, true);
    image.copyToImage(smaller, SxBounds::emptyValue());
    EXPECT_EQ(frameworkBytes(smaller, 1, 1), (Bytes { 0, 0, 254, 255 }));
}

TEST(FrameworkBridge, CopiedPixelDataClonesFromItsSource)
{
    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(twoPixels());
    juce::Image converted;
    image->toImage(converted);
    {
        juce::Graphics g(converted);
        g.fillAll(juce::Colours::blue);
    }
    EXPECT_EQ(frameworkBytes(converted, 0, 0), (Bytes { 255, 0, 0, 255 }));
    // The framework image has its own pixels, so painting on it doesn't reach the source.
    EXPECT_EQ(bytesAt(*image, 0, 0), (Bytes { 255, 255, 255, 255 }));

    image->setPixel(packColor(255, 0, 255, 0), 0, 0);
    const juce::Image duplicate = converted.createCopy();
    // createCopy converts the source anew: the copy shows the green just set there, not the blue
    // painted on the converted image.
    EXPECT_EQ(frameworkBytes(duplicate, 0, 0), (Bytes { 0, 255, 0, 255 }));

    // The framework image keeps its source alive after the caller lets it go.
    SxImageRgbaBytes* source = image.get();
    const int32_t before = source->getRefCount();
    image = SxRef<SxImageRgbaBytes>();
    // One reference is held by image, and the other two by converted and duplicate. The count is
    // read before image lets go.
    EXPECT_EQ(before, 3);
    const juce::Image again = converted.createCopy();
    // The second pixel shows the source's colour and not the painted blue, so the source was still
    // there to be read.
    EXPECT_EQ(frameworkBytes(again, 1, 0), (Bytes { 25, 50, 100, 128 }));
}

TEST(FrameworkBridge, WrappedImagesShareTheConvertedArray)
{
    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(twoPixels());
    // Taken before wrapping, to show that the same memory is used afterwards.
    const uint8_t* array = image->data;
    juce::Image wrapped;
    image->wrapAsImage(wrapped);
    // Wrapping converts the pixels in place. From here on the source's own array holds
    // premultiplied framework bytes, so its colours can no longer be read as before.
    EXPECT_EQ(std::vector<int>(image->data, image->data + 8),
              (std::vector<int> { 255, 255, 255, 255, 25, 50, 100, 128 }));
    {
        const juce::Image::BitmapData bitmap(wrapped, juce::Image::BitmapData::readOnly);
        EXPECT_EQ(bitmap.data, array);
        // Two pixels of four bytes, without padding at the end of the row.
        EXPECT_EQ(bitmap.lineStride, 8);
    }
    const juce::Image shared = wrapped.createCopy();
    {
        juce::Graphics g(wrapped);
        g.fillAll(juce::Colours::red);
    }
    // Painting on the wrapped image writes straight into the source's array. The copy made
    // beforehand shows the red too, so unlike after toImage, createCopy shares the pixels here.
    EXPECT_EQ(std::vector<int>(array, array + 4), (std::vector<int> { 0, 0, 255, 255 }));
    EXPECT_EQ(frameworkBytes(shared, 1, 0), (Bytes { 0, 0, 255, 255 }));
}

TEST(FrameworkBridge, FromMemoryDecodesOrGivesNull)
{
    // The size of 10 is not looked at when the pointer is null, and a size of 0 gives null even
    // with a valid pointer.
    EXPECT_EQ(SxImageRgbaBytes::fromMemory(nullptr, 10), nullptr);
    const char junk[] = "not an image at all";
    EXPECT_EQ(SxImageRgbaBytes::fromMemory(junk, 0), nullptr);
    EXPECT_EQ(SxImageRgbaBytes::fromMemory(junk, sizeof junk), nullptr);

    juce::Image picture(juce::Image::ARGB, 3, 2, true);
    picture.setPixelAt(2, 1, juce::Colour(10, 20, 30));
    juce::MemoryOutputStream png;
    SxPNGImageFormat format;
    ASSERT_TRUE(format.writeImageToStream(picture, png));
    SxRef<SxImageRgbaBytes> decoded =
        SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::fromMemory(png.getData(), png.getDataSize()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(bytesAt(*decoded, 2, 1), (Bytes { 255, 10, 20, 30 }));
    EXPECT_EQ(bytesAt(*decoded, 0, 0), (Bytes { 0, 0, 0, 0 }));
    // fromMemory hands its one reference to the caller; adopt takes it over without adding
    // another, so the image is freed along with decoded.
    EXPECT_EQ(decoded->getRefCount(), 1);
}

TEST(FrameworkBridge, LargeImagesConvertInBandsAsEachRowDoesAlone)
{
    // Large enough to be split into bands on the render workers; a single row is not.
    constexpr int width = 512, height = 300;
    SxImageRgbaBytes large(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            large.setPixel(packColor((x * 7 + y) % 256, (x + y * 3) % 256, (x * 5) % 256, y % 256), x, y);

    const auto rowOf = [&](const SxImageRgbaBytes& image, int y)
    {
        // A picture of its own with one row. The same width gives the same rowBytes, so the row
        // can be copied in one piece.
        SxImageRgbaBytes row(image.width, 1);
        std::memcpy(row.data, image.getRow(y), image.rowBytes());
        return row;
    };
    const auto sameRow = [](const juce::Image& a, int ya, const juce::Image& b, int yb)
    {
        const juce::Image::BitmapData first(a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData second(b, juce::Image::BitmapData::readOnly);
        return std::memcmp(first.getLinePointer(ya), second.getLinePointer(yb),
                           static_cast<size_t>(a.getWidth() * first.pixelStride)) == 0;
    };

    juce::Image converted, copied(juce::Image::ARGB, width, height, true);
    large.toImage(converted);
    large.copyToImage(copied, SxBounds::emptyValue());
    const SxImageRgbaBytes back(converted);
    SxImageRgbaBytes flattened(large);
    // Works in place, hence on a copy, as large is still needed for the single rows below.
    flattened.compositeOverColour(packColor(255, 255, 255, 255));

    for (int y = 0; y < height; ++y)
    {
        SxImageRgbaBytes row = rowOf(large, y);
        juce::Image rowConverted, rowCopied(juce::Image::ARGB, width, 1, true);
        row.toImage(rowConverted);
        row.copyToImage(rowCopied, SxBounds::emptyValue());
        const SxImageRgbaBytes rowBack(rowConverted);
        // Comes last because it overwrites row, which both conversions above have to read
        // unchanged.
        row.compositeOverColour(packColor(255, 255, 255, 255));

        ASSERT_TRUE(sameRow(converted, y, rowConverted, 0)) << y;
        ASSERT_TRUE(sameRow(copied, y, rowCopied, 0)) << y;
        // Each row is compared by itself, so a fault where two bands meet is reported with its row
        // number.
        ASSERT_EQ(0, std::memcmp(back.getRow(y), rowBack.data, large.rowBytes())) << y;
        ASSERT_EQ(0, std::memcmp(flattened.getRow(y), row.data, large.rowBytes())) << y;
    }
}
