#pragma once

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

// Truncation toward zero that stays defined for every input: NaN gives 0 and
// values beyond the int range are held at its ends. Geometry computed from
// degenerate boxes or sizes must never turn into undefined integer conversions.
inline int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The same for a float, converted directly where it is well inside the int range.
inline int truncateToInt(float value)
{
    if (value > -2147483648.0f && value < 2147483648.0f)
        return static_cast<int>(value);
    return truncateToInt(static_cast<double>(value));
}

// A double as a float when it is finite and inside the float range, where the
// conversion is defined; none otherwise.
inline std::optional<float> finiteFloat(double value)
{
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}
