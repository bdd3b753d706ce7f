#pragma once

#include "FloatToInt.h"

#include <cstdint>

// Four read-only permutations of 0..255 behind the value-noise hash.
extern const uint8_t noisePermutationTables[4][256];

// A 16-bit hash of the low 16 bits of v.
inline int noiseHash16(int32_t v)
{
    const int lo = v & 0xFF;
    const int hi = (v >> 8) & 0xFF;
    return noisePermutationTables[3][noisePermutationTables[0][lo] ^ hi] * 256 +
           noisePermutationTables[2][noisePermutationTables[1][hi] ^ lo];
}

inline int noiseHash16(int32_t a, int32_t b)
{
    return noiseHash16(a ^ b);
}

// Smooth interpolation weight t^2 (3 - 2t).
inline float noiseSmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Fractal value noise: up to eight octaves of hashed lattice values with
// smooth interpolation. The grain textures and the crease wobble come from it.
class NoiseGenerator
{
public:
    static constexpr int maxOctaves = 8;

    explicit NoiseGenerator(int seed);

    void setPersistence(float value);
    void setBasePeriod(float value);
    void setDivisor(float value);
    void useSevenOctaves();
    void setSeed(int value);

    // Recomputes periods, amplitudes and frequencies from the settings.
    void update();

    // The noise at a point, in 0..1.
    float evaluate(float x, float y) const;

    float seed;
    float persistence = 0.5f;
    float basePeriod = 10.0f;
    float divisor = 1.0f;
    int32_t periods[maxOctaves] = {};
    float amplitudes[maxOctaves] = {};
    float frequencies[maxOctaves] = {};
    int32_t octaveCount = 4;
};

// The two lattice rows a noise octave interpolates between: the hashes of
// lattice row iy and iy + 1 offset by the seed.
inline int noiseRowHash(int seedInt, float seed, int iy)
{
    return truncateToInt(static_cast<float>(noiseHash16(seedInt ^ iy)) + seed);
}
