/*
 * Turns a rotated rectangle, given by centre, size and orientation, into four corners and the
 * coefficients of the inverse map, and builds mask rendering, overlap tests and handle dragging on
 * them. updateCorners() links the two halves: rescale(), takeUsableValues() and the resize methods
 * change just the placement, so corners and map stay old until it runs. The mask renderers run it
 * themselves through maskBox(), while the overlap tests and coordinate conversions use the corners
 * and map as they stand. At orientation 0, with y growing downward, corners 0 to 3 are top left,
 * bottom left, top right and bottom right.
 */
#include "SxTransform.h"

#include "ConvexPolygonIntersection.h"
#include "FloatToInt.h"
#include "InverseUnitMap.h"
#include "PointUtilities.h"
#include "SxImageAlphaByte.h"
#include "SxSegment.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
    // Fade of the coverage outside one edge pair, 0 inside, 1 at a pixel beyond.
    float edgeFade(float unit, float extent)
    {
        // unit runs from 0 to 1 across the extent, so the overshoot times the extent is a distance
        // in pixels: 1.005 on an extent of 100 fades by 0.5. NaN fails the comparisons and gives
        // 0.
        if (unit < 0.5f)
            return unit < 0.0f ? std::fmin(-unit * extent, 1.0f) : 0.0f;
        return unit > 1.0f ? std::fmin((unit - 1.0f) * extent, 1.0f) : 0.0f;
    }

    float signOf(float value)
    {
        return value < 0.0f ? -1.0f : 1.0f;
    }

    float dot(juce::Point<float> a, juce::Point<float> b)
    {
        return a.x * b.x + a.y * b.y;
    }

    // A dragged extent the map can work with: the proposal, else the minimum,
    // else the extent it had; none when all three are degenerate.
    std::optional<float> settledExtent(float proposed, float minimum, float previous)
    {
        // With a minimum of 0, dragging past the opposite side proposes 0, so both first
        // candidates fail and the previous extent stays.
        for (const float candidate : { proposed, minimum, previous })
            if (std::isfinite(candidate) && candidate > 0.0f)
                return candidate;
        return std::nullopt;
    }

    // Screen-style accumulation of a coverage byte into a mask byte.
    uint8_t accumulate(uint8_t mask, int alpha)
    {
        // Mask 100 with alpha 128 gives 100 + 128 * 155 / 255 = 177. For an alpha of 0 to 255 the
        // sum cannot pass 255.
        return static_cast<uint8_t>(mask + alpha * (255 - mask) / 255);
    }

    // Offsets t from the row's first pixel at which lo <= start + slope * t <= hi,
    // as a closed interval; empty when first > second.
    struct Interval
    {
        double first, second;

        bool isEmpty() const { return first > second; }
        Interval meet(Interval other) const { return { std::max(first, other.first), std::min(second, other.second) }; }
    };

    // A start of -0.5 and a slope of 0.25 stay within 0..1 for t from 2 to 6. A negative slope
    // yields the ends in reverse, hence the min and max. With no slope the start alone decides
    // between the whole row, written as +-1e18, and nothing.
    Interval solveLinear(double start, double slope, double lo, double hi)
    {
        // The inner range turns round when the shape is thinner than its margins: an extent of 0.8
        // has a margin of 0.625, giving 0.625..0.375.
        if (lo > hi)
            return { 1.0, 0.0 };
        if (slope == 0.0)
            return lo <= start && start <= hi ? Interval { -1e18, 1e18 } : Interval { 1.0, 0.0 };
        const double a = (lo - start) / slope;
        const double b = (hi - start) / slope;
        return { std::min(a, b), std::max(a, b) };
    }

    int clampTo(double value, int lo, int hi)
    {
        // The negated test also sends NaN to lo. Both limits are checked before the cast because
        // converting a double outside the int range is undefined.
        if (!(value >= lo))
            return lo;
        if (value > hi)
            return hi;
        return static_cast<int>(value);
    }

    // The pixels [x0, x1] of one mask row split by what the coverage can be:
    // [outerStart, innerStart) and [innerEnd, outerEnd) need the exact coverage,
    // [innerStart, innerEnd) lies safely inside (coverage exactly 1) and the rest
    // safely outside (coverage exactly 0). For a rectangle the unit map is affine
    // along a row, so the ends of the row give the whole row; the spans keep
    // half a pixel and one more whole pixel clear of every boundary.
    struct RowSpans
    {
        int outerStart, innerStart, innerEnd, outerEnd;

        // Every pixel evaluated exactly.
        RowSpans(int x0, int x1) : outerStart(x0), innerStart(x1 + 1), innerEnd(x1 + 1), outerEnd(x1 + 1) {}

        RowSpans(const SxTransform& t, int y, int x0, int x1) : RowSpans(x0, x1)
        {
            // A single pixel has no length to derive a slope from; like the early return below,
            // this keeps the exact evaluation set up by the delegated constructor.
            if (x1 <= x0)
                return;
            float u0 = static_cast<float>(x0), v0 = static_cast<float>(y);
            float u1 = static_cast<float>(x1), v1 = static_cast<float>(y);
            t.pointToUnit(u0, v0);
            t.pointToUnit(u1, v1);
            if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1))
                return;
            const double length = x1 - x0;
            const double uSlope = (static_cast<double>(u1) - u0) / length;
            const double vSlope = (static_cast<double>(v1) - v0) / length;
            // Pixel distances become unit distances by dividing by the extent. A width of 100
            // gives marginU 0.005 and fadeU 0.015, which is the one-pixel fade plus the margin.
            const double marginU = 0.5 / t.size.x, marginV = 0.5 / t.size.y;
            const double fadeU = 1.0 / t.size.x + marginU, fadeV = 1.0 / t.size.y + marginV;

            const Interval outer =
                solveLinear(u0, uSlope, -fadeU, 1.0 + fadeU).meet(solveLinear(v0, vSlope, -fadeV, 1.0 + fadeV));
            const Interval inner =
                solveLinear(u0, uSlope, marginU, 1.0 - marginU).meet(solveLinear(v0, vSlope, marginV, 1.0 - marginV));
            if (outer.isEmpty())
            {
                // Equal bounds make all three spans empty, so the row is left untouched.
                outerStart = innerStart = innerEnd = outerEnd = x0;
                return;
            }
            // The outer span is rounded outward and the inner one inward, with exclusive ends.
            // From x0 = 0, an outer interval of 3.4..9.2 gives [2, 12), and an inner one of
            // 4.4..8.2 gives [6, 8). Clamping each bound against the one before it keeps the four
            // in order even when the inner span vanishes.
            outerStart = clampTo(x0 + std::floor(outer.first) - 1.0, x0, x1 + 1);
            outerEnd = clampTo(x0 + std::ceil(outer.second) + 2.0, outerStart, x1 + 1);
            if (inner.isEmpty())
            {
                innerStart = innerEnd = outerEnd;
                return;
            }
            innerStart = clampTo(x0 + std::ceil(inner.first) + 1.0, outerStart, outerEnd);
            innerEnd = clampTo(x0 + std::floor(inner.second), innerStart, outerEnd);
        }

        // Rectangles of positive size, whose unit map is affine up to rounding.
        static bool applies(const SxTransform& t)
        {
            // For an exact rectangle the shear and warp terms are zero; float corners leave small
            // residues, which this limit tolerates. Shapes that fail, including those with a
            // negative extent, are evaluated pixel by pixel.
            constexpr float affineLimit = 1e-4f;
            return std::isfinite(t.size.x) && std::isfinite(t.size.y) && t.size.x > 0.0f && t.size.y > 0.0f &&
                   std::fabs(t.shearU) < affineLimit && std::fabs(t.warpU) < affineLimit &&
                   std::fabs(t.warpV) < affineLimit;
        }
    };

    ConvexPolygonIntersection::Quad contour(const SxTransform& t)
    {
        const auto corner = [&t](int i) { return t.getCorner(i).toDouble(); };
        // The order 0, 1, 3, 2 walks round the outline; index order would cross over itself
        // between corners 1 and 2.
        return { corner(0), corner(1), corner(3), corner(2) };
    }
} // namespace

