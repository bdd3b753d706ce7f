/*
 * Compares ShadowStamper with a slow, direct version of the same stamp. makeItems draws an alpha
 * map with matching heights, plainStamp works out the expected stamp and box pixel by pixel, and
 * the tests require identical bytes from the real class. They vary the enlargement, the throw, the
 * source region and the number of threads. The thread count is a shared setting, so tests that
 * change it put it back to 0 at the end.
 */
#include "ShadowStamper.h"
#include "FloatToInt.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
    constexpr int width = 230;
    constexpr int height = 170;

    // Round items with soft rims and reliefs rising toward their middles, some
    // steep enough to throw boxes several pixels wide.
    void makeItems(SxImageAlphaByte& item, SxImageAlphaFloat& heights)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Items repeat in cells of 57 by 43 pixels, centred at (28, 21). The radius of 19
                // is less than the 21 rows to the cell's edge, which leaves a gap between
                // neighbours.
                const float dx = static_cast<float>(x % 57) - 28.0f, dy = static_cast<float>(y % 43) - 21.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Alpha is full up to 18 pixels from the centre and falls to zero at 19.
                const float a = std::clamp(19.0f - d, 0.0f, 1.0f);
                if (a <= 0.0f)
                    continue;
                item.getRow(y)[x] = static_cast<uint8_t>(a * 255.0f);
                // Heights peak at 19 * 0.15 = 2.85 in one column of cells and 19 * 0.9 = 17.1 in
                // the next, so flat and steep items stand side by side.
                heights.getRow(y)[x] = (19.0f - d) * (x % 114 < 57 ? 0.15f : 0.9f);
            }
    }

    // The stamp made whole at k times the size, pixel by pixel, then resized.
    SxImageAlphaByte plainStamp(const SxImageAlphaByte& item, const SxImageAlphaFloat& heights, int k,
                                const ShadowStamper::Throw& t, const PixelRegion& sources, ShadowStamper::Box& box)
    {
        SxImageAlphaByte stamp(item.width * k, item.height * k);
        box = {};
        for (int y = sources.firstRow; y <= sources.lastRow; ++y)
            for (int x = sources.firstColumn; x <= sources.lastColumn; ++x)
            {
                // Source positions are on the enlarged grid, so dividing by k finds the item
                // pixel: with k = 3, x = 100 belongs to column 33. In the first row and column the
                // neighbour above or left is the pixel itself.
                const int ix = x / k, iy = y / k, above = std::max(iy - 1, 0), left = std::max(ix - 1, 0);
                const uint8_t a = item.getRow(iy)[ix];
                if (a == 0)
                    continue;
                const float h3 = heights.getRow(iy)[ix];
                // An empty neighbour has no height of its own, so the pixel's own height stands
                // in. Otherwise a rim would be stretched down to height zero.
                const float h1 = item.getRow(above)[left] != 0 ? heights.getRow(above)[left] : h3;
                const float h2 = item.getRow(above)[ix] != 0 ? heights.getRow(above)[ix] : h3;
                const float px = static_cast<float>(x) - t.baseX, py = static_cast<float>(y) - t.baseY;
                float lowX, highX, lowY, highY;
                // The three heights are thrown along the same step, and the box spans where they
                // land. With px = 50, a step of 2 and heights 1, 2 and 3, they land at 48, 46 and
                // 44, so columns 44 to 48 are covered.
                extentOfThree(px - h1 * t.stepX, px - h2 * t.stepX, px - h3 * t.stepX, lowX, highX);
                extentOfThree(py - h1 * t.stepY, py - h2 * t.stepY, py - h3 * t.stepY, lowY, highY);
                // The start is held inside the stamp, so a box past the far edge still covers the
                // last column: in 690 columns, 700 to 710 becomes 689 to 690. One wholly before
                // the near edge, such as -30 to -20, becomes 0 to 0 and is empty.
                const int x0 = std::clamp(truncateToInt(lowX), 0, stamp.width - 1);
                // The end is exclusive, hence the added one. The sum is made in 64 bits because
                // adding one to the largest int would overflow.
                const int x1 =
                    static_cast<int>(std::clamp<int64_t>(int64_t { truncateToInt(highX) } + 1, 0, stamp.width));
                const int y0 = std::clamp(truncateToInt(lowY), 0, stamp.height - 1);
                const int y1 =
                    static_cast<int>(std::clamp<int64_t>(int64_t { truncateToInt(highY) } + 1, 0, stamp.height));
                // Overlapping boxes keep the highest alpha and do not add up. The result therefore
                // does not depend on the order of the pixels, which is what allows work split
                // among threads to match it exactly.
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        stamp.getRow(sy)[sx] = std::max(stamp.getRow(sy)[sx], a);
                // The box stays in enlarged coordinates; the resize below does not change it.
                box.add({ x0, y0, x1, y1 });
            }
        if (k != 1)
            stamp.resize(item.width, item.height, ScaleFilter::boxAverage);
        return stamp;
    }

    // Reads the map as one block, which relies on rows following each other without padding.
    std::vector<uint8_t> bytesOf(const SxImageAlphaByte& map)
    {
        return { map.data, map.data + static_cast<size_t>(map.width) * static_cast<size_t>(map.height) };
    }
} // namespace

