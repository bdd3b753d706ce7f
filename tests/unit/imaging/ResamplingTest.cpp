/*
 * Pins down the exact pixel results of sampling, scaling and resizing for one-byte maps, four-byte
 * colour images and a float map. Expected values are either worked out by hand or produced by a
 * second route, such as drawScaled with an explicit filter against resize, and compared through
 * sameBytes. The fillPattern overloads supply sources whose pixels vary, so that a wrong position
 * or filter changes the bytes. Filter numbers do not mean the same for both image kinds: 5 draws
 * nothing into a map but is bilinear for colour, and the automatic 4 enlarges a map with filter 3
 * but a colour image bilinearly.
 */
#include "Resampling.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // Values that differ from pixel to pixel in both directions.
    void fillPattern(SxImageAlphaByte& map)
    {
        // The sum wraps at 256: x = 3, y = 2 gives 111 + 182 + 6 = 299, stored as 43. The product
        // term keeps rows from being mere shifted copies of each other.
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                map.getRow(y)[x] = static_cast<uint8_t>((x * 37 + y * 91 + (x * y) % 13) & 255);
    }

    void fillPattern(SxImageRgbaBytes& image)
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.setPixel(packColor(static_cast<uint8_t>(200 + (x + y) % 56), static_cast<uint8_t>(x * 7),
                                         static_cast<uint8_t>(y * 11), static_cast<uint8_t>((x * y) & 255)),
                               x, y);
    }

    bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        // The sizes are compared first so that memcmp cannot run past the smaller buffer. One call
        // covers the whole image, which relies on rows lying back to back without padding.
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, static_cast<size_t>(a.width) * a.height) == 0;
    }

    bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, static_cast<size_t>(a.width) * a.height * 4) == 0;
    }
} // namespace