bool SxTransform::isUsableSize(juce::Point<float> extent)
{
    // Negative extents are accepted, but a zero one would make updateCorners() divide by zero.
    return isFinitePoint(extent) && extent.x != 0.0f && extent.y != 0.0f;
}

bool SxTransform::isFinitePoint(juce::Point<float> p)
{
    return ::isFinitePoint(p);
}

// Each value is judged separately, so a bad centre does not block a good size. The corners are not
// recomputed.
void SxTransform::takeUsableValues(juce::Point<float> newCenter, juce::Point<float> newSize, double newOrientation)
{
    if (isFinitePoint(newCenter))
        center = newCenter;
    if (isUsableSize(newSize))
        size = newSize;
    if (std::isfinite(newOrientation))
        orientation = newOrientation;
}

void SxTransform::updateCorners()
{
    const double s = std::sin(orientation);
    const double c = std::cos(orientation);
    // (-a, -b) is half the height edge and (d, e) half the width edge. At orientation 0, a 4 x 2
    // shape centred on (10, 10) has b = -1 and d = 2, so corner 0 is (8, 9) and corner 3 is (12,
    // 11).
    const float a = static_cast<float>(-0.5 * size.y * s);
    const float b = static_cast<float>(-0.5 * size.y * c);
    const float d = static_cast<float>(0.5 * size.x * c);
    const float e = static_cast<float>(-0.5 * size.x * s);
    corners[0] = { center.x + a - d, center.y + b - e };
    corners[1] = { center.x - a - d, center.y - b - e };
    corners[2] = { center.x + a + d, center.y + b + e };
    corners[3] = { center.x - a + d, center.y - b + e };

    // The inverse map is taken from the rounded corners, not from size and angle, so it must
    // follow them and matches what unitToPoint() interpolates.
    origin = corners[0];
    const double dx = static_cast<double>(corners[2].x) - corners[0].x;
    const double dy = static_cast<double>(corners[2].y) - corners[0].y;
    invEdgeLength = static_cast<float>(1.0 / std::sqrt(dx * dx + dy * dy));
    edgeDirX = static_cast<float>(invEdgeLength * dx);
    edgeDirY = static_cast<float>(invEdgeLength * dy);

    const InverseUnitMap map = InverseUnitMap::of(corners);
    shearU = map.shearU;
    warpU = map.warpU;
    warpV = map.warpV;
    invHeightScale = invEdgeLength * map.g;
}

