/*
 * Cuts the rows into consecutive inclusive bands by integer division.
 */
#include "IlluminationBands.h"

#include <algorithm>

std::vector<IlluminationBand> splitIlluminationRows(int height, int processors)
{
    std::vector<IlluminationBand> bands;
    if (processors >= 3)
    {
        const int q = height / 4;
        // Height 100 gives q = 25 and rows 0-24, 25-48, 49-72 and 73-99.
        bands = { { 0, q - 1 }, { q, 2 * q - 2 }, { 2 * q - 1, 3 * q - 3 }, { 3 * q - 2, height - 1 } };
    }
    else if (processors == 2)
    {
        const int q = height / 2;
        bands = { { 0, q - 1 }, { q, height - 1 } };
    }
    else
    {
        bands = { { 0, height - 1 } };
    }
    for (IlluminationBand& band : bands)
    {
        // Height 3 gives q = 0: the last band, -2 to 2, becomes 0 to 2 and the others stay empty.
        band.firstRow = std::max(band.firstRow, 0);
        band.lastRow = std::min(band.lastRow, height - 1);
    }
    return bands;
}
