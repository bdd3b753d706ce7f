/*
 * Pins down the exact integer arithmetic of the pixel operations, first on single pixels in
 * PixelBlend, then on whole colour images, byte masks and float height maps. Most expected bytes
 * are worked out by hand, because results are truncated in some places and rounded in others, and
 * a change by one step would alter rendered images. The image tests also fix how boxes and
 * positions are cut to whole pixels and clipped. Boxes include their right and bottom edges
 * throughout.
 */
#include "PixelBlend.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Bytes = std::vector<int>;

    // The order is alpha, red, green, blue, as in packColor. The bytes become ints so that a
    // failing comparison prints numbers and not characters.
    Bytes bytesOf(PackedColor c)
    {
        return { alphaOf(c), redOf(c), greenOf(c), blueOf(c) };
    }
    Bytes bytesAt(const SxImageRgbaBytes& image, int x, int y)
    {
        return bytesOf(image.getPixel(x, y));
    }

    // Reverses bytesOf for entries from 0 to 255; the casts keep only the low eight bits of
    // anything else.
    PackedColor colourOf(const Bytes& b)
    {
        return packColor(static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]), static_cast<uint8_t>(b[2]),
                         static_cast<uint8_t>(b[3]));
    }

    SxImageRgbaBytes onePixel(const Bytes& b)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(colourOf(b), 0, 0);
        return image;
    }

    // Every pixel of a width x height image distinct: (255, x, y, 7).
    void fillWithCoordinates(SxImageRgbaBytes& image)
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.setPixel(packColor(255, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7), x, y);
    }

    // Collects the positions as (x, y) pairs, whatever the nonzero value is, so tests of shape and
    // tests of value stay apart.
    std::set<std::pair<int, int>> pixelsSet(const SxImageAlphaByte& map)
    {
        std::set<std::pair<int, int>> set;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (map.getRow(y)[x] != 0)
                    set.insert({ x, y });
        return set;
    }
} // namespace

TEST(PixelBlend, Div255RoundsEveryProductOfTwoBytes)
{
    // Covers each possible product up to 65025 against rounding to nearest: 127 gives 0 and 128
    // gives 1. An exact half can't occur, because 255 is odd.
    for (int v = 0; v <= 255 * 255; ++v)
        ASSERT_EQ(PixelBlend::div255(v), static_cast<int>(std::floor(v / 255.0 + 0.5))) << v;
}

TEST(PixelBlend, ColourOverPixel)
{
    // In the first case the pixel keeps div255(255 * 127) = 127 of its weight, so red is 128 and
    // blue 127. A colour of alpha 0 changes nothing, an opaque colour replaces the pixel, and a
    // fully transparent pixel takes the colour as it is, so its stale colour bytes never bleed in.
    const struct
    {
        Bytes pixel, colour, expected;
    } cases[] = {
        { { 255, 0, 0, 255 }, { 128, 255, 0, 0 }, { 255, 128, 0, 127 } },
        { { 255, 1, 2, 3 }, { 0, 200, 200, 200 }, { 255, 1, 2, 3 } },
        { { 17, 1, 2, 3 }, { 255, 200, 100, 50 }, { 255, 200, 100, 50 } },
        { { 0, 9, 9, 9 }, { 100, 200, 100, 50 }, { 100, 200, 100, 50 } },
        // k = div255(155 * 128) = 78, a = 178: red trunc((10 * 100 + 200 * 78) / 178) = 93.
        { { 128, 200, 0, 100 }, { 100, 10, 255, 100 }, { 178, 93, 143, 100 } },
    };
    for (const auto& c : cases)
    {
        PackedColor pixel = colourOf(c.pixel);
        // The blend works on the four bytes as they lie in memory, and viewing an object through a
        // byte pointer is allowed by the aliasing rules.
        PixelBlend::blendColourOverPixel(reinterpret_cast<uint8_t*>(&pixel), colourOf(c.colour));
        EXPECT_EQ(bytesOf(pixel), c.expected) << bytesOf(colourOf(c.colour))[0];
    }
}

