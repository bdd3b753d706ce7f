/*
 * Gives the height of a curled strip at a picture point, adding a lift toward the ends of the long
 * axis to a lift at the four corners.
 */
#include "PhotoStrips.h"

#include <algorithm>
#include <cmath>

float PhotoStrips::curlHeight(const PhotoStripsPlacement& strip, juce::Point<float> point)
{
    float u = point.x;
    float v = point.y;
    strip.pointToUnit(u, v);
    const float du = std::abs(u - 0.5f);
    const float dv = std::abs(v - 0.5f);
    const float exponent = strip.curlExponent + 2.0f;

    // At curlSpread 0.5 the corner lift is already full where du * dv reaches 0.125, half its
    // value at the very corner.
    const float corner = std::min(du * dv / (strip.curlSpread * 0.25f), 1.0f);
    const float cornerLift = std::pow(corner, exponent) * strip.edgeCurl * 0.5f;

    // 0 across the middle of the strip's long axis, 1 at its two ends.
    const float along = strip.size.x > strip.size.y ? 2.0f * du : 2.0f * dv;
    const float endLift = std::pow(along, exponent);

    return (strip.curl * 0.75f * endLift + cornerLift) * 7.0f;
}
