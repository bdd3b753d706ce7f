#pragma once

#include <cstdint>

// Hue, lightness and saturation offsets for all colours and for six hue
// ranges, with the lookup tables derived from them.
struct HueSaturationSettings
{
    static constexpr int rangeCount = 6;

    double hue[rangeCount + 1] = {};        // degrees: all colours, then each range
    double lightness[rangeCount + 1] = {};  // percent
    double saturation[rangeCount + 1] = {}; // percent
    double overlap = 0.0;                   // percent of a range blended into its neighbour
    int32_t hueTable[rangeCount][256] = {};
    int32_t lightnessTable[rangeCount][256] = {};
    int32_t saturationTable[rangeCount][256] = {};
};

struct HslInt
{
    int h, s, l;
};

struct RgbInt
{
    int r, g, b;
};

void resetHueSaturation(HueSaturationSettings& settings);
void computeHueSaturationTables(HueSaturationSettings& settings);

// Changes the red, green and blue bytes of one A, R, G, B pixel; alpha stays.
void applyHueSaturation(const HueSaturationSettings& settings, uint8_t* pixel);

// Saturation change of one A, R, G, B pixel: -1 removes all colour, 0 keeps it
// (up to the rounding of the conversions), positive amounts increase it. The
// tables are kept per thread and rebuilt when the amount changes.
void adjustHueSaturationPixel(uint8_t* pixel, float amount);

// Conversions between R, G, B and H, S, L, all on 0..255 scales.
HslInt rgbToHslInt(int r, int g, int b);
RgbInt hslToRgbInt(int h, int s, int l);
int hslChannelValue(double m1, double m2, double h);
