/*
 * Tests the random tone curves that tint a puzzle piece: one 256-entry lookup table each for red,
 * green and blue, built from the piece index and three amounts. The curves come from the shared
 * tile random generator, which the function seeds from the index, so its state before the call has
 * no influence but its state afterwards is changed. The last tests cover the single random value
 * for a pair of coordinates and amounts too large for integer arithmetic.
 */
#include "PieceColourShift.h"

#include "SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct Curves
    {
        std::vector<uint8_t> red, green, blue;
    };

    // The vectors start with 3, 0 and 400 entries of unrelated content, so the function must both
    // resize them to 256 and overwrite what they held.
    Curves shiftedCurves(int index, float m1, float m2, float m3)
    {
        Curves c { std::vector<uint8_t>(3, 9), {}, std::vector<uint8_t>(400, 1) };
        randomPieceColourShift(index, m1, m2, m3, c.red, c.green, c.blue);
        return c;
    }
} // namespace

TEST(PieceColourShift, ZeroAmountsGiveIdentityCurves)
{
    const Curves c = shiftedCurves(17, 0, 0, 0);
    for (const auto* curve : { &c.red, &c.green, &c.blue })
    {
        ASSERT_EQ(curve->size(), 256u);
        for (int j = 0; j < 256; ++j)
            EXPECT_EQ((*curve)[j], j);
    }
}

TEST(PieceColourShift, EndsStayAndMidTonesMoveWithinTheAmount)
{
    for (int index : { 0, 1, 2, 57, 1000, -3, 70000 })
        for (float amount : { 0.1f, 0.5f, 1.0f, 2.0f, -1.0f })
        {
            const Curves c = shiftedCurves(index, amount, amount, amount);
            for (const auto* curve : { &c.red, &c.green, &c.blue })
            {
                SCOPED_TRACE(testing::Message() << "index " << index << " amount " << amount);
                EXPECT_EQ(curve->front(), 0);
                EXPECT_EQ(curve->back(), 255);
                // The bound grows with the amount: for 0.5 it is 0.35 * 0.5 * 128 + 1 = 23.4
                // steps. The added 1 leaves room for conversion to whole bytes.
                for (int j = 0; j < 256; ++j)
                    ASSERT_LE(std::abs((*curve)[j] - j), 0.35f * std::abs(amount) * 128.0f + 1.0f) << j;
            }
        }
}

TEST(PieceColourShift, CurvesDependOnlyOnIndexAndAmounts)
{
    seedTileRandom(5);
    const Curves first = shiftedCurves(12, 0.8f, 0.4f, 1.0f);
    const int64_t stateAfter = getTileRandomState();
    // Another seed and an extra draw put the generator in a different state, so equal curves prove
    // that the call seeds it itself.
    seedTileRandom(-999);
    nextTileRandomFloat();
    const Curves second = shiftedCurves(12, 0.8f, 0.4f, 1.0f);
    EXPECT_EQ(first.red, second.red);
    EXPECT_EQ(first.green, second.green);
    EXPECT_EQ(first.blue, second.blue);
    EXPECT_EQ(getTileRandomState(), stateAfter);

    // The tile generator is left in the state of the third draw: e xor 0x53DEB20, stepped.
    const uint32_t e = uint32_t(12 + 60138) * uint32_t(12 + 43981);
    // For index 12 the product is 60150 * 43993 = 2646178950, which is beyond a signed int, so it
    // must be computed unsigned.
    EXPECT_EQ(stateAfter, static_cast<int64_t>(SeededRandom::step(e ^ 0x53DEB20ULL)));

    const Curves neighbour = shiftedCurves(13, 0.8f, 0.4f, 1.0f);
    EXPECT_NE(first.red, neighbour.red);
}

TEST(PieceColourShift, PointValuesAndTheStateTheyLeave)
{
    struct Case
    {
        int a, b;
        int64_t state;
        float value;
    };
    // The value is the state left behind divided by 2^48, in float precision: 184950634622141 /
    // 281474976710656 = 0.657077. The state must therefore be kept in 64 bits.
    const Case cases[] = {
        { 0, 0, 184950634622141, 0.6570766568183899f },
        { 5, -3, 48438256874980, 0.17208725214004517f },
        { -100, 1000, 257807723055197, 0.9159170389175415f },
    };
    for (const Case& c : cases)
    {
        seedTileRandom(1);
        EXPECT_EQ(pointRandomFloat(c.a, c.b), c.value) << c.a << "," << c.b;
        EXPECT_EQ(getTileRandomState(), c.state);
    }
}

TEST(PieceColourShift, HugeStoredAmountsSaturateTheMidTones)
{
    const float huge = std::numeric_limits<float>::max();
    // Scaled by such amounts a tone no longer fits an integer, so it must be clamped before it is
    // converted.
    for (float amount : { 1e30f, -1e30f, huge, -huge, std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE(amount);
        const Curves c = shiftedCurves(3, amount, amount, amount);
        for (const auto* curve : { &c.red, &c.green, &c.blue })
        {
            ASSERT_EQ(curve->size(), 256u);
            // The sign of the amount and the random draw decide which end is reached, so either
            // one is accepted.
            const int middle = (*curve)[128];
            EXPECT_TRUE(middle == 0 || middle == 255) << middle;
        }
    }
}