TEST(PixelBlend, PixelOverWithCoverageAndOpacity)
{
    // The coverage stands in for the source alpha: in the last case the source's alpha of 3 plays
    // no part, and green is (100 * 128 + 50 * 127) / 255 = 75. At coverage 255 the source is
    // copied with its own alpha. Nothing over nothing gives a pixel of zeros and no stale colour.
    const struct
    {
        Bytes destination, source;
        int coverage;
        Bytes expected;
    } coverageCases[] = {
        { { 10, 1, 2, 3 }, { 7, 200, 100, 50 }, 255, { 7, 200, 100, 50 } },
        { { 0, 9, 9, 9 }, { 255, 200, 100, 50 }, 0, { 0, 0, 0, 0 } },
        { { 255, 0, 50, 255 }, { 3, 200, 100, 0 }, 128, { 255, 100, 75, 127 } },
    };
    for (const auto& c : coverageCases)
    {
        PackedColor d = colourOf(c.destination);
        const PackedColor s = colourOf(c.source);
        PixelBlend::blendPixelOver(reinterpret_cast<uint8_t*>(&d), reinterpret_cast<const uint8_t*>(&s), c.coverage);
        EXPECT_EQ(bytesOf(d), c.expected) << "coverage " << c.coverage;
    }

    // Here the source alpha does count and is scaled by the opacity. In the last case 1 * 127 /
    // 255 truncates to 0, so the empty destination stays zero in each byte.
    const struct
    {
        Bytes destination, source;
        int opacity;
        Bytes expected;
    } opacityCases[] = {
        { { 255, 0, 50, 255 }, { 255, 200, 100, 0 }, 255, { 255, 200, 100, 0 } },
        { { 255, 0, 50, 255 }, { 255, 200, 100, 0 }, 0, { 255, 0, 50, 255 } },
        // (src * 128 + dst * 127) / 255 truncated.
        { { 255, 0, 50, 255 }, { 255, 200, 100, 0 }, 128, { 255, 100, 75, 127 } },
        { { 0, 0, 0, 0 }, { 1, 200, 100, 0 }, 127, { 0, 0, 0, 0 } },
    };
    for (const auto& c : opacityCases)
    {
        PackedColor d = colourOf(c.destination);
        const PackedColor s = colourOf(c.source);
        PixelBlend::blendPixelOverWithOpacity(reinterpret_cast<uint8_t*>(&d), reinterpret_cast<const uint8_t*>(&s),
                                              c.opacity);
        EXPECT_EQ(bytesOf(d), c.expected) << "opacity " << c.opacity;
    }
}

