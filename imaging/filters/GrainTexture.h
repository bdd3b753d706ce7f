#pragma once

#include <cstddef>
#include <cstdint>

// Film grain: value noise of seven octaves on a lattice whose cell size is
// a / 15 * b pixels, written as bytes.
class NoiseGenerator;

namespace GrainTexture
{
    // The noise behind the grain: seven octaves with periods 4, 7, 13, 25, 49,
    // 96 and 189 on a lattice of base period 20, persistence 0.75.
    NoiseGenerator grainNoise(int seed);

    // Fills `height` rows of `width` bytes, row r starting at pixels + r * rowStride.
    // The offsets place the block inside a larger texture: with offsets of
    // whole pixels, not below zero, the block equals that part of the texture
    // filled from (0, 0), so blocks filled separately continue each other.
    void fillRows(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed,
                  float columnOffset, float rowOffset);

    // The columns of one row of a block that are wanted, first to last; none when first > last.
    struct ColumnSpan
    {
        int first;
        int last;
    };

    // fillRows for the given columns of each row alone (spans[r] for row r, counted from the block's
    // first column); the other bytes keep what they hold. Each wanted byte gets fillRows's value.
    void fillRowSpans(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed,
                      float columnOffset, float rowOffset, const ColumnSpan* spans);

    // The same texture as fillRows with offsets (0, 0), with the top half of
    // the rows filled by a second thread.
    void generateRows(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed);
} // namespace GrainTexture

class SxImageAlphaByte;

// Fills every pixel of the image with grain; the offsets place the image inside
// a larger texture.
void fillGrain(SxImageAlphaByte& image, float a, float b, int seed, float columnOffset, float rowOffset);

// The same as fillGrain with offsets (0, 0), with the top half of the rows
// filled by a second thread. The effects pass a = 1.8 and b = the render scale.
void generateGrain(SxImageAlphaByte& image, float a, float b, int seed);

// Adds the grain (127 is neutral) to the red, green and blue bytes of one
// A, R, G, B pixel, weighted by the amount; alpha stays.
void applyGrainToPixel(uint8_t* pixel, uint8_t grain, float amount);
