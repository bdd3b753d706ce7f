/*
 * Scales a vector in place by the reciprocal of its length.
 */
#include "SxVec3.h"

#include <cmath>

float SxVec3::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return length;
}