TEST(PixelBlend, MixTruncatesAndClampsEveryByte)
{
    // Factors outside 0 to 1 extrapolate and are then clamped per byte. At 1.5 red is 100 + 1.5 *
    // 100 = 250 while alpha would be 382 and stops at 255; at -1 green is 200 - 55 = 145 and alpha
    // stops at 0.
    const struct
    {
        Bytes pixel, colour;
        float t;
        Bytes expected;
    } cases[] = {
        { { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, 0.5f, { 127, 127, 127, 127 } },
        { { 10, 20, 30, 40 }, { 110, 120, 130, 140 }, 0.0f, { 10, 20, 30, 40 } },
        { { 10, 20, 30, 40 }, { 110, 120, 130, 140 }, 1.0f, { 110, 120, 130, 140 } },
        { { 0, 100, 0, 0 }, { 255, 200, 255, 0 }, 1.5f, { 255, 250, 255, 0 } },
        { { 0, 100, 200, 0 }, { 255, 200, 255, 0 }, -1.0f, { 0, 0, 145, 0 } },
    };
    for (const auto& c : cases)
    {
        PackedColor p = colourOf(c.pixel);
        PixelBlend::mixColourIntoPixel(reinterpret_cast<uint8_t*>(&p), colourOf(c.colour), c.t);
        EXPECT_EQ(bytesOf(p), c.expected) << c.t;
    }
}

// Rounding alone never takes a mixed byte out of the range between its two inputs: a byte mixed
// with an equal one keeps its value, so an opaque pixel mixed toward an opaque colour stays opaque
// (255 * t + 255 * (1 - t) truncated is 254 for many t in single precision). The photo's bilinear
// sample mixes its neighbours by the same rule.
TEST(PixelBlend, MixNeverLeavesTheRangeOfItsInputs)
{
    // Violations are counted and the first one described, so a broken rule gives one readable
    // failure and not thousands.
    int64_t outside = 0;
    std::string first;
    // Multiples of 1/4096 are exact in single precision, and the inclusive end tests t = 1 itself.
    for (int step = 0; step <= 4096; ++step)
    {
        const float t = static_cast<float>(step) / 4096.0f;
        for (const int a : { 0, 1, 37, 128, 200, 254, 255 })
            for (const int b : { 0, 1, 99, 128, 201, 254, 255 })
            {
                // Start bytes a, a, b, b mixed toward a, b, a, b cover four pairs in one call:
                // both values with themselves and each toward the other.
                PackedColor p = packColor(static_cast<uint8_t>(a), static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                          static_cast<uint8_t>(b));
                PixelBlend::mixColourIntoPixel(reinterpret_cast<uint8_t*>(&p),
                                               packColor(static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                                         static_cast<uint8_t>(a), static_cast<uint8_t>(b)),
                                               t);
                const int mixed[4] = { alphaOf(p), redOf(p), greenOf(p), blueOf(p) };
                const int from[4] = { a, a, b, b }, to[4] = { a, b, a, b };
                for (int i = 0; i < 4; ++i)
                    if (mixed[i] < std::min(from[i], to[i]) || mixed[i] > std::max(from[i], to[i]))
                    {
                        if (outside++ == 0)
                            first = std::to_string(from[i]) + " toward " + std::to_string(to[i]) + " by " +
                                    std::to_string(t) + " gave " + std::to_string(mixed[i]);
                    }
            }
    }
    EXPECT_EQ(outside, 0) << first;

    SxImageRgbaBytes opaque(2, 2);
    opaque.fill(packColor(255, 200, 150, 100));
    int64_t changed = 0;
    // The sample point runs along the diagonal from (0, 1) to (1, 0), so it reaches the last
    // column and the last row, where there is no further neighbour to mix with.
    for (int step = 0; step <= 1024; ++step)
    {
        const float f = static_cast<float>(step) / 1024.0f;
        if (opaque.sampleBilinear(f, 1.0f - f) != packColor(255, 200, 150, 100))
            ++changed;
    }
    EXPECT_EQ(changed, 0);
}

TEST(SxImageRgbaBytesOps, CompositingRulesOnWholeImages)
{
    // drawOver: half-transparent red over opaque blue.
    SxImageRgbaBytes canvas = onePixel({ 255, 0, 0, 255 });
    canvas.drawOver(onePixel({ 128, 255, 0, 0 }));
    EXPECT_EQ(bytesAt(canvas, 0, 0), (Bytes { 255, 128, 0, 127 }));

    // blendFrom: opacity 1 of an opaque source copies it; opacity 0 changes nothing.
    SxImageRgbaBytes blended = onePixel({ 255, 0, 50, 255 });
    blended.blendFrom(onePixel({ 255, 200, 100, 0 }), 0.0f);
    EXPECT_EQ(bytesAt(blended, 0, 0), (Bytes { 255, 0, 50, 255 }));
    // The small addition puts the opacity at about 128.03 on the scale of 255, so float error
    // can't drop it to 127 when it becomes an integer. The result then equals that of opacity 128
    // in the pixel test.
    blended.blendFrom(onePixel({ 255, 200, 100, 0 }), 128.0f / 255.0f + 1e-4f);
    EXPECT_EQ(bytesAt(blended, 0, 0), (Bytes { 255, 100, 75, 127 }));
    blended.blendFrom(onePixel({ 255, 200, 100, 0 }), 1.0f);
    EXPECT_EQ(bytesAt(blended, 0, 0), (Bytes { 255, 200, 100, 0 }));

    // compositeOverColour over opaque blue.
    SxImageRgbaBytes row(3, 1);
    row.setPixel(packColor(0, 9, 9, 9), 0, 0);
    row.setPixel(packColor(255, 1, 2, 3), 1, 0);
    row.setPixel(packColor(128, 255, 0, 0), 2, 0);
    // The three pixels cover the three situations: a transparent one becomes the background, an
    // opaque one stays, and a half-transparent one is mixed and comes out opaque.
    row.compositeOverColour(packColor(255, 0, 0, 255));
    EXPECT_EQ(bytesAt(row, 0, 0), (Bytes { 255, 0, 0, 255 }));
    EXPECT_EQ(bytesAt(row, 1, 0), (Bytes { 255, 1, 2, 3 }));
    EXPECT_EQ(bytesAt(row, 2, 0), (Bytes { 255, 128, 0, 127 }));

    // multiplyAlphaBy keeps the colour bytes.
    SxImageRgbaBytes alpha = onePixel({ 128, 1, 2, 3 });
    // 128 * 128 / 255 is 64.25, stored as 64. Only the alpha of the other image is used.
    alpha.multiplyAlphaBy(onePixel({ 128, 0, 0, 0 }));
    EXPECT_EQ(bytesAt(alpha, 0, 0), (Bytes { 64, 1, 2, 3 }));
}

TEST(SxImageRgbaBytesOps, DrawMaskedCompositesThroughTheMask)
{
    // The effective coverage is source alpha times mask over 255, so alpha 128 under mask 255 and
    // alpha 255 under mask 128 give the same pixel. In the last case 1 * 254 / 255 truncates to 0,
    // and the destination keeps all its bytes, including its alpha of 40.
    const struct
    {
        Bytes destination, source;
        uint8_t mask;
        Bytes expected;
    } cases[] = {
        { { 255, 1, 2, 3 }, { 255, 10, 20, 30 }, 255, { 255, 10, 20, 30 } },
        { { 0, 1, 2, 3 }, { 128, 10, 20, 30 }, 255, { 128, 10, 20, 30 } },
        // c = 128, e = 255: (128 * 200 + 0 * 127) / 255 + 0.5 truncated.
        { { 255, 0, 0, 0 }, { 128, 200, 100, 255 }, 255, { 255, 100, 50, 128 } },
        { { 255, 0, 0, 0 }, { 255, 200, 100, 255 }, 128, { 255, 100, 50, 128 } },
        { { 40, 1, 2, 3 }, { 255, 200, 100, 255 }, 0, { 40, 1, 2, 3 } },
        { { 40, 1, 2, 3 }, { 1, 200, 100, 255 }, 254, { 40, 1, 2, 3 } },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes canvas = onePixel(c.destination);
        SxImageAlphaByte mask(1, 1);
        mask.data[0] = c.mask;
        canvas.drawMasked(onePixel(c.source), mask);
        EXPECT_EQ(bytesAt(canvas, 0, 0), c.expected) << int(c.mask);
    }
}

TEST(SxImageRgbaBytesOps, RectanglesLimitTheVisitedPixels)
{
    SxImageRgbaBytes canvas(4, 3);
    SxImageRgbaBytes paint(4, 3);
    paint.fill(packColor(255, 9, 9, 9));
    // The edges are cut to whole pixels, so 1.9 to 2.7 means columns 1 and 2, and 1.2 to 5 means
    // rows 1 and 2 after clipping to the image.
    const SxBounds box(1.9f, 1.2f, 2.7f, 5.0f);
    canvas.drawOver(paint, &box);
    SxImageAlphaByte mask(4, 3);
    // With inclusive edges this covers the whole 4 x 3 mask, so only the box can limit what
    // drawMasked paints.
    mask.fillRect(SxBounds(0, 0, 3, 2), 255);
    SxImageRgbaBytes masked(4, 3);
    masked.drawMasked(paint, mask, &box);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool inside = x >= 1 && x <= 2 && y >= 1;
            EXPECT_EQ(canvas.getPixel(x, y), inside ? packColor(255, 9, 9, 9) : 0u) << x << "," << y;
            EXPECT_EQ(masked.getPixel(x, y), canvas.getPixel(x, y));
        }

    // A smaller source only touches the part it covers.
    SxImageRgbaBytes small(2, 2);
    small.fill(packColor(255, 1, 1, 1));
    canvas.drawOver(small);
    canvas.blendFrom(small, 1.0f);
    EXPECT_EQ(canvas.getPixel(1, 1), packColor(255, 1, 1, 1));
    EXPECT_EQ(canvas.getPixel(2, 1), packColor(255, 9, 9, 9));
}