void SxTransform::rescale(juce::Point<float> toSize, juce::Point<float> fromSize, int mode)
{
    // Scaling works on copies, so a result that is not finite can be rejected without having
    // damaged the current placement.
    juce::Point<float> movedCenter = center;
    rescalePoint(movedCenter, toSize, fromSize, mode);
    juce::Point<float> scaledSize = size;
    rescaleSize(scaledSize, toSize, fromSize, mode);
    takeUsableValues(movedCenter, scaledSize, orientation);
}

SxBounds SxTransform::getBounds() const
{
    // The starting values also limit the result: left and top cannot exceed 50000, and right and
    // bottom cannot fall below -1. One is taken off the far sides to make them inclusive, so
    // corners at x = 8 and x = 12 give 8..11.
    int l = 50000, t = 50000, r = 0, b = 0;
    for (const juce::Point<float>& p : corners)
    {
        if (static_cast<float>(l) > p.x)
            l = truncateToInt(p.x);
        if (static_cast<float>(t) > p.y)
            t = truncateToInt(p.y);
        if (p.x > static_cast<float>(r))
            r = truncateToInt(p.x);
        if (p.y > static_cast<float>(b))
            b = truncateToInt(p.y);
    }
    return { static_cast<float>(l), static_cast<float>(t), static_cast<float>(r) - 1.0f, static_cast<float>(b) - 1.0f };
}

