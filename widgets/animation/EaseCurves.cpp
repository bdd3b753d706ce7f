/*
 * Computes one eased value from a curve number, with no state between calls. ease turns the time
 * into a fraction, picks the formula and adds the scaled change c to the start b, so a negative c
 * works the same way. The bounce and elastic curves share two helpers, and their in and in-out
 * forms are mirrored or halved from these.
 */
#include "EaseCurves.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // The back curves' overshoot and its in-out variants.
    constexpr float s = 1.70158f;
    // One more than the overshoot, so the cubic reaches exactly 1 at the end. Back in dips to
    // about -0.1 of c near u = 0.42.
    constexpr float s1 = 2.70158f;
    constexpr float s2 = 2.5949094f;
    constexpr float s3 = 3.5949094f;

    // Bounce out from 0 to c.
    float bounce(float t, float c, float d)
    {
        // Four parabolas that meet at c, with low points at 0, 0.75, 0.9375 and 0.984375 of c. For
        // u = 0.5 the second applies: w is about -0.045, giving 0.765625 of c.
        const float u = t / d;
        if (u < 0.36363637f)
            return c * (7.5625f * u * u);
        if (u < 0.72727275f)
        {
            const float w = u - 0.54545456f;
            return c * (7.5625f * w * w + 0.75f);
        }
        if (static_cast<double>(u) < 2.5 / 2.75)
        {
            const float w = u - 0.8181818f;
            return c * (7.5625f * w * w + 0.9375f);
        }
        const float w = u - 0.95454544f;
        return c * (7.5625f * w * w + 0.984375f);
    }

    // c · 2^(exponent) · sin((w · d − p/4) · 2π / p), in double.
    double elasticTerm(float c, float exponent, float w, float d, float p)
    {
        const float phase = w * d - p / 4.0f;
        return static_cast<double>(c) * std::pow(2.0, static_cast<double>(exponent)) *
               std::sin(static_cast<double>(phase) * twoPi / static_cast<double>(p));
    }
} // namespace

float ease(int easingType, float t, float b, float c, float d)
{
    const float u = t / d;
    // Runs from 0 to 2, so the in-out curves change halves at 1: t = 75 of d = 300 gives u = 0.25
    // and v = 0.5.
    const float v = t / (d / 2.0f);

    switch (easingType)
    {
    case 0:
        return b + c - c * std::cos(u * halfPi);
    case 1:
        return b + c * std::sin(u * halfPi);
    case 2:
        return b - c / 2.0f * (std::cos(pi * u) - 1.0f);
    case 3:
        return b + c * u * u;
    case 4:
        return b - c * u * (u - 2.0f);
    case 5:
        if (v < 1.0f)
            return b + c / 2.0f * v * v;
        return b - c / 2.0f * ((v - 1.0f) * (v - 3.0f) - 1.0f);
    case 6:
        // Needs t no greater than d, as beyond it the square root is of a negative number.
        return b - c * (std::sqrt(1.0f - u * u) - 1.0f);
    case 7:
        return b + c * std::sqrt(1.0f - (u - 1.0f) * (u - 1.0f));
    case 8:
        if (v < 1.0f)
            return b - c / 2.0f * (std::sqrt(1.0f - v * v) - 1.0f);
        return b + c / 2.0f * (std::sqrt(1.0f - (v - 2.0f) * (v - 2.0f)) + 1.0f);
    case 9:
        return b + c * u * u * (s1 * u - s);
    case 10:
    {
        const float w = u - 1.0f;
        return b + c * (w * w * (s1 * w + s) + 1.0f);
    }
    case 11:
        if (v < 1.0f)
            return b + c / 2.0f * v * v * (s3 * v - s2);
        else
        {
            const float w = v - 2.0f;
            return b + c / 2.0f * (w * w * (s3 * w + s2) + 2.0f);
        }
    case 12:
    {
        // At t = 0 the formula would still be off by c / 2048, so the start is returned directly.
        if (t == 0.0f)
            return b;
        if (u == 1.0f)
            return b + c;
        const float w = u - 1.0f;
        return static_cast<float>(static_cast<double>(b) - elasticTerm(c, 10.0f * w, w, d, 0.3f * d));
    }
    case 13:
    {
        if (t == 0.0f)
            return b;
        if (u == 1.0f)
            return b + c;
        return static_cast<float>(static_cast<double>(b + c) + elasticTerm(c, -10.0f * u, u, d, 0.3f * d));
    }
    case 14:
    {
        if (t == 0.0f)
            return b;
        if (v == 2.0f)
            return b + c;
        // Both halves give b + c / 2 at w = 0, where the sine is -1, so the curve has no jump
        // there.
        const float w = v - 1.0f;
        const float p = 0.45f * d;
        if (v < 1.0f)
            return static_cast<float>(static_cast<double>(b) - elasticTerm(c / 2.0f, 10.0f * w, w, d, p));
        return static_cast<float>(static_cast<double>(b + c) + elasticTerm(c / 2.0f, -10.0f * w, w, d, p));
    }
    // Bounce out run backwards in time and taken from the end value.
    case 15:
        return b + c - bounce(d - t, c, d);
    case 16:
        return b + bounce(t, c, d);
    case 17:
        // Each half runs a whole bounce at double speed and half height: t = d / 4 gives (1 -
        // 0.765625) / 2, about 0.117 of c.
        if (t < d / 2.0f)
            return b + (c - bounce(d - 2.0f * t, c, d)) / 2.0f;
        return b + c / 2.0f + bounce(2.0f * t - d, c, d) / 2.0f;
    default:
        return b + c * u;
    }
}
