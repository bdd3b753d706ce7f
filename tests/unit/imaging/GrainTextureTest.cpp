/*
 * Checks the grain generator at three levels: the noise parameters, the bytes written by
 * GrainTexture::fillRows, and whole images made by fillGrain and generateGrain. Most tests compare
 * exact bytes, because splitting the work over threads or blocks must not show in the texture.
 * Coarse grain is also compared with a slow per-pixel calculation written out here. Buffers are
 * filled with 0xCD beforehand where it matters to see which bytes were written.
 */
#include "GrainTexture.h"

#include "NoiseGenerator.h"
#include "SxImageAlphaByte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    // Makes a whole texture with a stride equal to the width and both offsets zero; the tests use
    // it as the reference for split and offset fills.
    std::vector<uint8_t> filled(int width, int height, float a, float b, int seed)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xCD);
        GrainTexture::fillRows(pixels.data(), width, height, width, a, b, seed, 0.0f, 0.0f);
        return pixels;
    }

    // The grain of one pixel with all four lattice corners looked up afresh.
    uint8_t referenceGrain(int x, int y, float a, float b, int seed)
    {
        // Keeps no state from one pixel to the next, unlike a fill that carries lattice values
        // along a row. The truncations to int must sit at the same places as in the generator,
        // since results are compared for equality.
        const NoiseGenerator noise = GrainTexture::grainNoise(seed);
        // g is the scale of the lattice: an octave of frequency f has cells g / f pixels wide.
        // With a = 1.8 and b = 80, g is 9.6.
        const float g = a / 15.0f * b;
        int acc = 0;
        for (int i = 0; i < 7; ++i)
        {
            const float f = noise.frequencies[i];
            const float ry = static_cast<float>(y) * f / g;
            const float rx = static_cast<float>(x) * f / g;
            // Truncation equals rounding down here because x and y are never negative.
            const int iy = static_cast<int>(ry), ix = static_cast<int>(rx);
            const float sy = noiseSmoothStep(ry - static_cast<float>(iy));
            const float sx = noiseSmoothStep(rx - static_cast<float>(ix));
            const int h0 = noiseRowHash(seed, noise.seed, iy), h1 = noiseRowHash(seed, noise.seed, iy + 1);
            const float c00 = static_cast<float>(noiseHash16(h0 ^ ix)),
                        c10 = static_cast<float>(noiseHash16(h0 ^ (ix + 1)));
            const float c01 = static_cast<float>(noiseHash16(h1 ^ ix)),
                        c11 = static_cast<float>(noiseHash16(h1 ^ (ix + 1)));
            // The two interpolations along x are cut to whole numbers before the one along y;
            // keeping the fractions would change some bytes.
            const int top = static_cast<int>(c00 + (c10 - c00) * sx);
            const int bottom = static_cast<int>(c01 + (c11 - c01) * sx);
            const float value = static_cast<float>(top) + static_cast<float>(bottom - top) * sy;
            // The running sum is also truncated after each octave, so the octaves must be added in
            // index order.
            acc = static_cast<int>(value * noise.amplitudes[i] + static_cast<float>(acc));
        }
        // Dividing by 257 takes the 16-bit scale to bytes: 65535 / 257 = 255.
        return static_cast<uint8_t>(std::clamp(static_cast<int>(acc / 257.0), 0, 255));
    }
} // namespace

