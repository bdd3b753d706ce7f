#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The intersection of two convex quadrilaterals, as one contour. Shapes that
// only touch (along an edge or at a point) have no common area and give no
// contour; either winding is accepted for each input.
class ConvexPolygonIntersection
{
public:
    static constexpr int maxVertices = 16;
    using Quad = std::array<juce::Point<double>, 4>;

    ConvexPolygonIntersection(const Quad& subject, const Quad& clip);

    // The number of vertices of the result contour; 0 when there is none.
    int size() const { return count; }
    juce::Point<double> operator[](int index) const { return vertices[static_cast<size_t>(index)]; }

private:
    std::array<juce::Point<double>, maxVertices> vertices {};
    int count = 0;
};