TEST(SxImageRgbaBytesOps, FillWithMaskScalesTheColourAlpha)
{
    SxImageRgbaBytes canvas(4, 1);
    canvas.fill(packColor(255, 100, 100, 100));
    SxImageAlphaByte mask(4, 1);
    // The colour's alpha of 200 is scaled by each mask byte and truncated: 128 gives 200 * 128 /
    // 255 = 100.4, so 100. The mask byte 1 gives 0.8, which is 0 and paints nothing.
    const uint8_t values[] = { 0, 255, 128, 1 };
    std::copy(values, values + 4, mask.data);
    canvas.fillWithMask(packColor(200, 10, 20, 30), mask);
    EXPECT_EQ(bytesAt(canvas, 0, 0), (Bytes { 255, 100, 100, 100 }));
    // alpha trunc(200 / 255 * 255) = 200: k = 55, colours (c * 200 + 100 * 55) / 255.
    EXPECT_EQ(bytesAt(canvas, 1, 0), (Bytes { 255, 29, 37, 45 }));
    // alpha 100, k = 155.
    EXPECT_EQ(bytesAt(canvas, 2, 0), (Bytes { 255, 64, 68, 72 }));
    // alpha trunc(200 / 255) = 0: nothing.
    EXPECT_EQ(bytesAt(canvas, 3, 0), (Bytes { 255, 100, 100, 100 }));
}

