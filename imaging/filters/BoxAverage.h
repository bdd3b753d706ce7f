#pragma once

#include <cstdint>

// Box averaging of 8-bit values along one axis: destination index i covers the
// source positions from (i - origin) * box + offset up to (i + 1 - origin) *
// box + offset, truncated at the start and held inside the source.
struct BoxAverageSpan
{
    int first;
    // One past the last source position.
    int end;

    int count() const { return end > first ? end - first : 0; }
};

class BoxAverageAxis
{
public:
    BoxAverageAxis(float origin, float box, float offset, int sourceSize);

    BoxAverageSpan span(int index) const;

private:
    float origin, box, offset;
    int sourceSize;
};

// One destination row: the truncated mean of every destination pixel's box,
// 0 for an empty box. `rows` points at the source rows of the row's span.
void boxAverageRow(const uint8_t* const* rows, int rowCount, const BoxAverageSpan* columns, int count, uint8_t* target);