void SxTransform::unitToPoint(float& u, float& v) const
{
    // v slides along the edges C0->C1 and C2->C3, then u blends between the two points found. Both
    // inputs are overwritten, so they are assigned after the last use.
    const juce::Point<float> left = (corners[1] - corners[0]) * v + corners[0];
    const juce::Point<float> right = (corners[3] - corners[2]) * v + corners[2];
    const juce::Point<float> p = (right - left) * u + left;
    u = p.x;
    v = p.y;
}

float SxTransform::coverageAt(float x, float y) const
{
    float u = x;
    float v = y;
    pointToUnit(u, v);
    const float inside = (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) ? 1.0f : 0.0f;
    const double fu = edgeFade(u, size.x);
    const double fv = edgeFade(v, size.y);
    // The fades multiply, so half a pixel beyond both edges at a corner leaves 0.25. If the map
    // yields NaN, both fades are 0 and the inside test returns 0.
    const double r = (1.0 - fv) * (1.0 - fu);
    return r < 1.0 ? static_cast<float>(r) : inside;
}

SxBounds SxTransform::maskBox(int width, int height)
{
    // The corners come first so that the box and the later coverage tests describe the current
    // placement; rendering therefore changes this object. The widening makes room for the
    // one-pixel fade and for what getBounds() truncates and subtracts.
    updateCorners();
    SxBounds box = getBounds();
    box.expand(2.0f);
    box.clipTo({ 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) });
    return box;
}

void SxTransform::renderMask(SxImageAlphaByte& dst)
{
    renderMask(dst, dst.width, dst.height, { 0, 0 });
}

void SxTransform::renderMask(SxImageAlphaByte& dst, int pictureWidth, int pictureHeight, juce::Point<int> origin)
{
    if (dst.isEmpty())
        return;
    const SxBounds box = maskBox(pictureWidth, pictureHeight);
    // x0 and x1 are picture columns, limited to those dst holds. With origin.x = 100 and a width
    // of 50, these are columns 100 to 149, stored in bytes 0 to 49.
    const int x0 = std::max(truncateToInt(box.left), origin.x);
    const int x1 = std::min(truncateToInt(box.right), origin.x + dst.width - 1);
    const int y1 = origin.y + dst.height - 1;
    if (x0 > x1)
        return;
    // This reads the size and coefficients, so it has to follow maskBox(), which refreshes them.
    const bool affine = RowSpans::applies(*this);
    for (int y = std::max(truncateToInt(box.top), origin.y); y <= box.bottom && y <= y1; ++y)
    {
        // Picture column x is byte x - origin.x of the row.
        uint8_t* row = dst.getRow(y - origin.y);
        const RowSpans spans = affine ? RowSpans(*this, y, x0, x1) : RowSpans(x0, x1);
        const auto blendExactly = [&](int from, int to)
        {
            for (int x = from; x < to; ++x)
            {
                const float c = coverageAt(static_cast<float>(x), static_cast<float>(y));
                uint8_t& mask = row[x - origin.x];
                if (c != 0.0f)
                    mask = accumulate(mask, static_cast<int>(c * 255.0f) & 0xFF);
            }
        };
        blendExactly(spans.outerStart, spans.innerStart);
        // Full coverage accumulates to 255 whatever the mask held, so filling gives the same bytes
        // as blending.
        std::fill(row + (spans.innerStart - origin.x), row + (spans.innerEnd - origin.x), static_cast<uint8_t>(255));
        blendExactly(spans.innerEnd, spans.outerEnd);
    }
}