TEST(SxImageRgbaBytesOps, FillRectClipsTheCallersBox)
{
    // Clipping limits the caller's box but keeps its fractions: 3.7 stays 3.7 while painting
    // starts at column 3. The empty value stands for the whole image. A box wholly past the lower
    // right is clamped to (9, 9, 9, 9), and that one pixel is painted.
    const struct
    {
        SxBounds box, clipped;
        int firstX, firstY, lastX, lastY;
    } cases[] = {
        { { -5, -5, 2, 2 }, { 0, 0, 2, 2 }, 0, 0, 2, 2 },
        { { 3.7f, 4.2f, 5.9f, 20 }, { 3.7f, 4.2f, 5.9f, 9 }, 3, 4, 5, 9 },
        { SxBounds::emptyValue(), { 0, 0, 9, 9 }, 0, 0, 9, 9 },
        { { 20, 20, 30, 30 }, { 9, 9, 9, 9 }, 9, 9, 9, 9 },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image(10, 10);
        // fillRect writes the clipped box back through its argument, so each case needs a copy it
        // may change.
        SxBounds box = c.box;
        image.fillRect(box, packColor(255, 1, 2, 3));
        EXPECT_EQ(box, c.clipped);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                const bool inside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                ASSERT_EQ(image.getPixel(x, y), inside ? packColor(255, 1, 2, 3) : 0u) << x << "," << y;
            }
    }

    // An image without pixels must accept each fill and stay empty.
    SxImageRgbaBytes empty;
    SxBounds box(0, 0, 5, 5);
    empty.fillRect(box, packColor(255, 1, 2, 3));
    empty.fill(packColor(255, 1, 2, 3));
    empty.clear();
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SxImageRgbaBytesOps, CopiesIntoCornersAndRegions)
{
    SxImageRgbaBytes source(4, 3);
    fillWithCoordinates(source);

    SxImageRgbaBytes larger(6, 5);
    // Only the overlap at the top left is copied; the larger image keeps its zeros in the columns
    // and rows beyond the source.
    larger.copyFrom(source);
    EXPECT_EQ(larger.getPixel(3, 2), source.getPixel(3, 2));
    EXPECT_EQ(larger.getPixel(4, 2), 0u);
    EXPECT_EQ(larger.getPixel(0, 3), 0u);

    // (source box, destination point) -> destination box written, source offset.
    const struct
    {
        SxBounds box;
        juce::Point<float> at;
        // The destination range is inclusive, so a last pixel of -1 means that nothing is written,
        // as when the copy starts at column 6 of a 6-pixel row.
        int firstX, firstY, lastX, lastY;
    } cases[] = {
        { { 0, 0, 3, 2 }, { 0, 0 }, 0, 0, 3, 2 },   { { 1, 1, 2, 2 }, { 3.9f, 0.5f }, 3, 0, 4, 1 },
        { { 0, 0, 3, 2 }, { -2, -1 }, 0, 0, 1, 1 }, { { 0, 0, 3, 2 }, { 4, 3 }, 4, 3, 5, 4 },
        { { 2, 0, 9, 9 }, { 0, 0 }, 0, 0, 1, 2 },   { { 0, 0, 3, 2 }, { 6, 0 }, 0, 0, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes target(6, 5);
        target.copyRegionFrom(source, c.box, c.at);
        // Box corner and target point are each cut to whole pixels before they are subtracted. For
        // the box at (1, 1) placed at (3.9, 0.5) the shift is 3 - 1 = 2 across and 0 - 1 = -1
        // down. Clipping at the target's edges must not change this shift.
        const int dx = static_cast<int>(c.at.x) - static_cast<int>(c.box.left);
        const int dy = static_cast<int>(c.at.y) - static_cast<int>(c.box.top);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
            {
                const bool inside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                ASSERT_EQ(target.getPixel(x, y), inside ? source.getPixel(x - dx, y - dy) : 0u)
                    << "at " << c.at.x << "," << c.at.y << " pixel " << x << "," << y;
            }
    }
}

TEST(SxImageRgbaBytesOps, RotationsAndMirrorsMakeNewTurnedImages)
{
    SxImageRgbaBytes source(3, 2);
    fillWithCoordinates(source);
    const PackedColor before = source.getPixel(2, 1);

    const struct
    {
        // Pairs each operation with the size it must produce and with a function that tells where
        // a source pixel ends up. Quarter turns and the two diagonal flips swap width and height.
        SxImageRgbaBytes* (SxImageRgbaBytes::*turn)() const;
        int width, height;
        std::pair<int, int> (*place)(int x, int y);
    } cases[] = {
        { &SxImageRgbaBytes::rotate180, 3, 2, [](int x, int y) { return std::pair(2 - x, 1 - y); } },
        { &SxImageRgbaBytes::rotate90CCW, 2, 3, [](int x, int y) { return std::pair(y, 2 - x); } },
        { &SxImageRgbaBytes::rotate90CW, 2, 3, [](int x, int y) { return std::pair(1 - y, x); } },
        { &SxImageRgbaBytes::mirrorHorizontally, 3, 2, [](int x, int y) { return std::pair(2 - x, y); } },
        { &SxImageRgbaBytes::mirrorVertically, 3, 2, [](int x, int y) { return std::pair(x, 1 - y); } },
        { &SxImageRgbaBytes::transpose, 2, 3, [](int x, int y) { return std::pair(y, x); } },
        { &SxImageRgbaBytes::transverse, 2, 3, [](int x, int y) { return std::pair(1 - y, 2 - x); } },
    };
    for (const auto& c : cases)
    {
        // The operations return a new image that already carries one reference. Adopting takes
        // that reference over without adding another, which the count of 1 confirms; otherwise the
        // image would never be freed.
        SxRef<SxImageRgbaBytes> turned = SxRef<SxImageRgbaBytes>::adopt((source.*c.turn)());
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->getRefCount(), 1);
        ASSERT_EQ(turned->width, c.width);
        ASSERT_EQ(turned->height, c.height);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
            {
                const auto [tx, ty] = c.place(x, y);
                EXPECT_EQ(turned->getPixel(tx, ty), source.getPixel(x, y));
            }
    }
    // An anchor that does not rely on the mapping functions above: turning clockwise moves the top
    // left pixel to the top right.
    SxRef<SxImageRgbaBytes> clockwise = SxRef<SxImageRgbaBytes>::adopt(source.rotate90CW());
    EXPECT_EQ(clockwise->getPixel(1, 0), source.getPixel(0, 0));
    EXPECT_EQ(source.getPixel(2, 1), before);
}

