/*
 * Checks how a placed, sized and turned rectangle is drawn into an 8-bit alpha mask, either as
 * plain coverage with renderMask() or as a stretched source image with renderMaskFrom(). Tables
 * pin single pixels, while loops over random placements compare a partial render with the whole
 * one, or a render with a per-pixel calculation built from coverageAt() or from pointToUnit() and
 * sample(). Both renderers add to what the mask already holds, so tests that expect plain values
 * start from a new, zeroed mask. The random loops use fixed seeds, so a failing item number can be
 * reproduced.
 */
#include "SxImageAlphaByte.h"
#include "SxTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    // Sets the placement fields and nothing else; updateCorners() is not called, so the tests also
    // require rendering to work straight after these fields change.
    SxTransform makeTransform(float cx, float cy, float w, float h, double orientation = 0.0)
    {
        SxTransform t;
        t.center = { cx, cy };
        t.size = { w, h };
        t.orientation = orientation;
        return t;
    }

    // The comparison is strict: threshold 254 counts fully covered pixels, threshold 0 counts
    // those touched at all. It walks the rows as one block of width * height bytes.
    int countAbove(const SxImageAlphaByte& mask, int threshold)
    {
        return static_cast<int>(std::count_if(mask.data, mask.data + mask.width * mask.height,
                                              [threshold](uint8_t v) { return v > threshold; }));
    }
} // namespace