void SxTransform::renderMaskFrom(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxBounds* clip,
                                 float opacity)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    SxBounds box = maskBox(dst.width, dst.height);
    if (clip != nullptr)
        box.clipTo(*clip);
    // The clip box may reach beyond the mask (or stand in for an all-zero box):
    // only the mask's own pixels are visited.
    const int x0 = std::max(truncateToInt(box.left), 0);
    // Flooring first turns a right edge of -0.5 into -1, which leaves the range empty; plain
    // truncation would give 0 and visit a column.
    const int x1 = std::min(truncateToInt(std::floor(box.right)), dst.width - 1);
    const int y0 = std::max(truncateToInt(box.top), 0);
    const int y1 = std::min(truncateToInt(std::floor(box.bottom)), dst.height - 1);
    const bool scaled = opacity != 1.0f;
    // std::clamp would pass NaN through, and casting the scaled alpha to int would then be
    // undefined.
    const float factor = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    const float srcWidth = static_cast<float>(src.width);
    const float srcHeight = static_cast<float>(src.height);
    const bool affine = RowSpans::applies(*this);

    for (int y = y0; y <= y1; ++y)
    {
        uint8_t* row = dst.getRow(y);
        const RowSpans spans = affine ? RowSpans(*this, y, x0, x1) : RowSpans(x0, x1);
        // The inner span gets no shortcut here because alpha varies with the source; the spans
        // just skip pixels that lie clearly outside.
        for (int x = spans.outerStart; x < spans.outerEnd; ++x)
        {
            float u = static_cast<float>(x);
            float v = static_cast<float>(y);
            pointToUnit(u, v);
            // The source is cut off hard at the edge, without the fade of renderMask(). The
            // negated form skips NaN as well.
            if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
                continue;
            // Inside the unit square the coverage is exactly 1.
            int alpha = src.sample(u * srcWidth, v * srcHeight, 1);
            if (scaled)
                alpha = static_cast<int>(static_cast<float>(alpha) * factor);
            row[x] = accumulate(row[x], alpha);
        }
    }
}

SxBounds SxTransform::intersectionBounds(const SxTransform& other) const
{
    // When the shapes share nothing, no point is added and the box keeps its default state, which
    // overlaps() tests with isEmpty().
    const ConvexPolygonIntersection common(contour(*this), contour(other));
    SxBounds box;
    for (int i = 0; i < common.size(); ++i)
        box.addPoint(common[i].toFloat());
    return box;
}

bool SxTransform::overlaps(const SxTransform& other) const
{
    // Any coverage counts, so corners within the one-pixel fade pass too. The polygon intersection
    // runs only if neither shape covers all corners of the other.
    const auto coversCorners = [](const SxTransform& cover, const SxTransform& item)
    {
        for (const int i : { 0, 2, 1, 3 })
            if (cover.coverageAt(item.corners[i].x, item.corners[i].y) == 0.0f)
                return false;
        return true;
    };
    return coversCorners(*this, other) || coversCorners(other, *this) || !intersectionBounds(other).isEmpty();
}

bool SxTransform::intersectsRect(const SxBounds& rect) const
{
    for (const juce::Point<float>& corner : corners)
        if (rect.contains(corner))
            return true;

    // A shape can cut through the rectangle without having a corner in it, so its edges are tried
    // against the four sides.
    const SxSegment rectEdges[4] = {
        { { rect.left, rect.bottom }, { rect.left, rect.top } },
        { { rect.left, rect.bottom }, { rect.right, rect.bottom } },
        { { rect.right, rect.bottom }, { rect.right, rect.top } },
        { { rect.right, rect.top }, { rect.left, rect.top } },
    };
    SxBounds crossings;
    int crossingCount = 0;
    for (int edge = 0; edge < 4; ++edge)
    {
        // No update() is needed, as intersect() reads just the end points.
        const SxSegment quadEdge(*this, edge);
        for (const SxSegment& rectEdge : rectEdges)
        {
            juce::Point<float> crossing;
            if (quadEdge.intersect(rectEdge, crossing))
            {
                crossings.addPoint(crossing);
                ++crossingCount;
            }
        }
    }
    return crossingCount >= 1 && crossingCount <= 4 && !crossings.isEmpty();
}

// Handles 0 to 3 are the corners, 4 and 5 the edges that change the height, 6 and 7 those that
// change the width; other values do nothing. Call updateCorners() before the next corner drag,
// which measures from the stored corners.
void SxTransform::resizeByHandle(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize)
{
    if (handle >= 0 && handle <= 3)
        resizeByCorner(handle, point, keepAspect, minSize);
    else if (handle >= 4 && handle <= 7)
        resizeByEdge(handle, point, keepAspect, minSize);
}

