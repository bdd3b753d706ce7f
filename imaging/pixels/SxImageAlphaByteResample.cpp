/*
 * Resamples single-byte alpha maps: reads one value at a fractional position, or draws a box of
 * one map scaled into a box of another. resize builds a second map through scaledFrom and takes
 * over its pixels; scaledFrom shapes the target and hands two full-size boxes to drawScaled.
 * drawScaled copies equal sizes directly and otherwise maps target pixels back to source
 * positions. Bilinear drawing and bilinear sampling share the same taps and fixed-point mix, and
 * bicubic drawing calls sample for each pixel.
 */
#include "BilinearRows.h"
#include "BoxAverage.h"
#include "FloatToInt.h"
#include "Resampling.h"
#include "SxImageAlphaByte.h"

#include <algorithm>
#include <vector>

namespace
{
    // Interpolation in 8-bit fixed point between four values with weights out of 256.
    inline int bilinearFixed(int topLeft, int topRight, int bottomLeft, int bottomRight, int fx, int fy)
    {
        // The 127 rounds to nearest, halves down: 10 and 20 with fx 128 give 3840 + 127 = 3967,
        // and 3967 >> 8 is 15. Column weights from fixedTap stay within 0..255, so both row
        // results already fit a byte.
        const int top = ((topLeft * (256 - fx) + fx * topRight + 127) >> 8) & 255;
        const int bottom = ((bottomLeft * (256 - fx) + fx * bottomRight + 127) >> 8) & 255;
        // Row weights can lie outside 0..256, which extrapolates: top 100, bottom 50 and fy -128
        // give 125. The clamp keeps such results within a byte.
        return std::clamp((fy * bottom + top * (256 - fy) + 127) >> 8, 0, 255);
    }

    // Where the bilinear sampler reads along one axis: the two neighbours and the
    // weight of the second out of 256. The position is held inside the map.
    struct FixedTap
    {
        int first, second, weight;
    };

    inline FixedTap fixedTap(float position, int size)
    {
        // For size 4, position 2.75 gives 2, 3 and weight 192; position 9 is held at 3 and gives
        // 3, 3 and weight 0. The size must be at least 1, or the indices can turn negative.
        const float held = position > 0.0f ? std::min(position, static_cast<float>(size - 1)) : 0.0f;
        const int first = static_cast<int>(held);
        const int second = first < size - 1 ? first + 1 : first;
        return { first, second, static_cast<int>((held - static_cast<float>(first)) * 256.0f) };
    }

    // Rows clamp the integer part but weigh the unclamped position.
    inline FixedTap fixedRowTap(float y, int height)
    {
        // For height 4, y 5 gives row 3 twice, so its weight of 512 cancels out in the mix. Above
        // the map it does not: y -0.5 gives rows 0 and 1 with weight -128.
        const int first = std::clamp(truncateToInt(y), 0, height - 1);
        const int second = first < height - 1 ? first + 1 : first;
        return { first, second, truncateToInt((y - static_cast<float>(first)) * 256.0f) };
    }

    inline int clampIndex(float position, int size)
    {
        return std::clamp(truncateToInt(position), 0, size - 1);
    }
} // namespace

// Any mode other than nearest, bilinear and boxAverage falls through to the bicubic sum at the
// end. Box average has no box size here, so it reads the one pixel under the position.
uint8_t SxImageAlphaByte::sample(float x, float y, int mode) const
{
    if (data == nullptr)
        return 0;
    if (mode == ScaleFilter::nearest)
    {
        const int64_t index = truncateToInt(static_cast<float>(width) * y + x);
        const int64_t count = static_cast<int64_t>(width) * height;
        return index >= 0 && index < count ? data[index] : 0;
    }
    if (mode == ScaleFilter::bilinear)
    {
        const FixedTap column = fixedTap(x, width);
        const FixedTap row = fixedRowTap(y, height);
        const uint8_t* top = getRow(row.first);
        const uint8_t* bottom = getRow(row.second);
        return static_cast<uint8_t>(bilinearFixed(top[column.first], top[column.second], bottom[column.first],
                                                  bottom[column.second], column.weight, row.weight));
    }
    if (mode == ScaleFilter::boxAverage)
        return getRow(clampIndex(y, height))[clampIndex(x, width)];

    const int baseX = truncateToInt(x), baseY = truncateToInt(y);
    const float fx = x - static_cast<float>(baseX), fy = y - static_cast<float>(baseY);
    // The weights belong to pixels base - 1 to base + 2 and follow their distance from the
    // position: fx 0.25 gives distances 1.25, 0.25, 0.75 and 1.75.
    const float weightsX[4] = { keysCubicWeight(fx + 1.0f), keysCubicWeight(fx), keysCubicWeight(1.0f - fx),
                                keysCubicWeight(2.0f - fx) };
    const float weightsY[4] = { keysCubicWeight(fy + 1.0f), keysCubicWeight(fy), keysCubicWeight(1.0f - fy),
                                keysCubicWeight(2.0f - fy) };
    float sum = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        const uint8_t* row = getRow(std::clamp(baseY - 1 + j, 0, height - 1));
        for (int i = 0; i < 4; ++i)
            sum += weightsX[i] * weightsY[j] * static_cast<float>(row[std::clamp(baseX - 1 + i, 0, width - 1)]);
    }
    // Keys cubic weights can be negative, so the sum may leave 0..255 next to a hard edge; the
    // clamp brings it back before the cast.
    return static_cast<uint8_t>(std::clamp(truncateToInt(sum + 0.5f), 0, 255));
}

