#pragma once

#include <cstdint>

class SxImageAlphaByte;

// How a bevel falls off: maps a normalised height t in 0..1 at pixel (x, y) to a new height.
// The base profile returns t unchanged. Profiles hold no state.
class SxBevelCallback
{
public:
    virtual ~SxBevelCallback() = default;
    virtual float bevelProfile(float t, float x, float y, float scale) const;
};

// Turns the shape in `source` (coverage 0..255, set from 128 on) into a band around it that is
// strongest at the shape's edge and fades to 0 `radius` pixels away, and is 0 inside the shape.
// `destination` must have the source's size (width at least 1); it may be the source itself.
// A radius of 0 or less copies the source. `profile` may be null.
void makeBevelHeightMap(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius,
                        const SxBevelCallback* profile);

// Writes 255 for every edge pixel of row `at` and 0 elsewhere: a set pixel (128 or more) with at
// least one of its eight neighbours, as far as they lie inside the row, not set.
void markEdgeRow(uint8_t* output, const uint8_t* above, const uint8_t* at, const uint8_t* below, int width);

// Moves the first pointer to the end and shifts the others down by one.
void rotateRowPointers(uint8_t** rows, int count);
