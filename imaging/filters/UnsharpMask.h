#pragma once

#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

// Sharpening by an unsharp mask: the image is blurred with a Gaussian (a
// sampled kernel below sigma 10, a cascade of three box passes from 10 on, so
// the cost per pixel stays constant for large sigmas) and every byte is pushed
// away from its blurred value by amount. All four bytes of a pixel are treated
// alike. Destination and source must have the same size (otherwise nothing is
// done); the destination may be the source itself.
void unsharpMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma, double amount);

// The Gaussian blur of an RGBA image, the unsharp mask's own blur: rows with
// the line blur of sigmaX (the sampled kernel of gaussianKernel below 10, the
// box cascade from 10 on), then columns with that of sigmaY, every byte on its
// own. Source and destination must have the same size (otherwise nothing is
// done); they may be the same image.
void gaussianBlur(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, double sigmaX, double sigmaY);

// The sampled Gaussian of standard deviation |sigma| + 1: an odd number of
// symmetric taps adding up to 1. Fills kernel and returns the tap count.
int gaussianKernel(double sigma, std::vector<double>& kernel);

// Convolves a line of four-byte pixels with the kernel of n taps, each byte on
// its own; near the ends the taps that fall inside are renormalised.
void convolveLine(const double* kernel, int n, const uint8_t* in, uint8_t* out, int length);

// The mean of a window of size pixels around every pixel of a line of four-byte
// pixels, counting only the pixels inside the line (halves round up). An odd
// size is centred; an even one lies one pixel further left (alignment +1) or
// right (alignment -1) of the centre; an even size with alignment 0 writes nothing.
void boxBlurLine(int size, int alignment, const uint8_t* in, uint8_t* out, int length);

// The box size that stands in for a Gaussian of the given sigma in the cascade.
int boxSizeForSigma(double sigma);

// A weighted entry whose weight grows with a count and its bonus.
struct WeightRecord
{
    float weight = 0.0f;
    float bonus = 0.0f;
};

// Sets the record's weight to sqrt(x + 1) * (weight + bonus) and returns it.
float growWeight(WeightRecord& record, float x);

// 1 when a weighs more than b, -1 otherwise (equal weights included).
int compareWeight(const WeightRecord& a, const WeightRecord& b);
