#include "PhotoFragmentCracks.h"
#include "SeededRandom.h"

#include <gtest/gtest.h>

#include <bitset>
#include <set>

namespace
{
    using PhotoFragmentCracks::Crack;

    constexpr int width = 800;
    constexpr int height = 600;

    // The edges a point lies on: bit 0 left, 1 top, 2 right, 3 bottom.
    unsigned edgesOf(juce::Point<float> p)
    {
        unsigned edges = 0;
        if (p.x == 0.0f && p.y >= -30.0f && p.y < height - 30.0f)
            edges |= 1u;
        if (p.y == 0.0f && p.x >= -30.0f && p.x < width - 30.0f)
            edges |= 2u;
        if (p.x == width - 1.0f && p.y >= -30.0f && p.y < height - 30.0f)
            edges |= 4u;
        if (p.y == height - 1.0f && p.x >= -30.0f && p.x < width - 30.0f)
            edges |= 8u;
        return edges;
    }

    void fill(SxImageAlphaByte& mask, int left, int top, int right, int bottom, uint8_t value)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                mask.getRow(y)[x] = value;
    }

    int countAbove(const SxImageAlphaByte& mask, int threshold)
    {
        int count = 0;
        for (int i = 0; i < mask.width * mask.height; ++i)
            count += mask.data[i] > threshold ? 1 : 0;
        return count;
    }
} // namespace

TEST(PhotoFragmentCracks, EveryCrackJoinsTheEdgesOfItsPattern)
{
    struct Case
    {
        int pattern;
        unsigned startEdges; // the edges a crack may start or end on
        int fewest;
        int most;
    };
    const Case cases[] = {
        { 0, 1u | 4u, 2, 4 }, // across: left to right or back
        { 1, 2u | 8u, 2, 4 }, // down: top to bottom or back
        { 2, 15u, 2, 6 },     // between any two edges
        { 7, 15u, 2, 6 },     { -1, 15u, 2, 6 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        std::set<size_t> counts;
        // Seeds spread over the whole range: the first draw after a small seed is always small.
        for (uint32_t i = 0; i < 300; ++i)
        {
            const int32_t seed = static_cast<int32_t>(i * 2654435761u);
            seedTileRandom(seed);
            const std::vector<Crack> cracks = PhotoFragmentCracks::drawCracks(c.pattern, width, height);
            counts.insert(cracks.size());
            for (const Crack& crack : cracks)
            {
                const unsigned start = edgesOf(crack.start);
                const unsigned end = edgesOf(crack.end);
                ASSERT_NE(start & c.startEdges, 0u) << seed;
                ASSERT_NE(end & c.startEdges, 0u) << seed;
                // A crack never runs along a single edge.
                ASSERT_FALSE(start == end && std::bitset<4>(start).count() == 1) << seed;
            }
        }
        EXPECT_EQ(int(*counts.begin()), c.fewest);
        EXPECT_EQ(int(*counts.rbegin()), c.most);
        EXPECT_EQ(int(counts.size()), c.most - c.fewest + 1);
    }
}

TEST(PhotoFragmentCracks, ACrackAcrossSplitsTheShapeInTwo)
{
    SxImageAlphaByte mask(100, 60);
    fill(mask, 0, 0, 99, 59, 255);
    PhotoFragmentCracks::cutCracks(mask, { { { 0.0f, 30.0f }, { 99.0f, 30.0f } } });

    const auto regions = PhotoFragmentCracks::findFragmentRegions(mask);
    ASSERT_EQ(regions.size(), 2u);
    const SxBounds& upper = regions[0].box;
    const SxBounds& lower = regions[1].box;
    EXPECT_EQ(upper.left, 0.0f);
    EXPECT_EQ(upper.right, 99.0f);
    EXPECT_EQ(upper.top, 0.0f);
    EXPECT_EQ(lower.bottom, 59.0f);
    // The crack is three pixels thick around row 30 and belongs to neither side.
    EXPECT_GE(upper.bottom, 27.0f);
    EXPECT_LT(upper.bottom, 30.0f);
    EXPECT_GT(lower.top, 30.0f);
    EXPECT_LE(lower.top, 33.0f);
    EXPECT_EQ(countAbove(*regions[0].outline, 0) + countAbove(*regions[1].outline, 0), countAbove(mask, 200));
}

TEST(PhotoFragmentCracks, RegionsMoreThanTwentyPixelsAcrossBecomeOutlines)
{
    SxImageAlphaByte mask(120, 80);
    fill(mask, 5, 5, 34, 34, 255);   // kept: 30 x 30
    fill(mask, 40, 5, 59, 44, 255);  // dropped: 20 pixels wide
    fill(mask, 70, 10, 90, 30, 255); // kept: exactly 21 x 21, with a hole
    mask.getRow(15)[75] = 0;
    fill(mask, 5, 50, 50, 75, 200);  // exactly 200 everywhere: never starts a region
    fill(mask, 60, 50, 80, 60, 201); // starts a region that the 200 pixels below join
    fill(mask, 60, 61, 80, 75, 200);
    mask.getRow(70)[100] = 255; // a speck

    const auto regions = PhotoFragmentCracks::findFragmentRegions(mask);

    struct Expected
    {
        SxBounds box;
        int inside;
        juce::Point<int> hole;
    };
    const Expected expected[] = {
        { { 5, 5, 34, 34 }, 30 * 30, { -1, -1 } },
        { { 70, 10, 90, 30 }, 21 * 21 - 1, { 5, 5 } },
        { { 60, 50, 80, 75 }, 21 * 26, { -1, -1 } },
    };
    ASSERT_EQ(regions.size(), std::size(expected));
    for (size_t i = 0; i < regions.size(); ++i)
    {
        SCOPED_TRACE(i);
        const SxImageAlphaByte& outline = *regions[i].outline;
        EXPECT_EQ(regions[i].box, expected[i].box);
        EXPECT_EQ(outline.width, int(expected[i].box.right - expected[i].box.left + 1));
        EXPECT_EQ(outline.height, int(expected[i].box.bottom - expected[i].box.top + 1));
        EXPECT_EQ(countAbove(outline, 0), expected[i].inside);
        for (int p = 0; p < outline.width * outline.height; ++p)
            ASSERT_TRUE(outline.data[p] == 0 || outline.data[p] == 255);
        if (expected[i].hole.x >= 0)
        {
            EXPECT_EQ(outline.getRow(expected[i].hole.y)[expected[i].hole.x], 0);
        }
    }
}

TEST(PhotoFragmentCracks, ThereIsNoLimitOnTheNumberOfRegions)
{
    // 36000 specks come first in the scan; the one large region after them must still be found whole.
    SxImageAlphaByte mask(400, 400);
    for (int y = 0; y < 360; y += 2)
        for (int x = 0; x < 400; x += 2)
            mask.getRow(y)[x] = 255;
    fill(mask, 100, 365, 199, 399, 255);

    const auto regions = PhotoFragmentCracks::findFragmentRegions(mask);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].box, SxBounds(100, 365, 199, 399));
    EXPECT_EQ(countAbove(*regions[0].outline, 0), 100 * 35);
}
