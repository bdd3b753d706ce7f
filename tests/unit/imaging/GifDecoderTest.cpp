/*
 * Builds GIF files in memory from colour indices and decodes them with SxGIFImageFormat. For
 * well-formed files the framework's reader is run on the same bytes, and the two images must agree
 * in format, bounds, alpha property and pixels. For damaged files there is no second decoder to
 * compare with, so the results are checked against the undamaged picture, or only for the decoder
 * coming back at all.
 */
#include "SxGIFImageFormat.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace testing_support;

namespace
{
    // The stream reads the caller's bytes in place (the false argument means no copy), so they
    // must stay alive until decoding has returned.
    juce::Image decodeOwn(const Bytes& bytes)
    {
        juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
        SxGIFImageFormat format;
        return format.decodeImage(stream);
    }

    juce::Image decodeWithFramework(const Bytes& bytes)
    {
        juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
        juce::GIFImageFormat format;
        return format.decodeImage(stream);
    }

    // The ASSERT lines leave only this helper, so after one failing case the calling test still
    // goes on to the next; the case name in the message tells them apart.
    void expectSamePixels(const juce::Image& own, const juce::Image& reference, const char* what)
    {
        ASSERT_TRUE(own.isValid()) << what;
        ASSERT_TRUE(reference.isValid()) << what;
        ASSERT_EQ(own.getFormat(), reference.getFormat()) << what;
        ASSERT_EQ(own.getBounds(), reference.getBounds()) << what;
        // The two fallbacks differ, so a property missing on both sides fails instead of comparing
        // equal.
        EXPECT_EQ(own.getProperties()->getWithDefault("originalImageHadAlpha", -1),
                  reference.getProperties()->getWithDefault("originalImageHadAlpha", -2))
            << what;
        // Differences are counted and checked once, which gives one failure per case instead of
        // one per pixel.
        int different = 0;
        for (int y = 0; y < own.getHeight(); ++y)
            for (int x = 0; x < own.getWidth(); ++x)
                different += own.getPixelAt(x, y) != reference.getPixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(different, 0) << what;
    }
} // namespace

// Well-formed files decode exactly as the framework's reader decodes them:
// small and large pictures, every code size, noise that fills the table
// (and so brings clear codes), interlaced rows and a transparent colour.
TEST(GifDecoder, WellFormedFilesDecodeAsTheFrameworkDecodesThem)
{
    struct Case
    {
        const char* what;
        // In order: width, height, code size, interlacing, and the transparent index, with -1 for
        // none.
        GifSpec spec;
        bool noise;
    };
    const Case cases[] = {
        { "1 x 1", { 1, 1, 2, false, -1 }, false },
        { "7 x 5 ramp, code size 3", { 7, 5, 3, false, -1 }, false },
        { "64 x 64 noise, 256 colours", { 64, 64, 8, false, -1 }, true },
        { "300 x 200 noise, 16 colours, interlaced", { 300, 200, 4, true, -1 }, true },
        { "13 x 11 interlaced, 4 colours", { 13, 11, 2, true, -1 }, false },
        { "40 x 3 with transparent colour 1", { 40, 3, 2, false, 1 }, true },
        { "200 x 150 ramp, 256 colours", { 200, 150, 8, false, -1 }, false },
    };
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case& c : cases)
    {
        const int colours = 1 << c.spec.minimumCodeSize;
        std::vector<uint8_t> indices(static_cast<size_t>(c.spec.width * c.spec.height));
        // Without noise each index is held for five pixels and then rises by one, wrapping at the
        // colour count: with 8 colours pixels 0 to 4 are 0, pixels 5 to 9 are 1, and pixel 40
        // would be 0 again.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>(c.noise ? random() % static_cast<unsigned>(colours)
                                                      : (i / 5) % static_cast<size_t>(colours));
        const Bytes file = gifFile(c.spec, indices);
        expectSamePixels(decodeOwn(file), decodeWithFramework(file), c.what);
    }
}

