/*
 * Computes halftone dot heights from a position in the cell and gathers the functions in one
 * constant table, so that a spot can be picked by index and called through its pointer.
 */
#include "HalftoneSpots.h"

#include <cmath>

namespace
{
    // Squared distance to the corner (1, 1), less 1: -1 at the corner itself and 0 at (1, 0).
    double cornerDistance(double ax, double ay)
    {
        return (ax - 1.0) * (ax - 1.0) + (ay - 1.0) * (ay - 1.0) - 1.0;
    }
} // namespace

double spotRound(double x, double y)
{
    return 1.0 - (x * x + y * y);
}

double spotLine(double, double y)
{
    return std::fabs(y);
}

double spotDiamond(double x, double y)
{
    const double s = std::fabs(x) + std::fabs(y);
    // Both branches give 0.5 at s = 1, so the height has no step there; it reaches 1 at the
    // corners, where s = 2.
    if (s <= 1.0)
        return 0.25 * 2.0 * s * s;
    return 0.25 * (2.0 * s * s - 4.0 * (s - 1.0) * (s - 1.0));
}

double spotEuclideanDot(double x, double y)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax + ay <= 1.0)
        return 1.0 - (x * x + y * y);
    return cornerDistance(ax, ay);
}

double spotPsDiamond(double x, double y)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double s = ax + ay;
    if (s <= 0.75)
        return 1.0 - (x * x + y * y);
    // y weighs less than x in this band: (0.5, 0.3) gives 0.272, but (0.3, 0.5) gives 0.32.
    if (s <= 1.23)
        return 1.0 - (0.76 * ay + ax);
    return cornerDistance(ax, ay);
}

const HalftoneSpot halftoneSpotTable[halftoneSpotCount] = {
    { "Round", spotRound, { 0.22, 0.5, 0.9 }, 0 },
    { "Line", spotLine, { 0.15, 0.5, 0.8 }, 0 },
    { "Diamond", spotDiamond, { 0.15, 0.5, 0.8 }, 1 },
    { "PS Square (Euclidean Dot)", spotEuclideanDot, { 0.15, 0.5, 0.9 }, 0 },
    { "PS Diamond", spotPsDiamond, { 0.15, 0.5, 0.9 }, 0 },
};
