#pragma once

#include <cstdint>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Replaces the colour of every pixel by the dominant colour of the brush-shaped
// neighbourhood around it: the brush mask is scaled to trunc(size) + 1 pixels
// square, the pixels under its values of 128 or more are sorted into 256
// luminance bins, and the bins' mean colours are mixed with weights that
// strongly favour the fullest bins. Alpha is kept. A brush too large to allocate
// leaves the image unchanged.
void oilPaint(SxImageRgbaBytes& image, const SxImageAlphaByte& brush, float size);

// One output colour from 256 luminance bins (counts and sums of red, green and
// blue): each bin's mean weighted by (count / largest count) ^ exponent.
void oilPaintPixel(const int32_t* counts, const int32_t* sums, float exponent, uint8_t* red, uint8_t* green,
                   uint8_t* blue);

// x to the power n (n >= 0) by repeated squaring; 1 for n <= 0.
float powInt(float x, int n);
