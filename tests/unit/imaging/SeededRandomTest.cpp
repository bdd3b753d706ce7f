/*
 * Checks the 48-bit linear congruential generator behind SeededRandom, the per-thread tile
 * generator built on the same steps and the system source that starts unseeded threads. Known
 * values pin the sequence, and the other tests cover rounding at the top of the range, jumping
 * ahead and the separation between threads. The tile functions work on state of the calling
 * thread, so tests seed it first or run in a fresh thread.
 */
#include "SeededRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    // The state whose next step is `target`, found with the inverse of the
    // (odd) multiplier modulo 2^48.
    uint64_t stateBefore(uint64_t target)
    {
        // An odd number is its own inverse modulo 8, so the start value has 3 correct low bits.
        // Each round doubles them, 3, 6, 12, 24, 48, 96, so six rounds cover all 64 bits.
        uint64_t inverse = SeededRandom::multiplier;
        for (int i = 0; i < 6; ++i)
            inverse *= 2 - SeededRandom::multiplier * inverse;
        // Undoes a step backwards: the increment comes off first, then the multiplier is divided
        // out. Unsigned wrapping does no harm, because the mask keeps the low 48 bits.
        return ((target - SeededRandom::increment) * inverse) & SeededRandom::mask;
    }

    std::vector<float> tileDraws(int count)
    {
        std::vector<float> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(nextTileRandomFloat());
        return draws;
    }
} // namespace

TEST(SeededRandom, GivesTheKnownValuesAfterEachSeed)
{
    struct Case
    {
        int32_t seed;
        std::vector<float> values;
    };
    const Case cases[] = {
        { 0, { 0.0f, 0.00098539446f, 0.041631002f, 0.17664264f } },
        { 1, { 0.000089581124f, 0.7319532f, 0.87208658f, 0.37554806f } },
        { -1, { 0.99991041f } },
    };
    for (const Case& c : cases)
    {
        // The object and the thread's generator get the same seed and are drawn from in turn; they
        // must agree without disturbing each other.
        SeededRandom generator(c.seed);
        seedTileRandom(c.seed);
        for (size_t i = 0; i < c.values.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "seed " << c.seed << " draw " << i);
            const float expected = c.values[i];
            EXPECT_FLOAT_EQ(generator.nextFloat(), expected);
            EXPECT_FLOAT_EQ(nextTileRandomFloat(), expected);
        }
    }
}

// Seeding stores -1 as 64 one bits, not cut to 48, and the state reads back as given. The first
// draw brings it below 2^48.
TEST(SeededRandom, SeedsAreSignExtendedAndTakeNoStep)
{
    seedTileRandom(-1);
    EXPECT_EQ(getTileRandomState(), -1);
    nextTileRandomFloat();
    EXPECT_EQ(getTileRandomState(), static_cast<int64_t>(SeededRandom::step(~0ULL)));
    EXPECT_LT(getTileRandomState(), int64_t(1) << 48);
}

TEST(SeededRandom, TopOfTheRangeRoundsToExactlyOne)
{
    struct Case
    {
        uint64_t bits;
        bool isOne;
    };
    // A float has 24 significant bits, so just below 2^32 its values lie 256 apart. 4294967168 is
    // 2^32 - 128, exactly halfway, and the tie goes up to 2^32, which gives 1.0; one less rounds
    // down.
    const Case cases[] = {
        { 0xFFFFFFFFULL, true },
        { 4294967168ULL, true },
        { 4294967167ULL, false },
        { 0, false },
    };
    for (const Case& c : cases)
    {
        const float value = SeededRandom::valueOf(c.bits << 16);
        EXPECT_EQ(value == 1.0f, c.isOne) << c.bits;
        EXPECT_LE(value, 1.0f);
    }

    // Starting one step before the highest state shows that a real draw can return 1.0, so users
    // of a draw cannot assume it stays below one.
    const uint64_t before = stateBefore(0xFFFFFFFFULL << 16);
    SeededRandom generator(static_cast<int64_t>(before));
    EXPECT_EQ(generator.nextFloat(), 1.0f);
}

