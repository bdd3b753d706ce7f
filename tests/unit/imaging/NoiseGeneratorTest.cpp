/*
 * Pins down a seeded value noise generator from its parts upward. Four fixed permutation tables
 * feed a 16-bit hash, the hash gives values at whole lattice points, and evaluate() blends those
 * over several octaves into a result from 0 to 1. The octave periods, frequencies and weights are
 * derived by update(), which must run after fields are written directly; the setters for divisor,
 * base period, octave count and persistence do that themselves.
 */
#include "NoiseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

TEST(NoiseGenerator, PermutationTablesStartWithTheFixedEntries)
{
    const std::vector<std::vector<int>> prefixes = {
        { 14, 189, 160, 196, 252, 105, 25, 192 },
        { 211, 49, 87, 153, 162, 229, 50, 233 },
        { 142, 36, 229, 236, 51, 185, 89, 116 },
        { 88, 18, 93, 91, 242, 140, 3, 66 },
    };
    for (int t = 0; t < 4; ++t)
    {
        std::vector<int> table(noisePermutationTables[t], noisePermutationTables[t] + 256);
        EXPECT_TRUE(std::equal(prefixes[t].begin(), prefixes[t].end(), table.begin())) << "table " << t;
        // Once sorted, a permutation of 0 to 255 holds v at index v; a repeated or missing number
        // breaks that at some index.
        std::sort(table.begin(), table.end());
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(table[v], v) << "table " << t << " is not a permutation";
    }
}

TEST(NoiseGenerator, HashUsesTheLowSixteenBits)
{
    const auto& t = noisePermutationTables;
    // The low byte goes through table 0 and is xored with the high byte to index table 3, which
    // gives the upper result byte. The high byte goes through table 1, is xored with the low byte
    // and indexes table 2 for the lower one. For 0 the first lookups are 14 and 211.
    EXPECT_EQ(noiseHash16(0), t[3][14] * 256 + t[2][211]);
    EXPECT_EQ(noiseHash16(0x0102), t[3][t[0][2] ^ 1] * 256 + t[2][t[1][1] ^ 2]);
    // Adding a multiple of 65536 leaves the low sixteen bits alone, also for negative numbers, so
    // the hash must not change. A second argument is xored into the value before hashing.
    for (int v : { 0, 1, 255, 256, 4660, 65535, -1, -70000 })
    {
        EXPECT_EQ(noiseHash16(v), noiseHash16(v + 65536 * 3)) << v;
        EXPECT_GE(noiseHash16(v), 0);
        EXPECT_LE(noiseHash16(v), 65535);
        EXPECT_EQ(noiseHash16(v, 0x5A5A), noiseHash16(v ^ 0x5A5A)) << v;
    }
}

TEST(NoiseGenerator, OctavesFollowFromPeriodDivisorAndPersistence)
{
    struct Case
    {
        float basePeriod, divisor, persistence;
        int octaves;
        std::vector<int> periods;
        std::vector<float> frequencies, amplitudes;
    };
    // The first period is basePeriod / divisor, as 20 / 5 = 4, and each later one is a little
    // under twice the one before. A frequency is period / basePeriod, as 7 / 20 = 0.35. The
    // amplitudes are powers of the persistence scaled to sum to 1: 1 / (1 + 0.5 + 0.25 + 0.125) =
    // 0.5333.
    const Case cases[] = {
        { 10, 1, 0.5f, 4, { 10, 19, 37, 72 }, { 1, 1.9f, 3.7f, 7.2f }, { 0.5333f, 0.2667f, 0.1333f, 0.0667f } },
        { 20,
          5,
          0.75f,
          7,
          { 4, 7, 13, 25, 49, 96, 189 },
          { 0.2f, 0.35f, 0.65f, 1.25f, 2.45f, 4.8f, 9.45f },
          { 0.2885f, 0.2164f, 0.1623f, 0.1217f, 0.0913f, 0.0685f, 0.0513f } },
        // A period below 2 is raised to 2 and the frequencies shrink by the same ratio.
        { 3, 2, 0.5f, 2, { 2, 3 }, { 0.5f, 0.75f }, { 0.6667f, 0.3333f } },
    };
    for (const Case& c : cases)
    {
        NoiseGenerator noise(7);
        noise.basePeriod = c.basePeriod;
        noise.divisor = c.divisor;
        noise.persistence = c.persistence;
        noise.octaveCount = c.octaves;
        noise.update();
        for (int i = 0; i < c.octaves; ++i)
        {
            SCOPED_TRACE(testing::Message() << "base " << c.basePeriod << " octave " << i);
            EXPECT_EQ(noise.periods[i], c.periods[i]);
            EXPECT_NEAR(noise.frequencies[i], c.frequencies[i], 1e-5);
            EXPECT_NEAR(noise.amplitudes[i], c.amplitudes[i], 1e-4);
        }
    }
}

