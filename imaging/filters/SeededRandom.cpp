/*
 * Keeps two random sources apart: a tile generator for each thread, which needs no lock, and one
 * system generator shared by the process behind a mutex. A tile draw on a thread that was never
 * seeded takes its start from the system source, which itself starts from the clock unless a seed
 * came first.
 */
#include "SeededRandom.h"

#include <chrono>
#include <mutex>

namespace
{
    struct TileRandom
    {
        SeededRandom generator;
        bool seeded = false;
    };

    thread_local TileRandom tileRandom;

    class SystemRandom
    {
    public:
        float nextFloat()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            startFromClockOnce();
            return generator.nextFloat();
        }

        // 48 fresh bits: three steps, 16 bits of each.
        uint64_t nextBits()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            startFromClockOnce();
            uint64_t bits = 0;
            for (int i = 0; i < 3; ++i)
            {
                generator.nextFloat();
                // The highest 16 of the state's 48 bits are used, because the low bits of such a
                // generator repeat with short periods.
                bits = (bits << 16) | ((static_cast<uint64_t>(generator.getState()) >> 32) & 0xFFFF);
            }
            return bits;
        }

        void setSeed(int64_t seed)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            generator.setSeed(seed);
            seeded = true;
        }

    private:
        // Callers hold the mutex, which guards the flag and the generator together. setSeed also
        // sets the flag, so the clock does not replace a fixed seed.
        void startFromClockOnce()
        {
            if (seeded)
                return;
            const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
            const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
            generator.setSeed(
                static_cast<int64_t>(static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(steady) << 21)));
            seeded = true;
        }

        std::mutex mutex;
        SeededRandom generator;
        bool seeded = false;
    };

    SystemRandom& systemRandom()
    {
        static SystemRandom instance;
        return instance;
    }
} // namespace

uint64_t SeededRandom::advance(uint64_t s, uint64_t steps)
{
    // One step is the map s -> s * m + c; the map of 2^k steps is the one of 2^(k-1) steps taken
    // twice, and the wanted count is made of the maps of its bits. No step leaves the state as it stands.
    if (steps == 0)
        return s;
    uint64_t m = multiplier;
    uint64_t c = increment;
    uint64_t totalM = 1;
    uint64_t totalC = 0;
    for (; steps != 0; steps >>= 1)
    {
        if ((steps & 1) != 0)
        {
            // Appends the current map to the total: for steps = 5 the maps of 1 and 4 steps are
            // joined. Wrapping at 64 bits does no harm, as the mask keeps only the low 48.
            totalM = (totalM * m) & mask;
            totalC = (totalC * m + c) & mask;
        }
        // c has to change before m, since applying the map twice gives m * m * s + (m + 1) * c
        // with the old m.
        c = ((m + 1) * c) & mask;
        m = (m * m) & mask;
    }
    return (totalM * s + totalC) & mask;
}

int randomIndex(float r, int n)
{
    if (n <= 0)
        return 0;
    const int index = static_cast<int>(r * static_cast<float>(n));
    return index < n ? index : n - 1;
}

void seedTileRandom(int32_t seed)
{
    tileRandom.generator.setSeed(seed);
    tileRandom.seeded = true;
}

float nextTileRandomFloat()
{
    if (!tileRandom.seeded)
    {
        // A state left by setTileRandomState is mixed in here but does not determine the draws by
        // itself.
        const uint64_t mixed = static_cast<uint64_t>(tileRandom.generator.getState()) ^ systemRandom().nextBits();
        tileRandom.generator.setSeed(static_cast<int64_t>(mixed));
        tileRandom.seeded = true;
    }
    return tileRandom.generator.nextFloat();
}

void setTileRandomState(int64_t state)
{
    tileRandom.generator.setSeed(state);
}

void resumeTileRandom(int64_t state)
{
    tileRandom.generator.setSeed(state);
    tileRandom.seeded = true;
}

int64_t getTileRandomState()
{
    return tileRandom.generator.getState();
}

float systemRandomFloat()
{
    return systemRandom().nextFloat();
}

void seedSystemRandom(int64_t seed)
{
    systemRandom().setSeed(seed);
}

uint64_t systemRandomBits64()
{
    SystemRandom& source = systemRandom();
    // The shifted 48 bits fill bits 16..63 and the others bits 0..47, so the two overlap in bits
    // 16..47.
    return (source.nextBits() << 16) ^ source.nextBits();
}