TEST(Resampling, KeysCubicWeight)
{
    const struct
    {
        // These are the values of the Keys kernel with a = -0.5. Halfway between pixels the four
        // weights are -0.0625, 0.5625, 0.5625 and -0.0625, which add up to 1.
        float x, weight;
    } cases[] = { { 0, 1 }, { 1, 0 }, { -1, 0 }, { 2, 0 }, { 0.5f, 0.5625f }, { -1.5f, -0.0625f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(keysCubicWeight(c.x), c.weight) << c.x;
}

TEST(Resampling, AlphaSampleModes)
{
    SxImageAlphaByte ramp(2, 1);
    ramp.data[1] = 255;
    EXPECT_EQ(ramp.sample(0.5f, 0, 1), 127);
    EXPECT_EQ(ramp.sample(1, 0, 1), 255);
    EXPECT_EQ(ramp.sample(0, 0, 1), 0);

    SxImageAlphaByte map(4, 3);
    fillPattern(map);
    // Mode 0 agrees with truncating y * width + x as one number: (1, 1.5) gives 1.5 * 4 + 1 = 7,
    // which is row 1, column 3, not column 1. Mode 3 truncates each coordinate and clamps it to
    // the map, so (9.5, -1) reads column 3, row 0. Modes 1 and 2 return the pixel itself at whole
    // coordinates.
    const struct
    {
        float x, y;
        int mode, expectedX, expectedY;
    } pixelCases[] = {
        { 2, 1, 1, 2, 1 },  { 3, 2, 1, 3, 2 },     { 2.9f, 1, 0, 2, 1 },    { 1, 1.5f, 0, 3, 1 },
        { -3, 2, 3, 0, 2 }, { 9.5f, -1, 3, 3, 0 }, { 1.7f, 2.2f, 3, 1, 2 }, { 2, 1, 2, 2, 1 },
    };
    for (const auto& c : pixelCases)
        EXPECT_EQ(map.sample(c.x, c.y, c.mode), map.getRow(c.expectedY)[c.expectedX])
            << c.x << "," << c.y << " mode " << c.mode;
    // In mode 0 a position past the end reads as 0 and is not clamped: 7 * 4 + 0 = 28, while the
    // map has 12 pixels.
    EXPECT_EQ(map.sample(0, 7, 0), 0);

    // A flat map must stay flat at the borders too, so the weights have to add up to 1 even where
    // neighbours fall outside.
    SxImageAlphaByte constant(5, 4);
    constant.fillRect(SxBounds(0, 0, 4, 3), 173);
    for (const float x : { 0.0f, 0.3f, 2.5f, 3.99f, 4.0f })
        for (const float y : { 0.0f, 1.7f, 3.0f })
            EXPECT_EQ(constant.sample(x, y, 2), 173) << x << "," << y;
}

TEST(Resampling, AlphaDrawScaledWithEqualSizesCopiesAndTruncatesTheBoxes)
{
    SxImageAlphaByte source(12, 12);
    fillPattern(source);
    for (const int filter : { 0, 1, 2, 3, 4, 5, 50 })
    {
        SxImageAlphaByte target(12, 12);
        // The boxes are 9.3 and 10.2 wide, yet both truncate to 0 to 10, which is 11 pixels, so
        // the sizes count as equal. The call writes the truncated boxes back, and it copies even
        // for filter 50, which draws nothing when sizes differ.
        SxBounds sourceBox(0.9f, 0.5f, 10.2f, 10.99f);
        SxBounds destinationBox(0.7f, 0.2f, 10.9f, 10.9f);
        target.drawScaled(source, sourceBox, destinationBox, filter);
        EXPECT_EQ(destinationBox, SxBounds(0, 0, 10, 10));
        EXPECT_EQ(sourceBox, SxBounds(0, 0, 10, 10));
        SxImageAlphaByte expected(12, 12);
        SxBounds box(0, 0, 10, 10);
        expected.copyRegionFrom(source, box, { 0, 0 });
        EXPECT_TRUE(sameBytes(target, expected)) << "filter " << filter;
    }
}

TEST(Resampling, AlphaDrawScaledFilters)
{
    SxImageAlphaByte row(4, 1);
    const uint8_t values[] = { 0, 100, 200, 255 };
    std::copy(values, values + 4, row.data);

    // Box average halves: the truncated means of pairs.
    SxImageAlphaByte halved(row);
    // The pairs give (0 + 100) / 2 = 50 and (200 + 255) / 2 = 227.5, cut to 227.
    ASSERT_TRUE(halved.resize(2, 1, 3));
    EXPECT_EQ(std::vector<int>(halved.data, halved.data + 2), (std::vector<int> { 50, 227 }));

    // Nearest doubles every pixel.
    SxImageAlphaByte doubled(row);
    ASSERT_TRUE(doubled.resize(8, 1, 0));
    EXPECT_EQ(std::vector<int>(doubled.data, doubled.data + 8),
              (std::vector<int> { 0, 0, 100, 100, 200, 200, 255, 255 }));

    // Bilinear at half steps: (a * 128 + b * 128 + 127) >> 8.
    SxImageAlphaByte smooth(row);
    ASSERT_TRUE(smooth.resize(8, 1, 1));
    EXPECT_EQ(std::vector<int>(smooth.data, smooth.data + 8),
              (std::vector<int> { 0, 50, 100, 150, 200, 227, 255, 255 }));

    // Filter 50 only resizes; unknown filters draw nothing.
    for (const int filter : { 50, 5, 7, -1 })
    {
        SxImageAlphaByte cleared(row);
        ASSERT_TRUE(cleared.resize(3, 2, filter));
        EXPECT_EQ(cleared.width, 3);
        EXPECT_EQ(cleared.height, 2);
        EXPECT_EQ(std::vector<int>(cleared.data, cleared.data + 6), std::vector<int>(6, 0)) << filter;
    }
}

TEST(Resampling, AlphaResizeChoosesItsAutomaticFilterByWidth)
{
    // The height grows in both cases, so only the width can explain the choice. The comparison
    // with the other filter shows that the two really differ on this pattern; without it a match
    // would prove little.
    const struct
    {
        int fromWidth, toWidth, expectedFilter;
    } cases[] = { { 100, 200, 3 }, { 200, 100, 1 } };
    for (const auto& c : cases)
    {
        SxImageAlphaByte source(c.fromWidth, 30);
        fillPattern(source);
        SxImageAlphaByte automatic(source), expected(source), other(source);
        ASSERT_TRUE(automatic.resize(c.toWidth, 40, 4));
        ASSERT_TRUE(expected.resize(c.toWidth, 40, c.expectedFilter));
        ASSERT_TRUE(other.resize(c.toWidth, 40, c.expectedFilter == 3 ? 1 : 3));
        EXPECT_TRUE(sameBytes(automatic, expected)) << c.fromWidth << " to " << c.toWidth;
        EXPECT_FALSE(sameBytes(automatic, other));
    }
}

TEST(Resampling, ResizeKeepsTheObjectAndRefusesImpossibleSizes)
{
    auto* image = new SxImageRgbaBytes(10, 10);
    SxRef<SxImageRgbaBytes> holder = SxRef<SxImageRgbaBytes>::share(image);
    ASSERT_TRUE(image->resize(20, 5));
    EXPECT_EQ(holder->width, 20);
    EXPECT_EQ(holder->height, 5);
    EXPECT_FALSE(image->resize(-1, 5));
    // At four bytes a pixel this would need 6,400,000,000 bytes, more than 32 bits can count. A
    // refused resize must leave the old size and pixels in place.
    EXPECT_FALSE(image->resize(40000, 40000));
    EXPECT_EQ(holder->width, 20);
    EXPECT_NE(holder->data, nullptr);
    // Gives up the reference that came with new; holder keeps its own until the test ends, so
    // image must not be used after this.
    image->release();

    SxImageAlphaByte mask(4, 4);
    EXPECT_FALSE(mask.resize(1, 300000000, 1));
    EXPECT_EQ(mask.width, 4);
}

TEST(Resampling, ColourSampleBilinear)
{
    SxImageRgbaBytes image(2, 2);
    image.setPixel(packColor(255, 255, 255, 255), 1, 0);
    image.setPixel(packColor(255, 100, 50, 0), 0, 1);
    image.setPixel(packColor(0, 0, 0, 0), 1, 1);
    image.setPixel(packColor(10, 20, 30, 40), 0, 0);
    // Each component is halved and truncated: (10 + 255) / 2 = 132.5 gives 132. Truncating at
    // every step matters at the centre below, where one average of all four pixels would give 520
    // / 4 = 130 in the first component, not 129.
    EXPECT_EQ(image.sampleBilinear(0.5f, 0), packColor(132, 137, 142, 147));
    EXPECT_EQ(image.sampleBilinear(0, 0), packColor(10, 20, 30, 40));
    EXPECT_EQ(image.sampleBilinear(-5, -5), packColor(10, 20, 30, 40));
    EXPECT_EQ(image.sampleBilinear(7, 7), 0u);
    EXPECT_EQ(image.sampleBilinear(0, 9), packColor(255, 100, 50, 0));
    // Rows mixed after the columns, each step truncated: top (132, 137, 142, 147),
    // bottom (127, 50, 25, 0).
    EXPECT_EQ(image.sampleBilinear(0.5f, 0.5f), packColor(129, 93, 83, 73));
    EXPECT_EQ(SxImageRgbaBytes().sampleBilinear(0, 0), 0u);

    SxImageAlphaFloat heights(2, 2);
    const float values[] = { 0, 1, 2, 3 };
    std::copy(values, values + 4, heights.data);
    EXPECT_FLOAT_EQ(heights.sampleBilinear(0.5f, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(heights.sampleBilinear(1, 1), 3.0f);
    // Rows clamp, but their weight does not.
    EXPECT_FLOAT_EQ(heights.sampleBilinear(0, -1), -2.0f);
    // At y = -1 the rows used are 0 and 1 with weight -1, giving 0 + (2 - 0) * -1 = -2. At y = 5
    // both rows clamp to the last one, so their difference is 0 and the weight has no effect.
    EXPECT_FLOAT_EQ(heights.sampleBilinear(0, 5), 2.0f);
}

TEST(Resampling, ColourDrawScaledFilters)
{
    SxImageRgbaBytes source(2, 2);
    source.fill(packColor(255, 10, 20, 30));

    // Nearest drawing of a box that reaches past the source: transparent black there.
    SxImageRgbaBytes target(8, 2);
    // Four source columns spread over eight pixels give a step of 0.5, so x = 0 to 3 read columns
    // 0, 0, 1, 1 and x = 4 onwards falls outside.
    target.drawScaled(source, SxBounds(0, 0, 3, 1), SxBounds(0, 0, 7, 1), 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(target.getPixel(x, 1), x < 4 ? packColor(255, 10, 20, 30) : 0u) << x;

    // Box average counts the outside pixels as transparent black.
    SxImageRgbaBytes averaged(2, 1);
    averaged.drawScaled(source, SxBounds(0, 0, 3, 0), SxBounds(0, 0, 1, 0), 3);
    EXPECT_EQ(averaged.getPixel(0, 0), packColor(255, 10, 20, 30));
    EXPECT_EQ(averaged.getPixel(1, 0), 0u);
    SxImageRgbaBytes straddling(1, 1);
    // Columns -2 and -1 are outside and 0 and 1 inside, so the first component is 2 * 255 / 4 =
    // 127.5, cut to 127.
    straddling.drawScaled(source, SxBounds(-2, 0, 1, 0), SxBounds(0, 0, 0, 0), 3);
    EXPECT_EQ(straddling.getPixel(0, 0), packColor(127, 5, 10, 15));

    // Filters 1, 2, 5 and the enlarging automatic one are the same bilinear rule.
    SxImageRgbaBytes pattern(5, 4);
    fillPattern(pattern);
    SxImageRgbaBytes reference(13, 9);
    reference.drawScaled(pattern, SxBounds(0, 0, 4, 3), SxBounds(0, 0, 12, 8), 1);
    // The step is the ratio of the box sizes, 5 / 13 and 4 / 9, so x = 12 samples at about 4.6,
    // beyond the last column, and depends on the clamping in sampleBilinear.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(reference.getPixel(x, y), pattern.sampleBilinear(5.0f / 13.0f * x, 4.0f / 9.0f * y));
    for (const int filter : { 2, 4, 5 })
    {
        SxImageRgbaBytes drawn(13, 9);
        drawn.drawScaled(pattern, SxBounds(0, 0, 4, 3), SxBounds(0, 0, 12, 8), filter);
        EXPECT_TRUE(sameBytes(drawn, reference)) << filter;
    }
    SxImageRgbaBytes nothing(13, 9);
    nothing.drawScaled(pattern, SxBounds(0, 0, 4, 3), SxBounds(0, 0, 12, 8), 6);
    EXPECT_TRUE(sameBytes(nothing, SxImageRgbaBytes(13, 9)));
}

TEST(Resampling, ColourResizeUsesBoxWhenShrinkingAndBilinearOtherwise)
{
    const struct
    {
        int width, height, filter, otherFilter;
    } cases[] = { { 50, 25, 3, 1 }, { 200, 100, 1, 3 } };
    SxImageRgbaBytes source(100, 50);
    fillPattern(source);
    for (const auto& c : cases)
    {
        SxImageRgbaBytes resized(source);
        ASSERT_TRUE(resized.resize(c.width, c.height));
        SxImageRgbaBytes expected(c.width, c.height), other(c.width, c.height);
        const SxBounds from(0, 0, 99, 49), to(0, 0, static_cast<float>(c.width - 1), static_cast<float>(c.height - 1));
        expected.drawScaled(source, from, to, c.filter);
        other.drawScaled(source, from, to, c.otherFilter);
        EXPECT_TRUE(sameBytes(resized, expected)) << c.width;
        EXPECT_FALSE(sameBytes(resized, other)) << c.width;
        EXPECT_TRUE(resized.ownsData);
    }
}

TEST(Resampling, ResizeCanvasToCoversTheBox)
{
    SxImageRgbaBytes picture(600, 300);
    fillPattern(picture);
    SxImageRgbaBytes original(picture);
    // The height already fits, so the scale is 1 and the surplus width is cut equally on both
    // sides: (600 - 300) / 2 = 150, the column offset used below.
    ASSERT_TRUE(picture.resizeCanvasTo(SxBounds(0, 0, 299, 299)));
    ASSERT_EQ(picture.width, 300);
    ASSERT_EQ(picture.height, 300);
    for (const int y : { 0, 150, 299 })
        for (const int x : { 0, 1, 150, 299 })
            EXPECT_EQ(picture.getPixel(x, y), original.getPixel(x + 150, y)) << x << "," << y;

    SxImageRgbaBytes small(2, 1);
    small.fill(packColor(255, 9, 9, 9));
    // Covering 4 x 4 from 2 x 1 takes the larger scale, 4 rather than 2, and crops the width; with
    // scale 2 the picture would be only 2 rows high and leave part of the canvas empty.
    ASSERT_TRUE(small.resizeCanvasTo(SxBounds(0, 0, 3, 3)));
    EXPECT_EQ(small.width, 4);
    EXPECT_EQ(small.height, 4);
    EXPECT_EQ(small.getPixel(0, 0), packColor(255, 9, 9, 9));
    EXPECT_EQ(small.getPixel(3, 3), packColor(255, 9, 9, 9));
}

TEST(Resampling, AlphaScaledFromIntoAUsedMapGivesTheResizedBytes)
{
    SxImageAlphaByte source(30, 20);
    fillPattern(source);
    // Filter 4 chooses by width; 50 and 7 draw nothing, so the used map must come out clear.
    const struct
    {
        int width, height, filter;
    } cases[] = { { 60, 40, 4 }, { 15, 25, 4 }, { 30, 10, 4 }, { 45, 20, 1 }, { 12, 8, 3 }, { 33, 21, 0 },
                  { 40, 40, 50 }, { 9, 9, 7 } };
    SxImageAlphaByte used(64, 64);
    for (const auto& c : cases)
    {
        // Refilled before each case with the map's current size, so any pixel that scaledFrom
        // fails to write or clear shows up as a difference.
        std::fill(used.data, used.data + static_cast<size_t>(used.width) * used.height, uint8_t { 0x5A });
        SxImageAlphaByte expected(source);
        ASSERT_TRUE(expected.resize(c.width, c.height, c.filter));
        ASSERT_TRUE(used.scaledFrom(source, c.width, c.height, c.filter));
        EXPECT_TRUE(sameBytes(used, expected)) << c.width << " x " << c.height << ", filter " << c.filter;
    }
    // Unlike a refused resize, which keeps the old picture, a refused scaledFrom leaves the map
    // empty.
    EXPECT_FALSE(used.scaledFrom(source, -3, 4, 1));
    EXPECT_TRUE(used.isEmpty());
}
