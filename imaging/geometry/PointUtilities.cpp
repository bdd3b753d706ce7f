/*
 * Plain point arithmetic in image coordinates, where the rescaling functions work out a complete
 * result first and write it back only when it is usable.
 */
#include "PointUtilities.h"

#include <algorithm>
#include <cmath>

namespace
{
    juce::Point<float> scaledBy(juce::Point<float> p, float k)
    {
        return { static_cast<float>(static_cast<double>(p.x) * k), static_cast<float>(static_cast<double>(p.y) * k) };
    }

    juce::Point<float> rescaled(juce::Point<float> p, juce::Point<float> to, juce::Point<float> from, int mode)
    {
        const float kx = to.x / from.x;
        const float ky = to.y / from.y;
        switch (mode)
        {
        case rescaleStretch:
            return { kx * p.x, ky * p.y };
        case rescaleFill:
            return scaledBy(p, std::max(kx, ky));
        case rescaleFit:
            return scaledBy(p, std::min(kx, ky));
        // The spare space is split evenly on both sides: from 200 x 100 to 400 x 400 the factors
        // are 2 and 4, k is 2, the vertical offset is (400 - 200) / 2 = 100, and (10, 10) lands on
        // (20, 120).
        case rescaleFitCentre:
        {
            const float k = std::min(kx, ky);
            const juce::Point<float> scaled = scaledBy(p, k);
            return { static_cast<float>((to.x - static_cast<double>(from.x) * k) * 0.5 + scaled.x),
                     static_cast<float>((to.y - static_cast<double>(from.y) * k) * 0.5 + scaled.y) };
        }
        default:
            return p;
        }
    }
} // namespace

void rescalePoint(juce::Point<float>& p, juce::Point<float> to, juce::Point<float> from, int mode)
{
    const juce::Point<float> result = rescaled(p, to, from, mode);
    // Both coordinates are tested together, so p is never left with one axis mapped and the other
    // not.
    if (std::isfinite(result.x) && std::isfinite(result.y))
        p = result;
}

void rescaleSize(juce::Point<float>& size, juce::Point<float> to, juce::Point<float> from, int mode)
{
    rescalePoint(size, to, from, mode == rescaleFitCentre ? rescaleFit : mode);
}

juce::Point<float> rotatePoint(juce::Point<float> p, float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // With y pointing down, a quarter turn takes (1, 0) to (0, -1), which is up on screen.
    return { p.x * c + p.y * s, p.y * c - p.x * s };
}

juce::Point<float> midPoint(juce::Point<float> a, juce::Point<float> b)
{
    return { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f };
}

float pointDistance(juce::Point<float> a, juce::Point<float> b)
{
    return std::sqrt(square(b.y - a.y) + square(b.x - a.x));
}