TEST(SeededRandom, IndexOfADrawStaysInsideTheList)
{
    struct Case
    {
        float draw;
        int count, index;
    };
    // A draw of 0.5 from 5 entries gives 2.5 and so index 2. A draw of 1.0 would give 5 and is
    // held at 4. An empty list gives 0, which is no valid index, so callers must check for it.
    const Case cases[] = {
        { 0.0f, 5, 0 }, { 0.5f, 5, 2 }, { 0.99999f, 5, 4 }, { 1.0f, 5, 4 }, { 1.0f, 1, 0 }, { 0.7f, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;

    // A shuffle whose draw is exactly 1.0 picks the last entry and the following
    // draws continue after it.
    seedTileRandom(0);
    setTileRandomState(static_cast<int64_t>(stateBefore(0xFFFFFFFFULL << 16)));
    const int first = randomIndex(nextTileRandomFloat(), 7);
    const float next = nextTileRandomFloat();
    EXPECT_EQ(first, 6);
    EXPECT_EQ(next, SeededRandom::valueOf(SeededRandom::step(0xFFFFFFFFULL << 16)));
}

TEST(SeededRandom, AdvancingReachesTheStateOfThatManySteps)
{
    const uint64_t starts[] = { 0, 1, 0x1234ABCDULL, SeededRandom::mask, stateBefore(0) };
    const uint64_t counts[] = { 0, 1, 2, 3, 64, 1000, 65537 };
    for (const uint64_t start : starts)
    {
        uint64_t stepped = start;
        // The steps taken carry over from one count to the next, so each start needs 65537 single
        // steps in total and not the sum of the counts.
        uint64_t taken = 0;
        for (const uint64_t count : counts)
        {
            for (; taken < count; ++taken)
                stepped = SeededRandom::step(stepped);
            EXPECT_EQ(SeededRandom::advance(start, count), stepped) << start << " advanced by " << count;
        }
    }
    // A count with high bits set wraps the same way as its steps would: a full period of 2^48
    // steps comes back to the start.
    EXPECT_EQ(SeededRandom::advance(0x5555ULL, 1ULL << 48), 0x5555ULL);
}

// A thread that never seeded goes on from a resumed state instead of mixing in the system source.
TEST(SeededRandom, AFreshThreadResumesFromTheGivenState)
{
    const int64_t state = 0x0123456789ABLL;
    SeededRandom expected(state);
    std::vector<float> drawn;
    std::thread fresh(
        [&]
        {
            resumeTileRandom(state);
            drawn = tileDraws(3);
        });
    fresh.join();
    // Exact equality is right here, since both sides run the same arithmetic from the same state.
    for (const float draw : drawn)
        EXPECT_EQ(draw, expected.nextFloat());
}

TEST(SeededRandom, EachThreadHasItsOwnTileGenerator)
{
    seedTileRandom(1);
    std::vector<float> other;
    std::thread(
        [&]
        {
            seedTileRandom(0);
            other = tileDraws(4);
        })
        .join();
    EXPECT_FLOAT_EQ(nextTileRandomFloat(), 0.000089581124f);
    // The second draw is compared because the first one after seed 0 is 0.0, which would tell
    // little.
    EXPECT_FLOAT_EQ(other[1], 0.00098539446f);
}

TEST(SeededRandom, UnseededDrawsFollowTheSystemSourceAndReseedingReplacesThem)
{
    // A new thread is needed for each run, because a thread that has already drawn or been seeded
    // no longer consults the system source. Entry 0 is the unseeded draw, 1 and 2 follow from it,
    // and 3 and 4 come after reseeding with 0.
    auto drawsOfAFreshThread = []
    {
        std::vector<float> draws;
        std::thread(
            [&]
            {
                draws = tileDraws(1);
                // Later draws step on from the state the first one left.
                const uint64_t state = static_cast<uint64_t>(getTileRandomState());
                draws.push_back(nextTileRandomFloat());
                draws.push_back(nextTileRandomFloat());
                EXPECT_EQ(draws[1], SeededRandom::valueOf(SeededRandom::step(state)));
                EXPECT_EQ(draws[2], SeededRandom::valueOf(SeededRandom::step(SeededRandom::step(state))));
                seedTileRandom(0);
                draws.push_back(nextTileRandomFloat());
                draws.push_back(nextTileRandomFloat());
            })
            .join();
        return draws;
    };
    // The system source is set to the same seed before each thread, which makes their unseeded
    // first draws equal.
    seedSystemRandom(1234);
    const std::vector<float> first = drawsOfAFreshThread();
    seedSystemRandom(1234);
    const std::vector<float> second = drawsOfAFreshThread();
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(first[3], 0.0f);
    EXPECT_FLOAT_EQ(first[4], 0.00098539446f);
}

// Seed 1 gives the same first value here as in the tile generator, and seeding again restarts the
// sequence.
TEST(SeededRandom, SystemSourceIsReproducibleOnceSeeded)
{
    seedSystemRandom(1);
    const float a = systemRandomFloat();
    const float b = systemRandomFloat();
    seedSystemRandom(1);
    EXPECT_FLOAT_EQ(a, 0.000089581124f);
    EXPECT_EQ(systemRandomFloat(), a);
    EXPECT_EQ(systemRandomFloat(), b);
}