TEST(ShadowStamper, StripsGiveTheWholeStampAndItsBoxWithAnyThreadCount)
{
    SxImageAlphaByte item(width, height);
    SxImageAlphaFloat heights(width, height);
    makeItems(item, heights);
    struct Case
    {
        const char* name;
        int k;
        ShadowStamper::Throw shadow;
        bool wholeItem;
    };
    const Case cases[] = {
        { "down right, supersampled 3", 3, { 4.0f, 6.0f, 2.5f, 3.5f }, true },
        { "up left, supersampled 2", 2, { -7.0f, -9.0f, -3.0f, -4.0f }, true },
        { "no supersampling", 1, { 3.0f, -2.0f, 1.5f, -1.0f }, true },
        { "sources in part of the item", 3, { 2.0f, 5.0f, 1.0f, 2.0f }, false },
        // Shadows thrown far outside land on the nearest edge rows and columns.
        { "thrown beyond the bottom edge", 3, { -900.0f, -700.0f, 0.5f, 0.5f }, true },
        { "thrown beyond the top edge", 2, { 900.0f, 700.0f, 0.5f, 0.5f }, true },
        { "long steep throw", 3, { 0.0f, 0.0f, 40.0f, 60.0f }, true },
    };
    for (const Case& c : cases)
    {
        // Regions are given on the enlarged grid, so the partial one scales with k: 40 to 190
        // becomes 120 to 570 at k = 3.
        const PixelRegion sources = c.wholeItem ? PixelRegion::whole(width * c.k, height * c.k)
                                                : PixelRegion { 40 * c.k, 30 * c.k, 190 * c.k, 120 * c.k };
        ShadowStamper::Box plainBox;
        const SxImageAlphaByte plain = plainStamp(item, heights, c.k, c.shadow, sources, plainBox);
        // One thread, a few and many must all give the same bytes, so seams between strips would
        // show as a difference.
        for (const int threads : { 1, 3, 8 })
        {
            RenderWorkers::setThreadCount(threads);
            SxImageAlphaByte stamp(width, height);
            ShadowStamper::Box box;
            // The checks do not end the test on failure, so the thread count is still put back
            // after a mismatch.
            EXPECT_TRUE(ShadowStamper(item.view(), heights, c.k).stamp(c.shadow, sources, stamp, box));
            EXPECT_EQ(bytesOf(stamp), bytesOf(plain)) << c.name << ", " << threads << " threads";
            EXPECT_EQ(std::vector<int>({ box.left, box.top, box.right, box.bottom }),
                      std::vector<int>({ plainBox.left, plainBox.top, plainBox.right, plainBox.bottom }))
                << c.name << ", " << threads << " threads";
        }
    }
    RenderWorkers::setThreadCount(0);
}

TEST(ShadowStamper, HeightsThatAreNotFiniteStampLikeThePlainStamp)
{
    SxImageAlphaByte item(width, height);
    SxImageAlphaFloat heights(width, height);
    makeItems(item, heights);
    // Both spots are item centres, (28, 21) and (85, 64), where alpha is full. Each height also
    // serves the pixels directly below and diagonally below right, so the odd values reach several
    // boxes.
    heights.getRow(21)[28] = std::numeric_limits<float>::quiet_NaN();
    heights.getRow(64)[85] = std::numeric_limits<float>::infinity();
    const ShadowStamper::Throw shadow { 4.0f, 6.0f, 2.5f, 3.5f };
    const PixelRegion sources = PixelRegion::whole(width * 3, height * 3);
    ShadowStamper::Box plainBox;
    const SxImageAlphaByte plain = plainStamp(item, heights, 3, shadow, sources, plainBox);
    RenderWorkers::setThreadCount(8);
    SxImageAlphaByte stamp(width, height);
    ShadowStamper::Box box;
    EXPECT_TRUE(ShadowStamper(item.view(), heights, 3).stamp(shadow, sources, stamp, box));
    // The setting is put back as soon as the stamp is made, before the results are compared.
    RenderWorkers::setThreadCount(0);
    EXPECT_EQ(bytesOf(stamp), bytesOf(plain));
    EXPECT_EQ(box.bottom, plainBox.bottom);
}

TEST(ShadowStamper, AnImagesOwnAlphaStampsAsItsAlphaMapDoes)
{
    SxImageAlphaByte item(width, height);
    SxImageAlphaFloat heights(width, height);
    makeItems(item, heights);
    // Colour bytes that differ from the alpha, so that a read of the wrong byte shows.
    SxImageRgbaBytes image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(packColor(item.getRow(y)[x], 255 - item.getRow(y)[x], 77, 255), x, y);
    const ShadowStamper::Throw shadow { 4.0f, 6.0f, 2.5f, 3.5f };
    // With k = 1 the stamp needs no reduction, while k = 3 includes it, so both ways are compared.
    for (const int k : { 1, 3 })
    {
        const PixelRegion sources = PixelRegion::whole(width * k, height * k);
        SxImageAlphaByte fromMap(width, height), fromImage(width, height);
        ShadowStamper::Box mapBox, imageBox;
        EXPECT_TRUE(ShadowStamper(item.view(), heights, k).stamp(shadow, sources, fromMap, mapBox));
        EXPECT_TRUE(ShadowStamper(image.view(), heights, k).stamp(shadow, sources, fromImage, imageBox));
        EXPECT_EQ(bytesOf(fromImage), bytesOf(fromMap)) << "k = " << k;
        EXPECT_EQ(std::vector<int>({ imageBox.left, imageBox.top, imageBox.right, imageBox.bottom }),
                  std::vector<int>({ mapBox.left, mapBox.top, mapBox.right, mapBox.bottom }));
    }
}
