/*
 * Derives the inverse-map coefficients of a quadrilateral from its four points in one pass;
 * update() must run again after a point changes, because the coefficients are stored values that
 * do not follow the points.
 */
#include "SxQuadMap.h"

#include "InverseUnitMap.h"

#include <cmath>

void SxQuadMap::update()
{
    origin = points[0];
    const float dx = points[2].x - points[0].x;
    const float dy = points[2].y - points[0].y;
    invEdgeLength = 1.0f / std::sqrt(dx * dx + dy * dy);
    edgeDirX = invEdgeLength * dx;
    edgeDirY = invEdgeLength * dy;

    const InverseUnitMap map = InverseUnitMap::of(points);
    q1 = map.q1;
    n3 = map.n3;
    e = map.e;
    g = map.g;
    shearU = map.shearU;
    warpV = map.warpV;
    n3MinusOne = n3 - 1.0f;
    warpU = map.warpU;
    warpVThroughDouble = static_cast<float>(static_cast<double>(e) - 1.0);
    invHeightScale = invEdgeLength * g;
}
