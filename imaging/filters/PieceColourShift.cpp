/*
 * Derives repeatable pseudo-random values from integers: the inputs are hashed, the hash takes one
 * SeededRandom step, and the result becomes either a colour curve's shift or a returned float.
 * Both entry points overwrite the calling thread's tile generator state.
 */
#include "PieceColourShift.h"

#include "FloatToInt.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Unsigned arithmetic wraps modulo 2^32, so negative inputs are well defined too.
    uint32_t product32(int a, uint32_t p, uint32_t q)
    {
        return (static_cast<uint32_t>(a) + p) * (static_cast<uint32_t>(a) + q);
    }

    // Weight of the shift at each level: 0 at both ends, 1 in the middle.
    float curveWeight(int j)
    {
        const float pi = 3.1415927f;
        if (j < 128)
            return static_cast<float>((1.0 - std::cos(static_cast<double>(static_cast<float>(j) / 128.0f * pi))) / 2.0);
        // Counting from 127 lets j = 255 reach the full angle pi and so weight 0.
        const double angle = static_cast<double>(static_cast<float>(j - 127) / 128.0f * pi);
        return static_cast<float>(1.0 - (1.0 - std::cos(angle)) / 2.0);
    }

    void fillCurve(std::vector<uint8_t>& curve, float shift)
    {
        curve.assign(256, 0);
        for (int j = 0; j < 256; ++j)
            curve[static_cast<size_t>(j)] = static_cast<uint8_t>(
                std::clamp(truncateToInt(shift * curveWeight(j) + static_cast<float>(j)), 0, 255));
    }
} // namespace

void randomPieceColourShift(int pieceIndex, float amount1, float amount2, float amount3, std::vector<uint8_t>& curve1,
                            std::vector<uint8_t>& curve2, std::vector<uint8_t>& curve3)
{
    const uint32_t e = product32(pieceIndex, 60138, 43981);
    const struct
    {
        uint64_t constant;
        float amount;
        std::vector<uint8_t>& curve;
    } channels[] = { { 0x53D3358, amount1, curve1 }, { 0x53D8F3B, amount2, curve2 }, { 0x53DEB20, amount3, curve3 } };

    uint64_t state = 0;
    for (const auto& channel : channels)
    {
        state = SeededRandom::step(e ^ channel.constant);
        const float u = SeededRandom::valueOf(state);
        // A draw of 1 with amount 1 gives a shift of 0.35 * 128 = 44.8; level 64, with weight 0.5,
        // then becomes 64 + 22.4, truncated to 86.
        fillCurve(channel.curve, (u * 0.7f - 0.35f) * (channel.amount * 128.0f));
    }
    // This does not mark the thread as seeded, so an unseeded thread's next draw still mixes in
    // system bits.
    setTileRandomState(static_cast<int64_t>(state));
}

float pointRandomFloat(int a, int b)
{
    // Separate offsets for a and b make the points (1, 2) and (2, 1) hash differently.
    const uint64_t state = SeededRandom::step(product32(a, 18862, 4660) ^ product32(b, 43981, 60138));
    setTileRandomState(static_cast<int64_t>(state));
    return SeededRandom::valueOf(state);
}