TEST(GrainTexture, GrainNoiseHasSevenOctaves)
{
    const NoiseGenerator noise = GrainTexture::grainNoise(-8);
    EXPECT_EQ(noise.seed, -8.0f);
    ASSERT_EQ(noise.octaveCount, 7);
    const int periods[] = { 4, 7, 13, 25, 49, 96, 189 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(noise.periods[i], periods[i]);
    // The last period over 20: 189 / 20 = 9.45. This highest frequency has the narrowest lattice
    // cells.
    EXPECT_NEAR(noise.frequencies[6], 9.45f, 1e-5);
    EXPECT_NEAR(noise.amplitudes[0], 0.2885f, 1e-4);
}

TEST(GrainTexture, TwoThreadsGiveTheSingleThreadTexture)
{
    struct Case
    {
        int width, height;
        float b;
    };
    // A height of 1 leaves nothing to share between two threads, 7 and 333 cannot be halved
    // evenly, and b = 40 adds coarser grain.
    const Case cases[] = { { 41, 1, 1.0f }, { 41, 2, 1.0f }, { 41, 7, 0.5f }, { 23, 1000, 1.0f }, { 64, 333, 40.0f } };
    for (const Case& c : cases)
    {
        SxImageAlphaByte single(c.width, c.height);
        SxImageAlphaByte split(c.width, c.height);
        fillGrain(single, 1.8f, c.b, 77, 0.0f, 0.0f);
        generateGrain(split, 1.8f, c.b, 77);
        EXPECT_TRUE(std::equal(single.data, single.data + single.width * single.height, split.data))
            << c.width << "x" << c.height;
        // Ties the image functions to fillRows. The copy treats the image as width * height bytes
        // in one run, with no gap between rows.
        EXPECT_EQ(std::vector<uint8_t>(single.data, single.data + c.width * c.height),
                  filled(c.width, c.height, 1.8f, c.b, 77));
    }
    SxImageAlphaByte empty;
    // An image without pixels must come through the threaded path unharmed and still be empty.
    generateGrain(empty, 1.8f, 1.0f, 1);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(GrainTexture, BlocksWithOffsetsContinueTheTexture)
{
    // A block filled on its own, written into a wider buffer, equals the same
    // pixels of the whole texture, for fine grain (lattice cells narrower than
    // a pixel) and coarse, and for blocks that start inside a cell or on its edge.
    struct Case
    {
        float b;
        int left, top, width, height;
    };
    // A new case must keep left + width within 320 and top + height within 20, or the comparison
    // reads outside the whole texture.
    const Case cases[] = { { 2.0f, 0, 5, 30, 7 },   { 1.0f, 17, 3, 40, 6 },  { 2.0f, 1, 0, 25, 4 },
                           { 4.3f, 211, 9, 64, 5 }, { 80.0f, 93, 2, 50, 3 }, { 80.0f, 100, 1, 1, 1 },
                           { 12.5f, 149, 11, 1, 1 } };
    const int wholeWidth = 320, wholeHeight = 20;
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> whole = filled(wholeWidth, wholeHeight, 1.8f, c.b, -5);
        // The 17 spare bytes per row keep the 0xCD filling, so the first of them shows whether a
        // row was written too far.
        const int stride = c.width + 17;
        std::vector<uint8_t> block(static_cast<size_t>(stride) * c.height, 0xCD);
        // The offsets are the block's position in the whole texture: with left 17 and top 3, block
        // pixel (0, 0) must equal whole pixel 3 * 320 + 17 = 977.
        GrainTexture::fillRows(block.data(), c.width, c.height, stride, 1.8f, c.b, -5, static_cast<float>(c.left),
                               static_cast<float>(c.top));
        for (int y = 0; y < c.height; ++y)
        {
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(block[static_cast<size_t>(y * stride + x)],
                          whole[static_cast<size_t>((y + c.top) * wholeWidth + x + c.left)])
                    << "b " << c.b << " block at " << c.left << "," << c.top << ": " << x << "," << y;
            EXPECT_EQ(block[static_cast<size_t>(y * stride + c.width)], 0xCD) << "wrote past the row";
        }
    }
}

TEST(GrainTexture, CoarseGrainEqualsFreshLatticeLookups)
{
    // With cells of at least one pixel per octave the carried left values are
    // the true lattice values.
    struct Case
    {
        float a, b;
        int seed;
    };
    // The scales a / 15 * b are 9.6, 12 and 10, each above the highest frequency 9.45, so the
    // narrowest cell is 9.6 / 9.45 = 1.02 pixels wide. A smaller scale would let one pixel step
    // skip a cell, and the fresh lookups would no longer have to agree.
    const Case cases[] = { { 1.8f, 80.0f, 3 }, { 15.0f, 12.0f, -40000 }, { 30.0f, 5.0f, 123456 } };
    for (const Case& c : cases)
    {
        const int width = 150, height = 20;
        const std::vector<uint8_t> pixels = filled(width, height, c.a, c.b, c.seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixels[static_cast<size_t>(y * width + x)], referenceGrain(x, y, c.a, c.b, c.seed))
                    << "seed " << c.seed << " at " << x << "," << y;
    }
}

TEST(GrainTexture, FineGrainVariesAndDependsOnTheSeed)
{
    const std::vector<uint8_t> first = filled(200, 50, 1.8f, 1.0f, 1);
    const std::vector<uint8_t> again = filled(200, 50, 1.8f, 1.0f, 1);
    const std::vector<uint8_t> other = filled(200, 50, 1.8f, 1.0f, 2);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    const auto [lowest, highest] = std::minmax_element(first.begin(), first.end());
    // A spread of more than 60 levels rules out a flat or nearly flat texture, which the
    // comparisons above could not tell from a working one.
    EXPECT_GT(*highest - *lowest, 60);
}

TEST(GrainTexture, EmptyBlocksWriteNothing)
{
    std::vector<uint8_t> pixels(16, 0xCD);
    // Zero width is tried with fillRows and zero height with generateRows, on the same buffer.
    GrainTexture::fillRows(pixels.data(), 0, 4, 4, 1.8f, 1.0f, 1, 0.0f, 0.0f);
    GrainTexture::generateRows(pixels.data(), 4, 0, 4, 1.8f, 1.0f, 1);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0xCD; }));
}

TEST(GrainTexture, DegenerateCellSizesGiveNeutralGrain)
{
    struct Case
    {
        float a, b, columnOffset;
    };
    // The scale a / 15 * b comes out as zero, negative, NaN, or so small that column 1 already
    // falls outside the range of int. In the last case the scale is an ordinary 0.12, but the
    // column offset of 3e9 takes the lattice position out of that range.
    const Case cases[] = {
        { 1.8f, 0.0f, 0 }, { -1.8f, 1.0f, 0 }, { NAN, 1.0f, 0 }, { 1.8f, 1e-30f, 0 }, { 1.8f, 1.0f, 3e9f }
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pixels(12, 0);
        GrainTexture::fillRows(pixels.data(), 4, 3, 4, c.a, c.b, 9, c.columnOffset, 0.0f);
        // The buffer starts at 0, so 127 in each byte proves that the neutral value was written
        // and the block not merely skipped.
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 127; }))
            << c.a << " " << c.b << " " << c.columnOffset;
    }
}
