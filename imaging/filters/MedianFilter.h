#pragma once

#include <cstdint>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Square-window median filter whose cost per pixel does not depend on the radius: column
// histograms at two levels (16 coarse bins of 16 fine bins each) slide a window histogram along
// every row. Pixels outside the image repeat the nearest edge pixel.
//
// The radius is limited to what the filter supports: below maxMedianRadius + 1 and no more than
// (min(width, height) - 1) / 2. A radius of 0 or less copies the source.

constexpr int maxMedianRadius = 239;

// The radius actually used for an image of width x height when `radius` is asked for.
int supportedMedianRadius(int width, int height, int radius);

// Filters one channel. Source and destination must have the same size; they may be one object.
void medianFilterAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius);

// Filters A, R, G and B as four independent channels. Source and destination may be one object.
void medianFilterRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int radius);

// Filters width x height pixels of `channels` interleaved bytes in vertical stripes of at most
// 481 histogram columns. Steps are in bytes. Source and destination must not overlap.
void medianFilterStripes(const uint8_t* source, uint8_t* destination, int width, int height, int sourceStep,
                         int destinationStep, int radius, int channels);

// Filters one stripe of stripeWidth columns. A stripe that is not the first writes no output for
// its first `radius` columns, one that is not the last none for its last `radius` columns: those
// belong to the neighbouring stripes. Expects 1 <= radius <= maxMedianRadius and
// height >= 2 * radius + 1.
void medianFilterStripe(const uint8_t* source, uint8_t* destination, int stripeWidth, int height, int sourceStep,
                        int destinationStep, int radius, int channels, bool isFirstStripe, bool isLastStripe);
