/*
 * Clips the subject quad against the clip quad's edges one after another (Sutherland-Hodgman).
 * Each cut reads the contour left by the previous one and replaces it, and an empty contour ends
 * the loop early. Inputs that are refused and results without real area both leave a count of 0.
 */
#include "ConvexPolygonIntersection.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Point = juce::Point<double>;

    // A contour whose area is below this fraction of its extent squared is a
    // line or a point: rounding noise of shapes that merely touch.
    constexpr double thinnessLimit = 1e-10;

    double cross(Point a, Point b)
    {
        return a.x * b.y - a.y * b.x;
    }

    // Shoelace formula; the sign gives the winding. The square (0,0), (1,0), (1,1), (0,1) sums to
    // 2 and gives +1, in reverse order -1.
    double signedArea(const Point* points, int count)
    {
        double twice = 0.0;
        for (int i = 0; i < count; ++i)
            twice += cross(points[i], points[(i + 1) % count]);
        return twice * 0.5;
    }

    bool isFinite(const ConvexPolygonIntersection::Quad& quad)
    {
        return std::all_of(quad.begin(), quad.end(), [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    }

    bool hasArea(const Point* points, int count)
    {
        if (count < 3)
            return false;
        double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
        for (int i = 1; i < count; ++i)
        {
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxY = std::max(maxY, points[i].y);
        }
        const double extent = std::max(maxX - minX, maxY - minY);
        // The limit scales with the shape: an extent of 1000 needs an area above 0.0001.
        // Coinciding points fail too, as 0 > 0 is false.
        return std::abs(signedArea(points, count)) > thinnessLimit * extent * extent;
    }
} // namespace

ConvexPolygonIntersection::ConvexPolygonIntersection(const Quad& subject, const Quad& clip)
{
    if (!isFinite(subject) || !isFinite(clip))
        return;
    const double clipArea = signedArea(clip.data(), 4);
    if (clipArea == 0.0)
        return;
    // Multiplying by this makes the inside of every clip edge positive for either winding.
    const double winding = clipArea > 0.0 ? 1.0 : -1.0;

    std::copy(subject.begin(), subject.end(), vertices.begin());
    count = 4;

    // Cut the subject by the half-plane inside each clip edge in turn.
    for (size_t i = 0; i < clip.size() && count > 0; ++i)
    {
        const Point a = clip[i];
        const Point edge = clip[(i + 1) % clip.size()] - a;
        if (edge.x == 0.0 && edge.y == 0.0)
            continue;

        std::array<Point, maxVertices> kept {};
        int keptCount = 0;
        const auto keep = [&](Point p)
        {
            // A cut adds at most one vertex to a convex contour, so two convex quads reach at most
            // 8; the test protects the array for other input.
            if (keptCount < maxVertices)
                kept[static_cast<size_t>(keptCount++)] = p;
        };
        for (int j = 0; j < count; ++j)
        {
            const Point p = vertices[static_cast<size_t>(j)];
            const Point q = vertices[static_cast<size_t>((j + 1) % count)];
            const double sideP = winding * cross(edge, p - a);
            const double sideQ = winding * cross(edge, q - a);
            // Points on the edge count as inside, while a crossing needs strictly opposite signs,
            // so such a point is not added twice. Sides 3 and -1 put the crossing 3/4 of the way
            // to q.
            if (sideP >= 0.0)
                keep(p);
            if ((sideP > 0.0 && sideQ < 0.0) || (sideP < 0.0 && sideQ > 0.0))
                keep(p + (q - p) * (sideP / (sideP - sideQ)));
        }
        vertices = kept;
        count = keptCount;
    }

    if (!hasArea(vertices.data(), count))
        count = 0;
}
