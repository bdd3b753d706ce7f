#include "LensDisplace.h"

#include "FloatToInt.h"
#include "SxImageAlphaFloat.h"

#include <algorithm>

namespace
{
    float displaceAxis(float position, float centre, float value, float strength, int size)
    {
        const float fromCentre = position - centre;
        const float moved = (fromCentre + centre) + (0.0f - value * (fromCentre / centre) * 2.75f * strength);
        if (moved < 0.0f)
            return 0.0f;
        if (moved >= static_cast<float>(size))
            return static_cast<float>(size - 1);
        return moved;
    }
}

juce::Point<float> lensDisplace(float x, float y, const SxImageAlphaFloat& map, float strength)
{
    if (map.isEmpty())
        return { x, y };
    const auto centreX = static_cast<float>(static_cast<double>(map.width) * 0.5);
    const auto centreY = static_cast<float>(static_cast<double>(map.height) * 0.5);
    const int column = std::clamp(truncateToInt(x), 0, map.width - 1);
    const int row = std::clamp(truncateToInt(y), 0, map.height - 1);
    const float value = map.getRow(row)[column];
    return { displaceAxis(x, centreX, value, strength, map.width),
             displaceAxis(y, centreY, value, strength, map.height) };
}