TEST(SxImageAlphaByteOps, CoverageArithmetic)
{
    // United coverage is v + o - v * o / 255, truncated: 128 with 128 gives 256 - 64.25 = 191.75,
    // so 191. Multiplied it is v * o / 255, where 100 * 1 / 255 truncates to 0.
    const struct
    {
        int v, o, united, multiplied;
    } cases[] = {
        { 128, 128, 191, 64 }, { 0, 255, 255, 0 },     { 255, 0, 255, 0 },
        { 0, 0, 0, 0 },        { 255, 255, 255, 255 }, { 100, 1, 100, 0 },
    };
    SxImageAlphaByte values(6, 1), others(6, 1);
    for (int i = 0; i < 6; ++i)
    {
        values.data[i] = static_cast<uint8_t>(cases[i].v);
        others.data[i] = static_cast<uint8_t>(cases[i].o);
    }
    SxImageAlphaByte united(values), multiplied(values);
    united.unite(others);
    multiplied.multiply(others);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(united.data[i], cases[i].united) << cases[i].v << " with " << cases[i].o;
        EXPECT_EQ(multiplied.data[i], cases[i].multiplied) << cases[i].v << " with " << cases[i].o;
    }

    SxImageAlphaByte inverted(values);
    inverted.invert();
    // Inverting takes 255 - v, here 255 - 128, so doing it twice must restore each byte exactly.
    EXPECT_EQ(inverted.data[0], 127);
    inverted.invert();
    EXPECT_EQ(0, std::memcmp(inverted.data, values.data, 6));
}

TEST(SxImageAlphaByteOps, UniteAtPlacesTheOtherMapAndStaysInside)
{
    SxImageAlphaByte other(5, 2);
    other.fillRect(SxBounds(0, 0, 4, 1), 128);

    // Rows and columns that fall outside the target are dropped. At (4, 0) the copy starts just
    // past the last column, and at (0, -2) its two rows end above the map, so neither touches a
    // pixel.
    const struct
    {
        juce::Point<float> at;
        std::set<std::pair<int, int>> touched;
    } cases[] = {
        { { 1, 1 }, { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } } },
        { { -0.5f, 0 }, { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        { { -1.5f, 2.5f }, { { 1, 2 }, { 2, 2 }, { 3, 2 } } },
        { { 4, 0 }, {} },
        { { 0, -2 }, {} },
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte target(4, 3);
        target.uniteAt(other, c.at);
        EXPECT_EQ(pixelsSet(target), c.touched) << c.at.x << "," << c.at.y;
        // Uniting with a zero pixel must give the other map's value unchanged.
        for (const auto& [x, y] : c.touched)
            EXPECT_EQ(target.getRow(y)[x], 128);
    }
}

TEST(SxImageAlphaByteOps, UniteAtInRowBandsEqualsUnitingTheWholeMap)
{
    // Overlapping copies of a grey ramp, some at fractional or outside positions: laid band by
    // band, each band taking every copy in order, they give the bytes of copies laid whole.
    SxImageAlphaByte other(23, 17);
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x)
            other.getRow(y)[x] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
    // The positions overlap each other and run over each side of the map, so bands meet copies
    // that start before them, end after them or miss them.
    const juce::Point<float> corners[] = { { 0, 0 },      { 10, 5 },  { -7, 30 }, { 25, -9 },    { 40.5f, 12.25f },
                                           { 3, 44 },     { 50, 50 }, { -30, 0 }, { 12, 11.75f }, { 39, 47 } };
    SxImageAlphaByte whole(61, 53);
    for (const auto& at : corners)
        whole.uniteAt(other, at);
    // The height of 53 leaves a short last band for 4 and 16 rows, while 53 rows make a single
    // band of the whole map.
    for (const int bandRows : { 1, 4, 16, 53 })
    {
        SxImageAlphaByte banded(61, 53);
        // The band's first and last row are both included. All copies are laid in the same order
        // in each band, because every union truncates and another order could change a byte.
        for (int first = 0; first < banded.height; first += bandRows)
            for (const auto& at : corners)
                banded.uniteAt(other, at, first, std::min(first + bandRows, banded.height) - 1);
        EXPECT_EQ(0, std::memcmp(banded.data, whole.data, 61 * 53)) << bandRows << " rows a band";
    }
}