TEST(NoiseGenerator, SettersUpdateExceptTheSeed)
{
    NoiseGenerator noise(3);
    // The setters end in the same state as the second case above, so its last period and first
    // amplitude are expected here.
    noise.setDivisor(5);
    noise.setBasePeriod(20);
    noise.useSevenOctaves();
    noise.setPersistence(0.75f);
    EXPECT_EQ(noise.periods[6], 189);
    EXPECT_NEAR(noise.amplitudes[0], 0.2885f, 1e-4);
    noise.setSeed(-12);
    EXPECT_EQ(noise.seed, -12.0f);
    EXPECT_EQ(noise.periods[6], 189);
}

TEST(NoiseGenerator, EvaluateHitsTheLatticeValuesAtWholePoints)
{
    // One octave of frequency 1 and weight 1: at whole points the noise is the
    // hashed lattice value itself.
    NoiseGenerator noise(41);
    noise.octaveCount = 1;
    noise.update();
    // The lattice formula below holds only for a single octave with these two values, so the test
    // stops here if they differ.
    ASSERT_EQ(noise.frequencies[0], 1.0f);
    ASSERT_EQ(noise.amplitudes[0], 1.0f);
    // Hashes y with the seed first, adds the seed, then hashes that row number with x. The factor
    // 1/65535 maps the 16-bit hash onto 0 to 1.
    auto lattice = [](int ix, int iy)
    {
        const int row = static_cast<int>(static_cast<float>(noiseHash16(41 ^ iy)) + 41.0f);
        return static_cast<float>(noiseHash16(row ^ ix)) * (1.0f / 65535.0f);
    };
    const int points[][2] = { { 3, 5 }, { 0, 0 }, { 17, 2 }, { 1000, 999 } };
    for (const auto& p : points)
        EXPECT_FLOAT_EQ(noise.evaluate(static_cast<float>(p[0]), static_cast<float>(p[1])), lattice(p[0], p[1]))
            << p[0] << "," << p[1];
    // Left of zero the cell starts one lower, so a whole negative point lies on
    // the right edge of its cell and still gives its own lattice value.
    EXPECT_FLOAT_EQ(noise.evaluate(-2.0f, 5.0f), lattice(-2, 5));
    EXPECT_FLOAT_EQ(noise.evaluate(4.0f, -3.0f), lattice(4, -3));
}

TEST(NoiseGenerator, EvaluateStaysInRangeAndIsZeroWithoutOctaves)
{
    NoiseGenerator noise(1234);
    noise.useSevenOctaves();
    float lowest = 1, highest = 0;
    // The uneven steps land on many different fractions inside the cells, on both sides of zero.
    for (float y = -40; y < 40; y += 0.37f)
        for (float x = -40; x < 40; x += 0.53f)
        {
            const float v = noise.evaluate(x, y);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // A constant result would pass the two range checks, so a minimum spread is required as well.
    EXPECT_GT(highest - lowest, 0.3f);

    // None of these coordinates fits an int, so converting them directly would be undefined. A NaN
    // result also fails, since both comparisons are false for it.
    for (float far : { 1e12f, -3e10f, INFINITY, NAN })
    {
        const float v = noise.evaluate(far, 5.0f);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << far;
    }

    noise.octaveCount = 0;
    noise.update();
    EXPECT_EQ(noise.evaluate(3.5f, 2.25f), 0.0f);
    // Dividing by 0 gives an infinite period, which must saturate at INT_MAX in every octave.
    noise.setDivisor(0.0f);
    noise.useSevenOctaves();
    EXPECT_EQ(noise.periods[0], INT_MAX);
    EXPECT_EQ(noise.periods[6], INT_MAX);
}
