#pragma once

#include <cstdint>

// The program's 48-bit linear congruential generator (the multiplier and
// increment of drand48). Stored seeds must reproduce stored pictures, so every
// draw anywhere goes through step() and valueOf() below.
class SeededRandom
{
public:
    static constexpr uint64_t multiplier = 0x5DEECE66DULL;
    static constexpr uint64_t increment = 11;
    static constexpr uint64_t mask = 0xFFFFFFFFFFFFULL;

    SeededRandom() = default;
    explicit SeededRandom(int64_t seed) : state(static_cast<uint64_t>(seed)) {}

    // The state becomes the seed as it stands (a 32-bit seed sign-extended);
    // no step is taken.
    void setSeed(int64_t seed) { state = static_cast<uint64_t>(seed); }
    int64_t getState() const { return static_cast<int64_t>(state); }

    // One step, then its value in [0, 1].
    float nextFloat()
    {
        state = step(state);
        return valueOf(state);
    }

    // The low 48 bits of state * multiplier + increment.
    static constexpr uint64_t step(uint64_t s) { return (s * multiplier + increment) & mask; }

    // The state that steps more steps from s reach, in a number of operations that grows with the
    // count's bits only. Work that takes a known number of draws can so be split up: each part
    // starts from the state its earlier parts leave.
    static uint64_t advance(uint64_t s, uint64_t steps);

    // Bits 16..47 of a state as an unsigned number, rounded to single precision
    // and scaled by 2^-32. Because of the rounding the value is exactly 1.0 when
    // those bits are 2^32 - 128 or more.
    static float valueOf(uint64_t s) { return static_cast<float>(static_cast<uint32_t>(s >> 16)) * 0x1p-32f; }

private:
    uint64_t state = 0;
};

// The index int(r * n) of a draw r in [0, 1] into a list of n entries. A draw of
// exactly 1.0 would point one past the end; it gives the last entry instead.
// An empty list gives 0.
int randomIndex(float r, int n);

// The generator of tile generation and tile rendering. Every user reseeds it
// immediately before the draws it depends on, so each thread has its own.
void seedTileRandom(int32_t seed);

// One draw. A thread that draws before it ever seeded takes a starting state
// from the system source once and then carries on from it.
float nextTileRandomFloat();

// Overwrites the state without counting as a seeding.
void setTileRandomState(int64_t state);
// Takes the state as a seeding: the thread's draws go on from a state that
// another thread's draws reached, so draws in sequence can be shared out.
void resumeTileRandom(int64_t state);
int64_t getTileRandomState();

// The process-wide source of choices that need not repeat (new seeds, default
// and randomised settings, wizard draws). It starts from the clock; tests fix it
// with seedSystemRandom. Safe from any thread.
float systemRandomFloat();
void seedSystemRandom(int64_t seed);
// 64 bits of the same source.
uint64_t systemRandomBits64();