TEST(SxImageAlphaByteOps, BoundsAboveAThreshold)
{
    SxImageAlphaByte map(8, 9);
    // With nothing above the threshold the result is an inverted box with left and top at the
    // map's size and right and bottom at 0. Callers can recognise it by left being greater than
    // right.
    EXPECT_EQ(map.getBoundsAbove(0), SxBounds(8, 9, 0, 0));
    map.getRow(5)[3] = 1;
    EXPECT_EQ(map.getBoundsAbove(0), SxBounds(3, 5, 3, 5));
    EXPECT_EQ(map.getBoundsAbove(1), SxBounds(8, 9, 0, 0));
    map.getRow(2)[6] = 200;
    map.getRow(7)[1] = 100;
    EXPECT_EQ(map.getBoundsAbove(0), SxBounds(1, 2, 6, 7));
    // The comparison is strict: 100 is not above 100, so only the pixel of value 200 at (6, 2)
    // remains.
    EXPECT_EQ(map.getBoundsAbove(100), SxBounds(6, 2, 6, 2));
}

TEST(SxImageAlphaByteOps, FillsAndRegionCopies)
{
    SxImageAlphaByte map(5, 4);
    // Columns 1.8 to 3.2 become 1 to 3, and the bottom edge of 9 is clipped to the last row, 3.
    map.fillRect(SxBounds(1.8f, 1, 3.2f, 9), 7);
    EXPECT_EQ(pixelsSet(map),
              (std::set<std::pair<int, int>> {
                  { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }));

    SxImageAlphaByte target(5, 4);
    SxBounds box(1.9f, 1.2f, 2.9f, 3.7f);
    target.copyRegionFrom(map, box, { 0.6f, 0 });
    // The byte map's copy hands the box back cut to whole pixels, so callers see which source
    // pixels were meant.
    EXPECT_EQ(box, SxBounds(1, 1, 2, 3));
    EXPECT_EQ(pixelsSet(target),
              (std::set<std::pair<int, int>> { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 } }));

    SxImageAlphaFloat heights(3, 2);
    SxImageAlphaByte alpha(2, 2);
    alpha.data[0] = 255;
    alpha.data[3] = 51;
    heights.fillRect(SxBounds(2, 0, 2, 1), 9.0f);
    // Alpha bytes become heights from 0 to 1, as 51 / 255 = 0.2. The source is one column
    // narrower, so the 9s in the third column must survive.
    heights.copyFromAlpha(alpha);
    EXPECT_EQ(std::vector<float>(heights.data, heights.data + 6),
              (std::vector<float> { 1.0f, 0.0f, 9.0f, 0.0f, 0.2f, 9.0f }));
    SxImageAlphaFloat moved(3, 2);
    // Moves only the first column, holding 1 and 0, into the third one.
    moved.copyRegionFrom(heights, SxBounds(0, 0, 0, 1), { 2, 0 });
    EXPECT_EQ(std::vector<float>(moved.data, moved.data + 6),
              (std::vector<float> { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f }));
    SxImageAlphaFloat copied(2, 1);
    copied.copyFrom(heights);
    EXPECT_EQ(std::vector<float>(copied.data, copied.data + 2), (std::vector<float> { 1.0f, 0.0f }));
}

TEST(SxImageAlphaByteOps, ThinLines)
{
    using Pixels = std::set<std::pair<int, int>>;
    // The line steps along its longer axis, and the offset on the other axis is truncated from the
    // start point. From (0, 0) to (3, 1) the offsets 1/3 and 2/3 become 0, so only the last pixel
    // reaches row 1. The line with ends a billion pixels away must be clipped to the map and still
    // fill its row.
    const struct
    {
        juce::Point<float> a, b;
        Pixels expected;
    } cases[] = {
        { { 0, 0 }, { 3, 1 }, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 1 } } },
        // Walked from the other end the rounding of the slope falls the other way.
        { { 3.9f, 1.2f }, { 0.1f, 0.7f }, { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        { { 1, 0 }, { 2, 3 }, { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 3 } } },
        { { 2, 2 }, { 2, 2 }, { { 2, 2 } } },
        { { 9, 9 }, { 9, 9 }, {} },
        { { -2, 1 }, { 1, 1 }, { { 0, 1 }, { 1, 1 } } },
        { { -1e9f, 3 }, { 1e9f, 3 }, { { 0, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 } } },
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte map(5, 4);
        map.drawThinLine(c.a, c.b, 200);
        EXPECT_EQ(pixelsSet(map), c.expected) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        SxImageAlphaByte same(5, 4);
        // A width of 1 must give exactly the thin line, compared over all 5 * 4 bytes.
        same.drawLine(c.a, c.b, 200, 1.0f);
        EXPECT_EQ(0, std::memcmp(map.data, same.data, 20));
    }
}