TEST(SxTransformMask, RendersCoverageWithAFadedOutsideEdge)
{
    SxImageAlphaByte mask(120, 120);
    // The item spans x from 0.5 to 100.5 and y from 0 to 100. Columns 0 and 101 lie half a pixel
    // outside, so they get 0.5 * 255 = 127.5, truncated to 127, and column 102 gets nothing. Full
    // coverage is columns 1 to 100 by rows 0 to 99, the 100 * 100 counted at the end.
    SxTransform t = makeTransform(50.5f, 50.0f, 100.0f, 100.0f);
    t.renderMask(mask);
    struct Case
    {
        int x, y, value;
    };
    const Case cases[] = { { 50, 50, 255 }, { 1, 0, 255 },  { 0, 50, 127 },  { 100, 50, 255 }, { 101, 50, 127 },
                           { 102, 50, 0 },  { 50, 100, 0 }, { 50, 99, 255 }, { 110, 110, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(mask.getRow(c.y)[c.x], c.value) << c.x << "," << c.y;
    EXPECT_EQ(countAbove(mask, 254), 100 * 100);
}

TEST(SxTransformMask, AccumulatesScreenStyleWithoutExceeding255)
{
    SxImageAlphaByte mask(40, 40);
    mask.getRow(10)[10] = 128;
    mask.getRow(10)[0] = 100;
    // Column 0 is again half a pixel outside, adding 127 scaled by the room left: over 100 that is
    // 127 * 155 / 255 = 77, giving 177. Drawn twice on an empty mask it is 127, then 127 + 63 =
    // 190. A full pixel fills all the room and ends at exactly 255.
    SxTransform t = makeTransform(20.5f, 20.0f, 40.0f, 40.0f);
    t.renderMask(mask);
    EXPECT_EQ(mask.getRow(10)[10], 255);
    EXPECT_EQ(mask.getRow(10)[0], 100 + 127 * 155 / 255);

    SxImageAlphaByte twice(40, 40);
    for (int i = 0; i < 2; ++i)
        t.renderMask(twice);
    EXPECT_EQ(twice.getRow(10)[0], 127 + 127 * 128 / 255);
    EXPECT_EQ(twice.getRow(10)[10], 255);
}

TEST(SxTransformMask, ItemsOutsideTheMaskOrDegenerateLeaveItAlone)
{
    // In order: wholly up and to the left, turned and far to the right, no area at all, and zero
    // width with a real height.
    const SxTransform cases[] = {
        makeTransform(-100.0f, -100.0f, 50.0f, 50.0f),
        makeTransform(500.0f, 20.0f, 50.0f, 50.0f, 0.7),
        makeTransform(20.0f, 20.0f, 0.0f, 0.0f),
        makeTransform(20.0f, 20.0f, 0.0f, 30.0f),
    };
    for (SxTransform t : cases)
    {
        SxImageAlphaByte mask(40, 40);
        t.renderMask(mask);
        EXPECT_EQ(countAbove(mask, 0), 0) << t.center.x << " " << t.size.x;
    }
    SxImageAlphaByte empty;
    SxTransform t = makeTransform(0.0f, 0.0f, 10.0f, 10.0f);
    t.renderMask(empty);
    EXPECT_TRUE(empty.isEmpty());

    // Partly outside on every side: only the inside is written.
    SxImageAlphaByte small(10, 10);
    // The item's sides are 150 from its centre and no mask pixel is more than about 7 away, so the
    // turn cannot bring an edge into view and all 100 pixels are full.
    makeTransform(5.0f, 5.0f, 300.0f, 300.0f, 0.3).renderMask(small);
    EXPECT_EQ(countAbove(small, 254), 100);
}

TEST(SxTransformMask, APartOfThePictureHoldsWhatTheWholePictureHoldsThere)
{
    constexpr int width = 128, height = 90;
    juce::Random random(20261214);
    for (int i = 0; i < 200; ++i)
    {
        SxTransform t = makeTransform(random.nextFloat() * 140.0f - 10.0f, random.nextFloat() * 100.0f - 10.0f,
                                      random.nextFloat() * 80.0f + 0.5f, random.nextFloat() * 80.0f + 0.5f,
                                      (random.nextDouble() - 0.5) * 8.0);
        SxImageAlphaByte whole(width, height);
        t.renderMask(whole);
        // Parts inside, across the edges and wholly away from the item.
        const int left = random.nextInt(width), top = random.nextInt(height);
        // nextInt(n) yields 0 to n - 1, so the added 1 keeps a part at least one pixel wide and
        // high, and left + partWidth never passes width.
        const int partWidth = random.nextInt(width - left) + 1, partHeight = random.nextInt(height - top) + 1;
        SxImageAlphaByte part(partWidth, partHeight);
        // The extra arguments give the size of the whole picture and the position of the part's
        // first pixel in it, so pixel (x, y) here stands for (left + x, top + y) there.
        t.renderMask(part, width, height, { left, top });
        for (int y = 0; y < partHeight; ++y)
            for (int x = 0; x < partWidth; ++x)
                ASSERT_EQ(part.getRow(y)[x], whole.getRow(top + y)[left + x])
                    << "item " << i << " at " << left + x << "," << top + y;
    }
}

TEST(SxTransformMask, EqualsThePixelByPixelCoverageForAnyPlacement)
{
    juce::Random random(20261213);
    for (int i = 0; i < 300; ++i)
    {
        // Every tenth item is at most about 3 pixels wide and every seventh at most about 3 high,
        // so slivers are covered; when i is a multiple of 70 both sides are that small.
        const float w = i % 10 == 0 ? random.nextFloat() * 3.0f + 0.1f : random.nextFloat() * 150.0f + 1.0f;
        const float h = i % 7 == 0 ? random.nextFloat() * 3.0f + 0.1f : random.nextFloat() * 150.0f + 1.0f;
        SxTransform t = makeTransform(random.nextFloat() * 140.0f - 10.0f, random.nextFloat() * 100.0f - 10.0f, w, h,
                                      (random.nextDouble() - 0.5) * 8.0);
        const int width = 128;
        const int height = 90;
        SxImageAlphaByte mask(width, height);
        SxImageAlphaByte expected(width, height);
        // Both masks start from the same random bytes, so the final comparison also catches writes
        // outside the box and errors in adding to existing values.
        for (int p = 0; p < width * height; ++p)
            mask.data[p] = expected.data[p] = static_cast<uint8_t>(random.nextInt(256));

        t.renderMask(mask);
        // The mask is written within the item's box grown by 2 pixels.
        SxBounds box = t.getBounds();
        box.expand(2.0f);
        // The upper limit is exclusive, hence the + 1: a bottom of 47.6 still visits row 47. A box
        // wholly above the mask gives a limit of 0 or less, or one row at most, and the clamp to 0
        // keeps the index valid.
        for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(height, static_cast<int>(box.bottom) + 1);
             ++y)
        {
            for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(width, static_cast<int>(box.right) + 1);
                 ++x)
            {
                const float c = t.coverageAt(static_cast<float>(x), static_cast<float>(y));
                uint8_t& e = expected.getRow(y)[x];
                // Coverage 0.5 over a value of 100 adds 127 * 155 / 255 = 77. The product is taken
                // before the division, because dividing first in integers would lose nearly
                // everything.
                if (c != 0.0f)
                    e = static_cast<uint8_t>(e + (static_cast<int>(c * 255.0f) & 0xFF) * (255 - e) / 255);
            }
        }
        ASSERT_TRUE(std::equal(mask.data, mask.data + width * height, expected.data))
            << "item " << i << " at " << t.center.x << "," << t.center.y << " size " << w << "x" << h << " turned "
            << t.orientation;
    }
}

namespace
{
    // Left half 255, right half 0.
    SxImageAlphaByte halfMask()
    {
        SxImageAlphaByte src(10, 10);
        // Writes columns 0 to 4 only; the right half relies on a new image starting at zero.
        for (int y = 0; y < 10; ++y)
            std::fill(src.getRow(y), src.getRow(y) + 5, static_cast<uint8_t>(255));
        return src;
    }
} // namespace

TEST(SxTransformMaskFrom, MapsTheSourceIntoTheSquareOnly)
{
    const SxImageAlphaByte src = halfMask();
    SxImageAlphaByte mask(120, 120);
    mask.getRow(60)[60] = 100;
    SxTransform t = makeTransform(50.5f, 50.0f, 100.0f, 100.0f);
    t.renderMaskFrom(mask, src, nullptr, 1.0f);
    struct Case
    {
        int x, y, value;
    };
    // Column 45 blends 255 * 0.55 + 0 * 0.45 = 140.25, truncated to 140. Row 100 maps to v = 1,
    // which is already outside, while row 99 is still in.
    const Case cases[] = {
        { 10, 50, 255 }, { 90, 50, 0 }, { 45, 50, 140 }, // u = 0.445: source x 4.45, between columns 4 (255) and 5 (0)
        { 0, 50, 0 },                                    // just outside the square: no fade here
        { 100, 99, 0 },  { 1, 0, 255 }, { 1, 99, 255 },  { 1, 100, 0 },
        { 60, 60, 100 }, // source 0 leaves the mask as it was
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask.getRow(c.y)[c.x], c.value) << c.x << "," << c.y;
}