void SxImageAlphaByte::drawScaled(const SxImageAlphaByte& source, SxBounds& sourceBox, SxBounds& destinationBox,
                                  int filter)
{
    // The edges are written back through the references, so the caller's boxes come back changed
    // even when nothing is drawn.
    for (float* edge : { &sourceBox.left, &sourceBox.top, &sourceBox.right, &sourceBox.bottom, &destinationBox.left,
                         &destinationBox.top, &destinationBox.right, &destinationBox.bottom })
        *edge = static_cast<float>(truncateOrLowest(*edge));
    const SxBounds& s = sourceBox;
    const SxBounds& d = destinationBox;
    // 64 bits, as two edges within int range can lie further apart than an int holds.
    const int64_t sw = static_cast<int64_t>(s.right) - static_cast<int64_t>(s.left);
    const int64_t sh = static_cast<int64_t>(s.bottom) - static_cast<int64_t>(s.top);
    const int64_t dw = static_cast<int64_t>(d.right) - static_cast<int64_t>(d.left);
    const int64_t dh = static_cast<int64_t>(d.bottom) - static_cast<int64_t>(d.top);
    // Comes before the filter is looked at, so equal sizes are a plain copy whatever filter is
    // given.
    if (dw == sw && dh == sh)
    {
        copyRegionFrom(source, sourceBox, { d.left, d.top });
        return;
    }
    if (filter == ScaleFilter::automatic)
        filter = dw > sw ? ScaleFilter::bilinear : ScaleFilter::boxAverage;
    if (source.data == nullptr || data == nullptr || filter < ScaleFilter::nearest || filter > ScaleFilter::boxAverage)
        return;

    const int firstColumn = std::max(static_cast<int>(d.left), 0);
    // The column at the right edge belongs to the box, although the scale is taken from right -
    // left.
    const int lastColumn = std::min(width - 1, static_cast<int>(d.right));
    const int firstRow = std::max(static_cast<int>(d.top), 0);
    const int lastRow = std::min(height - 1, static_cast<int>(d.bottom));
    if (lastColumn < firstColumn || lastRow < firstRow)
        return;
    const float fsw = static_cast<float>(sw), fsh = static_cast<float>(sh);
    // At least 1, so that an empty box does not divide by zero in the nearest and interpolating
    // branches.
    const float fdw = static_cast<float>(std::max<int64_t>(dw, 1)), fdh = static_cast<float>(std::max<int64_t>(dh, 1));
    const int columns = lastColumn - firstColumn + 1;

    if (filter == ScaleFilter::nearest)
    {
        // Source columns outside the source give 0.
        std::vector<int> sourceColumns(static_cast<size_t>(columns));
        // Worked out once, as the columns are the same for each row. From 4 to 8 pixels with both
        // boxes starting at 0, target column 5 reads 5 * 4 / 8 = 2.5, so source column 2.
        for (int j = 0; j < columns; ++j)
            sourceColumns[static_cast<size_t>(j)] =
                truncateToInt((static_cast<float>(firstColumn + j) - d.left) * fsw / fdw + s.left);
        for (int i = firstRow; i <= lastRow; ++i)
        {
            const int sourceRow = truncateToInt((static_cast<float>(i) - d.top) * fsh / fdh + s.top);
            uint8_t* target = getRow(i) + firstColumn;
            if (sourceRow < 0 || sourceRow >= source.height)
            {
                std::fill_n(target, columns, uint8_t { 0 });
                continue;
            }
            const uint8_t* row = source.getRow(sourceRow);
            for (int j = 0; j < columns; ++j)
            {
                const int c = sourceColumns[static_cast<size_t>(j)];
                target[j] = c >= 0 && c < source.width ? row[c] : 0;
            }
        }
        return;
    }

    if (filter == ScaleFilter::bilinear || filter == ScaleFilter::bicubic)
    {
        // Source pixels per target pixel. The left edges land exactly on each other, with no
        // half-pixel shift: from 3 to 6 pixels, starting at 0, the step is 0.5 and column 3 reads
        // 1.5.
        const float stepX = fsw * (1.0f / fdw), stepY = fsh * (1.0f / fdh);
        const auto sourceX = [&](int j) { return (static_cast<float>(j) - d.left) * stepX + s.left; };
        const auto sourceY = [&](int i) { return (static_cast<float>(i) - d.top) * stepY + s.top; };
        if (filter == ScaleFilter::bicubic)
        {
            for (int i = firstRow; i <= lastRow; ++i)
            {
                uint8_t* target = getRow(i);
                for (int j = firstColumn; j <= lastColumn; ++j)
                    target[j] = source.sample(sourceX(j), sourceY(i), ScaleFilter::bicubic);
            }
            return;
        }
        drawBilinearRows(
            *this, source, firstColumn, lastColumn, firstRow, lastRow,
            [&](int x) { return fixedTap(sourceX(x), source.width); },
            [&](int y) { return fixedRowTap(sourceY(y), source.height); },
            [](uint8_t* target, int x, const uint8_t* top, const uint8_t* bottom, const FixedTap& c,
               const FixedTap& row)
            {
                target[x] = static_cast<uint8_t>(bilinearFixed(top[c.first], top[c.second], bottom[c.first],
                                                               bottom[c.second], c.weight, row.weight));
            });
        return;
    }

    // Box average: the truncated mean of the source pixels inside each pixel's
    // box; an empty destination draws nothing.
    if (dw <= 0 || dh <= 0)
        return;
    // Source pixels covered by one target pixel: shrinking 8 to 2 gives boxes of 4.
    const float boxX = fsw * (1.0f / static_cast<float>(dw)), boxY = fsh * (1.0f / static_cast<float>(dh));
    const BoxAverageAxis horizontal(d.left, boxX, s.left, source.width);
    const BoxAverageAxis vertical(d.top, boxY, s.top, source.height);
    std::vector<BoxAverageSpan> columnSpans(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j)
        columnSpans[static_cast<size_t>(j)] = horizontal.span(firstColumn + j);
    std::vector<const uint8_t*> rows;
    for (int i = firstRow; i <= lastRow; ++i)
    {
        const BoxAverageSpan rowSpan = vertical.span(i);
        rows.clear();
        for (int r = rowSpan.first; r < rowSpan.end; ++r)
            rows.push_back(source.getRow(r));
        boxAverageRow(rows.data(), static_cast<int>(rows.size()), columnSpans.data(), columns, getRow(i) + firstColumn);
    }
}