void SxTransform::resizeByCorner(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize)
{
    const float c = static_cast<float>(std::cos(orientation));
    const float s = static_cast<float>(std::sin(orientation));
    const juce::Point<float> widthAxis(c, -s);
    const juce::Point<float> heightAxis(s, c);
    const float ratio = size.x / size.y;
    // The handle number encodes the side: 2 and 3 lie toward positive width, odd numbers toward
    // positive height.
    const float widthSign = handle >= 2 ? 1.0f : -1.0f;
    const float heightSign = (handle & 1) != 0 ? 1.0f : -1.0f;

    // 3 - handle is the diagonally opposite corner, which stays fixed. The drag measured from it
    // along the two axes is the new size: at orientation 0, handle 3 dragged to (30, 20) from it
    // asks for 30 x 20.
    const juce::Point<float> d = point - corners[3 - handle];
    float w = std::max(widthSign * (d.x * c - d.y * s), minSize.x);
    float h = std::max(heightSign * (d.y * c + d.x * s), minSize.y);
    if (keepAspect)
    {
        // The larger demand wins and the other extent grows to match: with a ratio of 2, asking
        // for 30 x 20 gives 40 x 20.
        if (std::fabs(w) > std::fabs(h * ratio))
            h = signOf(h) * std::fabs(w / ratio);
        else
            w = signOf(w) * std::fabs(h * ratio);
    }

    const std::optional<float> newWidth = settledExtent(w, minSize.x, size.x);
    const std::optional<float> newHeight = settledExtent(h, minSize.y, size.y);
    if (!newWidth || !newHeight)
        return;
    const juce::Point<float> newSize { *newWidth, *newHeight };
    const juce::Point<float> change = newSize - size;
    // The centre moves half the change toward the dragged corner, which holds the opposite one in
    // place: widening from 40 to 60 shifts it by 10.
    applyResize(newSize,
                center + widthAxis * (widthSign * 0.5f * change.x) + heightAxis * (heightSign * 0.5f * change.y));
}

void SxTransform::resizeByEdge(int handle, juce::Point<float> point, bool keepAspect, juce::Point<float> minSize)
{
    const float c = static_cast<float>(std::cos(orientation));
    const float s = static_cast<float>(std::sin(orientation));
    const bool alongHeight = handle == 4 || handle == 5;
    const juce::Point<float> axis = alongHeight ? juce::Point<float>(s, c) : juce::Point<float>(c, -s);
    const float towardEdge = (handle == 5 || handle == 7) ? 1.0f : -1.0f;
    const float extent = alongHeight ? size.y : size.x;
    const float minimum = alongHeight ? minSize.y : minSize.x;

    // The middle of the opposite edge is derived from centre and size, so unlike a corner drag
    // this does not depend on the stored corners.
    const juce::Point<float> anchor = center - axis * (towardEdge * 0.5f * extent);
    float dragged = std::max(towardEdge * dot(point - anchor, axis), minimum);
    // Resizing symmetrically about the centre would pass through zero when the
    // edge is dragged to the centre; the minimum holds there as well.
    if (keepAspect)
        dragged = std::max(2.0f * dragged - extent, minimum);

    const std::optional<float> settled = settledExtent(dragged, minimum, extent);
    if (!settled)
        return;
    juce::Point<float> newSize = size;
    (alongHeight ? newSize.y : newSize.x) = *settled;
    // keepAspect here resizes evenly about the centre. With an extent of 100 and the edge pulled
    // out by 10, the drag measures 110 and becomes 2 * 110 - 100 = 120, with the centre unmoved.
    // Without it the extent is 110 and the centre moves 5, so the opposite edge stays.
    applyResize(newSize, keepAspect ? center : center + axis * (towardEdge * 0.5f * (*settled - extent)));
}

void SxTransform::applyResize(juce::Point<float> newSize, juce::Point<float> newCenter)
{
    // Size and centre are stored together or not at all, since a new size with the old centre
    // would shift the side meant to stay fixed.
    if (!isFinitePoint(newCenter))
        return;
    size = newSize;
    center = newCenter;
}
