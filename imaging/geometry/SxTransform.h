#pragma once

#include "SxBounds.h"

class SxImageAlphaByte;

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// A rotated rectangle: centre, size and orientation, with its four corners and
// the coefficients of the inverse map from image points to the unit square.
// After changing centre, size or orientation, call updateCorners() before any
// other operation.
//
// Corners: C0 (-1/2, -1/2), C1 (-1/2, +1/2), C2 (+1/2, -1/2), C3 (+1/2, +1/2) in
// (width axis, height axis) units from the centre; the width axis is
// (cos, -sin) and the height axis (sin, cos), so a positive orientation turns
// counter-clockwise on screen. At orientation 0, C0 is the top-left corner.
class SxTransform
{
public:
    SxTransform() = default;
    SxTransform(const SxTransform&) = default;
    SxTransform& operator=(const SxTransform&) = default;
    virtual ~SxTransform() = default;

    virtual void updateCorners();

    // Moves the centre with rescalePoint and scales the size by the same rule
    // without the centring offset. Corners are not recomputed. A result that
    // would not be finite, or a size that would become zero, keeps its value.
    virtual void rescale(juce::Point<float> toSize, juce::Point<float> fromSize, int mode);

    juce::Point<float> getCorner(int index) const { return corners[index & 3]; }

    // The box of the four corners in whole pixels.
    SxBounds getBounds() const;

    void pointToUnit(float& x, float& y) const;
    void unitToPoint(float& u, float& v) const;

    // 1 inside, falling off linearly over one pixel outside each edge, and 0 on
    // the right and bottom edges themselves.
    float coverageAt(float x, float y) const;
    bool contains(juce::Point<float> point) const { return coverageAt(point.x, point.y) != 0.0f; }

    // Accumulates the antialiased coverage into dst, screen style, so that
    // overlapping items never exceed 255. Recomputes the corners first.
    void renderMask(SxImageAlphaByte& dst);
    // The same for a picture of pictureWidth x pictureHeight pixels of which dst
    // holds only the part whose top-left pixel is origin; what falls outside
    // dst is left out.
    void renderMask(SxImageAlphaByte& dst, int pictureWidth, int pictureHeight, juce::Point<int> origin);

    // Maps the mask src into the item (bilinear) and accumulates it into dst
    // like renderMask, within clip when given, scaled by opacity (0..1).
    void renderMaskFrom(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxBounds* clip, float opacity);

    // The box of the common area of the two rectangles; empty when they share none.
    SxBounds intersectionBounds(const SxTransform& other) const;
    bool overlaps(const SxTransform& other) const;

    // Rubber-band test: a corner inside the rectangle, or edges crossing it.
    bool intersectsRect(const SxBounds& rect) const;

    // Drags corner handle 0..3 (the opposite corner stays) or edge handle 4..7
    // (top, bottom, left, right at orientation 0) to point. Sizes never go below
    // minSize; keepAspect keeps the ratio for corners and resizes symmetrically
    // for edges. Corners are not recomputed.
    void resizeByHandle(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize);

    juce::Point<float> center;
    double orientation = 0.0;
    juce::Point<float> size { 100.0f, 100.0f };
    juce::Point<float> corners[4];
    float shearU = 0.0f;
    float warpU = 0.0f;
    float warpV = 0.0f;
    juce::Point<float> origin;
    float invEdgeLength = 0.0f;
    float edgeDirX = 0.0f;
    float edgeDirY = 0.0f;
    float invHeightScale = 0.0f;

protected:
    // A size the inverse map can work with: both extents finite and not zero.
    static bool isUsableSize(juce::Point<float> extent);
    static bool isFinitePoint(juce::Point<float> p);

    // Takes the new values that are usable and keeps the current ones otherwise,
    // so that a degenerate frame or stored value never spreads NaN or infinity.
    void takeUsableValues(juce::Point<float> newCenter, juce::Point<float> newSize, double newOrientation);

private:
    // The box of pixels of a width x height map that the item may cover (recomputes the corners).
    SxBounds maskBox(int width, int height);
    void resizeByCorner(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize);
    void resizeByEdge(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize);
    // Takes a settled size and its centre unless the centre ran out of range.
    void applyResize(juce::Point<float> newSize, juce::Point<float> newCenter);
};

inline void SxTransform::pointToUnit(float& x, float& y) const
{
    const float dx = x - origin.x;
    const float dy = y - origin.y;
    const float vr = (edgeDirX * dy - edgeDirY * dx) * invHeightScale;
    const float along = (edgeDirX * dx + edgeDirY * dy) * invEdgeLength;
    const float n = along + shearU * vr;
    // Without warp both divisors are exactly 1 for finite values, and the quotients the values themselves.
    if (warpU == 0.0f && warpV == 0.0f && std::isfinite(n) && std::isfinite(vr))
    {
        x = n;
        y = vr;
        return;
    }
    x = static_cast<float>(static_cast<double>(n) / (1.0f + warpU * vr));
    y = static_cast<float>(static_cast<double>(vr) / (1.0f + warpV * n));
}
