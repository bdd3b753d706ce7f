#pragma once

#include <juce_graphics/juce_graphics.h>

// The terms of the map from the points of a quadrilateral C0, C1, C2, C3 back
// to the unit square (C0 at (0, 0), C2 at (1, 0), C1 at (0, 1), C3 at (1, 1)),
// shared by the rectangle of SxTransform and the free quadrilateral of SxQuadMap.
struct InverseUnitMap
{
    juce::Point<float> q1; // C1 in the frame of the edge C0->C2
    float g;               // 1 / q1.y
    float e;               // q3.y * g, with q3 the frame coordinates of C3
    float shearU;          // -q1.x
    float n3;              // q3.x + shearU * e
    float warpU;           // (n3 - 1) / e, divided in double
    float warpV;           // e - 1

    // Coordinates of p in the frame of the edge a->b: along the edge and across
    // it, both in units of the edge's length.
    static juce::Point<float> edgeFrame(juce::Point<float> p, juce::Point<float> a, juce::Point<float> b)
    {
        const double ex = static_cast<double>(b.x) - a.x;
        const double ey = static_cast<double>(b.y) - a.y;
        const double px = static_cast<double>(p.x) - a.x;
        const double py = static_cast<double>(p.y) - a.y;
        const double lengthSquared = ex * ex + ey * ey;
        return { static_cast<float>((px * ex + py * ey) / lengthSquared),
                 static_cast<float>((ex * py - ey * px) / lengthSquared) };
    }

    static InverseUnitMap of(const juce::Point<float> (&corners)[4])
    {
        InverseUnitMap map;
        map.q1 = edgeFrame(corners[1], corners[0], corners[2]);
        const juce::Point<float> q3 = edgeFrame(corners[3], corners[0], corners[2]);
        map.g = 1.0f / map.q1.y;
        map.e = q3.y * map.g;
        map.shearU = -map.q1.x;
        map.n3 = q3.x + map.shearU * map.e;
        map.warpU = static_cast<float>(static_cast<double>(map.n3 - 1.0f) / map.e);
        map.warpV = map.e - 1.0f;
        return map;
    }
};
