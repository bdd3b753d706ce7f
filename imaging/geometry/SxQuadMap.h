#pragma once

#include <juce_graphics/juce_graphics.h>

// The inverse map of SxTransform for a free quadrilateral: the points P0..P3
// play the parts of the corners C0..C3, and update() derives the coefficients
// from them as SxTransform::updateCorners does for its rectangle, with the
// edge P0->P2's length and direction in single precision.
struct SxQuadMap
{
    void update();

    juce::Point<float> points[4];
    juce::Point<float> q1; // P1 in the frame of the edge P0->P2
    float n3 = 0.0f;       // q3.x - q1.x * e
    float e = 0.0f;        // q3.y * g
    float g = 0.0f;        // 1 / q1.y
    float shearU = 0.0f;   // -q1.x
    float warpV = 0.0f;    // e - 1
    float n3MinusOne = 0.0f;
    float warpU = 0.0f;              // (n3 - 1) / e, divided in double
    float warpVThroughDouble = 0.0f; // e - 1 again, rounded from double
    juce::Point<float> origin;       // P0
    float invEdgeLength = 0.0f;
    float edgeDirX = 0.0f;
    float edgeDirY = 0.0f;
    float invHeightScale = 0.0f; // invEdgeLength * g
};
