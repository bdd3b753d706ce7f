#pragma once

#include <climits>
#include <cmath>

// Filter numbers of scaled drawing, as callers pass them.
namespace ScaleFilter
{
    constexpr int nearest = 0;
    constexpr int bilinear = 1;
    constexpr int bicubic = 2;
    constexpr int boxAverage = 3;
    constexpr int automatic = 4;
    // SxImageRgbaBytes: bilinear as well.
    constexpr int bilinearToo = 5;
    // SxImageAlphaByte::resize: new size, all values 0, nothing drawn.
    constexpr int clearOnly = 50;
} // namespace ScaleFilter

// Keys' cubic convolution weight with a = -0.5.
inline float keysCubicWeight(float x)
{
    const float a = std::fabs(x);
    if (a < 1.0f)
        return 1.5f * a * a * a - 2.5f * a * a + 1.0f;
    return -0.5f * a * a * a + 2.5f * a * a - 4.0f * a + 2.0f;
}

// Truncation toward zero as the processor does it: a value outside the int
// range (or NaN) becomes the smallest int.
inline int truncateOrLowest(float value)
{
    if (!(value > static_cast<float>(INT_MIN) - 1.0f && value < static_cast<float>(INT_MAX)))
        return INT_MIN;
    return static_cast<int>(value);
}
