#pragma once

#include "RenderWorkers.h"

#include <cstddef>
#include <vector>

// The bilinear pass of scaled drawing over the target's columns firstColumn..lastColumn
// and rows firstRow..lastRow. Every column's tap (columnTap(x): a struct with the source
// indices first and second and a weight) is worked out once; each row then takes its tap
// (rowTap(y)) and the two source rows it reads, and drawPixel(targetRow, x, top, bottom,
// columnTap, rowTap) writes one target pixel. The rows are drawn in bands on the render
// workers, so the taps and drawPixel are called from several threads at once.
template <typename Image, typename ColumnTap, typename RowTap, typename DrawPixel>
void drawBilinearRows(Image& target, const Image& source, int firstColumn, int lastColumn, int firstRow, int lastRow,
                      ColumnTap columnTap, RowTap rowTap, DrawPixel drawPixel)
{
    using Tap = decltype(columnTap(0));
    const int columns = lastColumn - firstColumn + 1;
    std::vector<Tap> taps(static_cast<std::size_t>(columns));
    for (int j = 0; j < columns; ++j)
        taps[static_cast<std::size_t>(j)] = columnTap(firstColumn + j);
    RenderWorkers::forEachBand({ firstColumn, firstRow, lastColumn, lastRow },
                               [&](int firstBandRow, int lastBandRow)
                               {
                                   for (int y = firstBandRow; y <= lastBandRow; ++y)
                                   {
                                       const Tap row = rowTap(y);
                                       const auto* top = source.getRow(row.first);
                                       const auto* bottom = source.getRow(row.second);
                                       auto* line = target.getRow(y);
                                       for (int j = 0; j < columns; ++j)
                                           drawPixel(line, firstColumn + j, top, bottom,
                                                     taps[static_cast<std::size_t>(j)], row);
                                   }
                               });
}
