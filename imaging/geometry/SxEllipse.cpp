/*
 * Converts between an ellipse's own radius units and image points, for handles and hit tests. The
 * hit test reads the sines, cosines and reciprocal radii cached by updateTrig, while the handles
 * use the radii directly, so a skipped update leaves the two out of step.
 */
#include "SxEllipse.h"

#include "PointUtilities.h"

#include <cmath>

void SxEllipse::updateTrig()
{
    cosRotation = std::cos(rotation);
    sinRotation = std::sin(rotation);
    cosInverse = std::cos(-rotation);
    sinInverse = std::sin(-rotation);
    invRx = 1.0 / rx;
    invRy = 1.0 / ry;
}

void SxEllipse::localToImage(juce::Point<float>& p) const
{
    float x = p.x * rx;
    float y = p.y * ry;
    if (rotation != 0.0)
    {
        // Kept apart until y is computed, because that still needs the unturned x.
        const float turnedX = static_cast<float>(x * cosInverse + y * sinInverse);
        y = static_cast<float>(y * cosInverse - x * sinInverse);
        x = turnedX;
    }
    p = { x + center.x, y + center.y };
}

juce::Point<float> SxEllipse::getCornerHandle(int index) const
{
    // Bit 0 of the index picks right over left, and indices from 2 up are the bottom pair.
    juce::Point<float> p { (index & 1) != 0 ? 1.0f : -1.0f, index < 2 ? -1.0f : 1.0f };
    localToImage(p);
    return p;
}

juce::Point<float> SxEllipse::getHandlePoint(int index) const
{
    static constexpr int sideCorners[4][2] = { { 0, 1 }, { 1, 3 }, { 2, 3 }, { 0, 2 } };
    if (index < 0 || index > 3)
        return {};
    return midPoint(getCornerHandle(sideCorners[index][0]), getCornerHandle(sideCorners[index][1]));
}

double SxEllipse::normalizedDistance(juce::Point<float> p) const
{
    double dx = static_cast<double>(p.x) - center.x;
    double dy = static_cast<double>(p.y) - center.y;
    if (rotation != 0.0)
    {
        // Undoes the turn made by localToImage, so the offset can be divided by the radii along
        // the ellipse's own axes.
        const double turnedY = cosRotation * dy - sinRotation * dx;
        dx = cosRotation * dx + sinRotation * dy;
        dy = turnedY;
    }
    const double ny = dy * invRy;
    const double nx = dx * invRx;
    return std::sqrt(ny * ny + nx * nx);
}

bool SxEllipse::containsPoint(juce::Point<float> p) const
{
    // 1 - min(1, max(c, 0)) > 0 holds exactly when c < 1; a NaN c (no usable
    // radius or a feather of 1 on the rim) is outside.
    const float c = static_cast<float>((normalizedDistance(p) - feather) / (1.0 - feather));
    return c < 1.0f;
}
