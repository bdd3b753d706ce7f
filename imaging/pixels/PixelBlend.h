#pragma once

#include "FloatToInt.h"
#include "PackedColor.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Compositing rules on single A,R,G,B pixels (not premultiplied). A pixel is
// addressed by its first byte; a PackedColor has the same byte order.
namespace PixelBlend
{
    // v / 255 rounded, exact for 0 <= v <= 255 * 255.
    constexpr int div255(int v)
    {
        return (v + ((v + 128) >> 8) + 128) >> 8;
    }

    constexpr std::array<float, 256> makeReciprocals()
    {
        std::array<float, 256> table {};
        for (int a = 1; a < 256; ++a)
            table[static_cast<size_t>(a)] = static_cast<float>(1.0 / a);
        return table;
    }

    // 1 / a divided in double and kept in single precision, for a in 1..255
    // (0 for a = 0).
    inline constexpr std::array<float, 256> reciprocals = makeReciprocals();

    inline uint8_t clampToByte(float v)
    {
        return static_cast<uint8_t>(std::clamp(truncateToInt(v), 0, 255));
    }

    // Weighted sum of two colour bytes scaled by a reciprocal, truncated.
    inline uint8_t weighted(int a, int weightA, int b, int weightB, float reciprocal)
    {
        return clampToByte(static_cast<float>(a * weightA + b * weightB) * reciprocal);
    }

    // Source-over of the colour c, whose own alpha is the coverage, onto pixel p.
    inline void blendColourOverPixel(uint8_t* p, PackedColor c)
    {
        const int s = alphaOf(c);
        if (s == 0)
            return;
        if (s == 255)
        {
            storePixel(p, c);
            return;
        }
        const int k = div255((255 - s) * p[0]);
        const int a = s + k;
        const float r = reciprocals[a];
        p[0] = static_cast<uint8_t>(a);
        p[1] = weighted(redOf(c), s, p[1], k, r);
        p[2] = weighted(greenOf(c), s, p[2], k, r);
        p[3] = weighted(blueOf(c), s, p[3], k, r);
    }

    // Source-over of s onto d with the coverage g (0..255) in place of the
    // source's own alpha.
    inline void blendPixelOver(uint8_t* d, const uint8_t* s, int g)
    {
        if (g == 255)
        {
            std::copy(s, s + 4, d);
            return;
        }
        const int k = div255((255 - g) * d[0]);
        const int a = g + k;
        if (a == 0)
        {
            storePixel(d, 0);
            return;
        }
        const float r = reciprocals[a];
        d[0] = static_cast<uint8_t>(a);
        d[1] = weighted(s[1], g, d[1], k, r);
        d[2] = weighted(s[2], g, d[2], k, r);
        d[3] = weighted(s[3], g, d[3], k, r);
    }

    // The coverage of a source alpha scaled by an opacity, both 0..255: x / 255 rounded.
    constexpr int scaledCoverage(int alpha, int opacity)
    {
        const int x = alpha * opacity + 128;
        return (x + (x >> 8)) >> 8;
    }

    // Source-over of src onto dst with the source alpha first scaled by the opacity (0..255).
    inline void blendPixelOverWithOpacity(uint8_t* dst, const uint8_t* src, int opacity)
    {
        const int b = scaledCoverage(src[0], opacity);
        if (b != 0)
            blendPixelOver(dst, src, b);
    }

    // A byte moved toward c by t as p + (c - p) * t, truncated and clamped. Equal to
    // trunc(c * t + p * (1 - t)) in exact arithmetic, and in single precision it never
    // leaves the range between p and c for t in 0..1: a byte mixed with an equal byte
    // stays as it was, so an opaque pixel stays opaque.
    inline uint8_t mixedByte(int p, int c, float t)
    {
        return clampToByte(static_cast<float>(p) + static_cast<float>(c - p) * t);
    }

    // Every byte of p moves toward c by t.
    inline void mixColourIntoPixel(uint8_t* p, PackedColor c, float t)
    {
        p[1] = mixedByte(p[1], redOf(c), t);
        p[2] = mixedByte(p[2], greenOf(c), t);
        p[3] = mixedByte(p[3], blueOf(c), t);
        p[0] = mixedByte(p[0], alphaOf(c), t);
    }
} // namespace PixelBlend
