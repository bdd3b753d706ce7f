/*
 * Averaging splits in two: a BoxAverageAxis maps a destination index to a range clipped to the
 * source, and boxAverageRow sums such ranges over the given rows without further bounds checks.
 */
#include "BoxAverage.h"

#include "FloatToInt.h"

#include <algorithm>
#include <cmath>

BoxAverageAxis::BoxAverageAxis(float originIndex, float boxSize, float sourceOffset, int size)
    : origin(originIndex), box(boxSize), offset(sourceOffset), sourceSize(size)
{
}

BoxAverageSpan BoxAverageAxis::span(int index) const
{
    const float from = (static_cast<float>(index) - origin) * box + offset;
    float to = (static_cast<float>(index + 1) - origin) * box + offset;
    // A zero or negative box would cover nothing, so it reads from one position's width instead.
    if (from >= to)
        to = from + 1.0f;
    const int first = std::max(truncateToInt(from), 0);
    // Every position p with p < end, end held at the source's size.
    const float end = std::min(static_cast<float>(sourceSize), to);
    // Rounding up keeps a partly covered last position: 1.5 to 4.2 gives 1..4. A box starting past
    // the source comes out empty.
    return { first, end > static_cast<float>(first) ? truncateToInt(std::ceil(end)) : first };
}

void boxAverageRow(const uint8_t* const* rows, int rowCount, const BoxAverageSpan* columns, int count, uint8_t* target)
{
    for (int j = 0; j < count; ++j)
    {
        const BoxAverageSpan& span = columns[j];
        const int64_t pixels = static_cast<int64_t>(rowCount) * span.count();
        int64_t sum = 0;
        for (int r = 0; r < rowCount; ++r)
        {
            const uint8_t* row = rows[r];
            for (int c = span.first; c < span.end; ++c)
                sum += row[c];
        }
        target[j] = static_cast<uint8_t>(pixels > 0 ? sum / pixels : 0);
    }
}
