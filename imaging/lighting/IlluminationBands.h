#pragma once

#include <vector>

// Rows of one band of an image being lit, first and last included. A band
// whose last row is above its first is empty.
struct IlluminationBand
{
    int firstRow;
    int lastRow;

    bool operator==(const IlluminationBand& other) const
    {
        return firstRow == other.firstRow && lastRow == other.lastRow;
    }
};

// How the rows of a whole image are shared out: with three or more processors
// four bands (three for workers, the last for the calling thread), with two
// processors two halves, otherwise one band. The bands meet without gap or
// overlap and are limited to the rows of the image.
std::vector<IlluminationBand> splitIlluminationRows(int height, int processors);
