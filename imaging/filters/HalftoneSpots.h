#pragma once

// Halftone spot functions: the dot height at a point of the cell, x and y in -1..1.
double spotRound(double x, double y);
double spotLine(double x, double y);
double spotDiamond(double x, double y);
double spotEuclideanDot(double x, double y);
double spotPsDiamond(double x, double y);

struct HalftoneSpot
{
    const char* name;
    double (*function)(double x, double y);
    double numbers[3];
    int flag;
};

constexpr int halftoneSpotCount = 5;
extern const HalftoneSpot halftoneSpotTable[halftoneSpotCount];