// Damaged data never reads or writes outside the decoder's tables: a code
// beyond the table, a chain that would loop, data cut short. What was decoded
// before the fault is kept; the rest of the picture stays clear.
TEST(GifDecoder, DamagedDataEndsTheImageAtTheFault)
{
    const GifSpec spec { 16, 16, 4, false, -1 };
    std::vector<uint8_t> indices(256);
    // 7 and 16 share no factor, so each run of 16 pixels holds each index once. Index 3 first
    // appears at pixel 5, as 5 * 7 = 35 and 35 mod 16 = 3; the check on the literal 3 below relies
    // on that.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>((i * 7) % 16);
    const Bytes good = gifFile(spec, indices);
    const juce::Image whole = decodeOwn(good);
    ASSERT_TRUE(whole.isValid());

    Bytes cut = good;
    // Two bytes are the empty block and the trailer that end the file; four more are picture data,
    // so the last pixels are lost.
    cut.resize(cut.size() - 2 - 4);
    const juce::Image partial = decodeOwn(cut);
    ASSERT_TRUE(partial.isValid());
    EXPECT_EQ(partial.getPixelAt(0, 0), whole.getPixelAt(0, 0));
    // The file names no transparent colour, so a pixel that was not decoded reads back as opaque
    // black.
    EXPECT_EQ(partial.getPixelAt(15, 15), juce::Colour(0xff000000));

    // A clear code (16), the literal 3, then a code (31) beyond the table.
    const size_t codeSizeAt = good.size() - encodeLzw(indices, 4).size() - 4;
    // The 4 subtracted above counts the code size byte, one block length, the empty block and the
    // trailer. That holds while the coded data fits in a single block; this check notices when the
    // position has moved.
    ASSERT_EQ(good[codeSizeAt], 4);
    Bytes beyond(good.begin(), good.begin() + static_cast<long>(codeSizeAt + 1));
    // A block of four data bytes. Codes are five bits wide and start at the low bits: 0x70 gives
    // 16, its top three bits with the low two of 0x7c give 3, and the next five bits give 31.
    beyond.insert(beyond.end(), { 4, 0x70, 0x7c, 0xff, 0xff, 0, ';' });
    const juce::Image stopped = decodeOwn(beyond);
    ASSERT_TRUE(stopped.isValid());
    EXPECT_EQ(stopped.getPixelAt(0, 0), whole.getPixelAt(5, 0)) << "index 3 is the sixth pixel's colour";
    EXPECT_EQ(stopped.getPixelAt(1, 0), juce::Colour(0xff000000));

    // A stream found to overrun the framework's chain stack.
    const Bytes looping = { 'G',  'I',  'F',  '8',  '9',  'a',  0x2,  0x0,  0x1,  0x0,  0x80, 0x0,  0x0,  0x0,
                            0x0,  0x0,  0xff, 0xff, 0xff, 0x2c, 0x0,  0x0,  0x0,  0x0,  0x2a, 0x2,  0x0,  0x1,
                            0x0,  0x0,  0x3f, 0xe0, 0x4,  0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd,
                            0xff, 0xff, 0x7e, 0xa3, 0x35, 0xdf, 0x89, 0x4e, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd,
                            0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0xbd, 0x2,  0x44, 0x1,  0x0,  0x3b };
    const juce::Image survived = decodeOwn(looping);
    // No picture or one of the stated width both pass; the point is that decoding ends.
    EXPECT_TRUE(survived.isNull() || survived.getWidth() == 0x22a);

    // Cuts the file at every third length from zero up, so headers, colour table and data are all
    // broken off somewhere. Nothing is compared; the decoder just has to return.
    for (size_t size = 0; size < good.size(); size += 3)
        decodeOwn(Bytes(good.begin(), good.begin() + static_cast<long>(size)));
}
