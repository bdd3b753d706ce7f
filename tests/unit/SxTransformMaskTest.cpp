#include "SxImageAlphaByte.h"
#include "SxTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    SxTransform makeTransform(float cx, float cy, float w, float h, double orientation = 0.0)
    {
        SxTransform t;
        t.center = { cx, cy };
        t.size = { w, h };
        t.orientation = orientation;
        return t;
    }

    int countAbove(const SxImageAlphaByte& mask, int threshold)
    {
        return static_cast<int>(std::count_if(mask.data, mask.data + mask.width * mask.height,
                                              [threshold](uint8_t v) { return v > threshold; }));
    }
} // namespace

TEST(SxTransformMask, RendersCoverageWithAFadedOutsideEdge)
{
    SxImageAlphaByte mask(120, 120);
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
    makeTransform(5.0f, 5.0f, 300.0f, 300.0f, 0.3).renderMask(small);
    EXPECT_EQ(countAbove(small, 254), 100);
}

TEST(SxTransformMask, EqualsThePixelByPixelCoverageForAnyPlacement)
{
    juce::Random random(20261213);
    for (int i = 0; i < 300; ++i)
    {
        const float w = i % 10 == 0 ? random.nextFloat() * 3.0f + 0.1f : random.nextFloat() * 150.0f + 1.0f;
        const float h = i % 7 == 0 ? random.nextFloat() * 3.0f + 0.1f : random.nextFloat() * 150.0f + 1.0f;
        SxTransform t = makeTransform(random.nextFloat() * 140.0f - 10.0f, random.nextFloat() * 100.0f - 10.0f, w, h,
                                      (random.nextDouble() - 0.5) * 8.0);
        const int width = 128;
        const int height = 90;
        SxImageAlphaByte mask(width, height);
        SxImageAlphaByte expected(width, height);
        for (int p = 0; p < width * height; ++p)
            mask.data[p] = expected.data[p] = static_cast<uint8_t>(random.nextInt(256));

        t.renderMask(mask);
        // The mask is written within the item's box grown by 2 pixels.
        SxBounds box = t.getBounds();
        box.expand(2.0f);
        for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(height, static_cast<int>(box.bottom) + 1);
             ++y)
        {
            for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(width, static_cast<int>(box.right) + 1);
                 ++x)
            {
                const float c = t.coverageAt(static_cast<float>(x), static_cast<float>(y));
                uint8_t& e = expected.getRow(y)[x];
                if (c != 0.0f)
                    e = static_cast<uint8_t>(e + (static_cast<int>(c * 255.0f) & 0xFF) * (255 - e) / 255);
            }
        }
        ASSERT_TRUE(std::equal(mask.data, mask.data + width * height, expected.data))
            << "item " << i << " at " << t.center.x << "," << t.center.y << " size " << w << "x" << h << " turned "
            << t.orientation;
    }
}