TEST(SxImageAlphaByteOps, ThickLinesAreSolidBands)
{
    SxImageAlphaByte map(10, 9);
    map.drawLine({ 0, 5 }, { 9, 5 }, 77, 5.0f);
    std::set<std::pair<int, int>> band;
    for (int x = 0; x < 10; ++x)
        for (int y = 3; y <= 5; ++y)
            band.insert({ x, y });
    EXPECT_EQ(pixelsSet(map), band);
    for (const auto& [x, y] : band)
        EXPECT_EQ(map.getRow(y)[x], 77);

    SxImageAlphaByte diagonal(12, 12);
    diagonal.drawLine({ 1, 1 }, { 10, 10 }, 255, 4.0f);
    SxImageAlphaByte thin(12, 12);
    thin.drawThinLine({ 1, 1 }, { 10, 10 }, 255);
    // The exact outline of the diagonal band is left open. It must contain the thin line without
    // gaps and hold more than twice as many pixels.
    for (const auto& pixel : pixelsSet(thin))
        EXPECT_EQ(diagonal.getRow(pixel.second)[pixel.first], 255);
    EXPECT_GT(pixelsSet(diagonal).size(), 2 * pixelsSet(thin).size());

    SxImageAlphaByte far(4, 4);
    far.drawLine({ -1e9f, 0 }, { 1e9f, 3 }, 255, 3.0f);
    // A last argument of 255 suppresses the pixel, and position (4, 1) lies outside the 4 x 4 map.
    // With 254 below, the value 9 is written in full and not scaled.
    far.plotLinePixel(9, 1, 1, 255);
    far.plotLinePixel(9, 4, 1, 0);
    EXPECT_TRUE(pixelsSet(far).empty());
    far.plotLinePixel(9, 1, 1, 254);
    EXPECT_EQ(far.getRow(1)[1], 9);
}

TEST(MaskConversions, AlphaGreyAndBlending)
{
    SxImageRgbaBytes image(2, 1);
    image.setPixel(packColor(255, 10, 20, 31), 0, 0);
    image.setPixel(packColor(77, 255, 255, 255), 1, 0);
    // Starts with an unrelated size, because both conversions must bring the mask to the size of
    // the image.
    SxImageAlphaByte mask(9, 9);
    mask.setFromAlpha(image);
    ASSERT_EQ(mask.width, 2);
    ASSERT_EQ(mask.height, 1);
    EXPECT_EQ(mask.data[0], 255);
    EXPECT_EQ(mask.data[1], 77);
    // Grey is the mean of the three colour bytes, truncated: 61 / 3 = 20.3 gives 20. The second
    // pixel's alpha of 77 has no effect.
    mask.setFromGrey(image);
    EXPECT_EQ(mask.data[0], 20);
    EXPECT_EQ(mask.data[1], 255);

    // The result is v + t * (other - v), truncated and clamped to a byte: 10 toward 20 by 0.25 is
    // 12.5, so 12. A factor of 2 would give 300 and stops at 255; a factor of -1 would give -180
    // and stops at 0.
    const struct
    {
        int v, other;
        float t;
        int expected;
    } cases[] = {
        { 90, 200, 0.0f, 90 }, { 90, 200, 1.0f, 200 },  { 0, 255, 0.5f, 127 }, { 255, 0, 0.5f, 127 },
        { 10, 20, 0.25f, 12 }, { 100, 200, 2.0f, 255 }, { 10, 200, -1.0f, 0 },
    };
    // The second map is wider and taller, so the blend of the whole maps at the end must stay
    // within the smaller one.
    SxImageAlphaByte values(7, 1), others(8, 2);
    for (int i = 0; i < 7; ++i)
    {
        values.data[i] = static_cast<uint8_t>(cases[i].v);
        others.getRow(0)[i] = static_cast<uint8_t>(cases[i].other);
    }
    // One factor applies to a whole map, so each case gets its own pair of single-pixel maps.
    for (int i = 0; i < 7; ++i)
    {
        SxImageAlphaByte one(1, 1);
        one.data[0] = values.data[i];
        SxImageAlphaByte target(1, 1);
        target.data[0] = others.getRow(0)[i];
        one.blendTowards(target, cases[i].t);
        EXPECT_EQ(one.data[0], cases[i].expected) << i;
    }
    values.blendTowards(others, 1.0f);
    EXPECT_EQ(0, std::memcmp(values.data, others.getRow(0), 7));
}