bool SxImageAlphaByte::resize(int newWidth, int newHeight, int filter)
{
    // Drawn into a separate map, because the old pixels are the source; a failure returns before
    // the swaps and leaves this map as it was.
    SxImageAlphaByte resized;
    if (!resized.scaledFrom(*this, newWidth, newHeight, filter))
        return false;
    // These fields describe one buffer and have to change hands together.
    std::swap(data, resized.data);
    std::swap(width, resized.width);
    std::swap(height, resized.height);
    std::swap(capacity, resized.capacity);
    return true;
}

bool SxImageAlphaByte::scaledFrom(const SxImageAlphaByte& source, int newWidth, int newHeight, int filter)
{
    if (!reshape(newWidth, newHeight))
        return false;
    if (filter == ScaleFilter::automatic && source.width != newWidth)
        filter = source.width < newWidth ? ScaleFilter::boxAverage : ScaleFilter::bilinear;
    if (filter != ScaleFilter::clearOnly)
    {
        // Edges run to the full size, not size - 1, so their difference is the width: 100 to 50
        // gives a step of 2. drawScaled clips the extra column and row.
        SxBounds sourceBox(0, 0, static_cast<float>(source.width), static_cast<float>(source.height));
        SxBounds destinationBox(0, 0, static_cast<float>(newWidth), static_cast<float>(newHeight));
        drawScaled(source, sourceBox, destinationBox, filter);
    }
    return true;
}
