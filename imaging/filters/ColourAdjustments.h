#pragma once

#include "PackedColor.h"

#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

// Moves every pixel toward a tint of the colour by its own brightness: dark
// pixels toward black, mid-tones toward the colour, light ones toward white,
// by the amount (0 keeps the image). Alpha never changes.
void tintByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount);
// The same on the rows firstRow..lastRow only (limited to the image).
void tintRowsByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount, int firstRow, int lastRow);

// Draws the colours as a grid of swatches, row by row, over the whole image on
// opaque black; cells without a colour stay black. With no colours the image
// is only blackened.
void drawPaletteSwatches(SxImageRgbaBytes& image, std::vector<PackedColor> colours);

// The index of the palette entry closest to the pixel by weighted RGB distance;
// the first of equally close entries wins. An empty palette gives 0.
int nearestPaletteIndex(const std::vector<PackedColor>& palette, PackedColor pixel);

// Replaces every pixel, all four bytes, by its nearest palette entry. An empty
// palette leaves the image as it is.
void mapToPalette(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette);