TEST(SxTransformMaskFrom, OpacityAndClipLimitWhatIsAdded)
{
    const SxImageAlphaByte src = halfMask();
    struct Case
    {
        float opacity;
        int value;
    };
    // Opacity is held to the range 0 to 1, and a NaN counts as 0. Pixel (70, 50) falls in the
    // source's empty half, so its 200 must survive at each opacity.
    const Case cases[] = { { 0.5f, 127 }, { 0.0f, 0 }, { 2.0f, 255 }, { -1.0f, 0 }, { std::nanf(""), 0 } };
    for (const Case& c : cases)
    {
        SxImageAlphaByte mask(100, 100);
        mask.getRow(50)[70] = 200;
        SxTransform t = makeTransform(50.0f, 50.0f, 100.0f, 100.0f);
        t.renderMaskFrom(mask, src, nullptr, c.opacity);
        EXPECT_EQ(mask.getRow(50)[10], c.value) << c.opacity;
        EXPECT_EQ(mask.getRow(50)[70], 200) << c.opacity;
    }

    SxImageAlphaByte clipped(100, 100);
    // Both ends of the clip box are included: columns 20 to 29 by rows 30 to 39 make 100 pixels,
    // all in the source's filled half.
    const SxBounds clip(20.0f, 30.0f, 29.0f, 39.0f);
    makeTransform(50.0f, 50.0f, 100.0f, 100.0f).renderMaskFrom(clipped, src, &clip, 1.0f);
    EXPECT_EQ(countAbove(clipped, 0), 100);
    EXPECT_EQ(clipped.getRow(30)[20], 255);
    EXPECT_EQ(clipped.getRow(39)[29], 255);

    // A clip box beyond the mask, or standing in for a 1 x 1 mask's all-zero box, touches nothing outside it.
    const SxBounds outside(200.0f, 200.0f, 300.0f, 300.0f);
    SxImageAlphaByte far(100, 100);
    makeTransform(50.0f, 50.0f, 100.0f, 100.0f).renderMaskFrom(far, src, &outside, 1.0f);
    EXPECT_EQ(countAbove(far, 0), 0);
    SxImageAlphaByte tiny(1, 1);
    const SxBounds wide(0.0f, 0.0f, 50.0f, 50.0f);
    makeTransform(0.5f, 0.5f, 1.0f, 1.0f).renderMaskFrom(tiny, src, &wide, 1.0f);
    EXPECT_EQ(tiny.getRow(0)[0], 255);

    SxImageAlphaByte untouched(10, 10);
    makeTransform(5.0f, 5.0f, 10.0f, 10.0f).renderMaskFrom(untouched, SxImageAlphaByte(), nullptr, 1.0f);
    EXPECT_EQ(countAbove(untouched, 0), 0);
}

TEST(SxTransformMaskFrom, EqualsThePixelByPixelMapping)
{
    juce::Random random(7);
    // Unequal sides make a mix-up of the u and v scales show.
    SxImageAlphaByte src(23, 17);
    for (int p = 0; p < 23 * 17; ++p)
        src.data[p] = static_cast<uint8_t>(random.nextInt(256));
    for (int i = 0; i < 100; ++i)
    {
        SxTransform t =
            makeTransform(random.nextFloat() * 100.0f, random.nextFloat() * 80.0f, random.nextFloat() * 120.0f + 0.5f,
                          random.nextFloat() * 120.0f + 0.5f, (random.nextDouble() - 0.5) * 8.0);
        SxImageAlphaByte mask(100, 80);
        t.renderMaskFrom(mask, src, nullptr, 0.8f);
        SxBounds box = t.getBounds();
        box.expand(2.0f);
        for (int y = 0; y < 80; ++y)
        {
            for (int x = 0; x < 100; ++x)
            {
                // pointToUnit() works in place: u and v go in as pixel coordinates and come out as
                // fractions of the item's width and height.
                float u = static_cast<float>(x);
                float v = static_cast<float>(y);
                t.pointToUnit(u, v);
                const bool inBox = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
                // The upper ends are excluded because u = 1 would map to source column 23, one
                // past the last.
                const bool inside = inBox && u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
                // The mask starts at zero, so the added amount is the final value: a sample of 101
                // gives 80.8, stored as 80.
                const int expected = inside ? static_cast<int>(src.sample(u * 23.0f, v * 17.0f, 1) * 0.8f) : 0;
                ASSERT_EQ(mask.getRow(y)[x], expected) << "item " << i << " pixel " << x << "," << y;
            }
        }
    }
}
