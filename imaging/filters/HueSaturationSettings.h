#pragma once

#include <array>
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

// A saturation change alone, as applyHueSaturation makes it with only the
// all-colours saturation set to amount x 100 percent: -1 removes all colour, 0
// keeps it (up to the rounding of the conversions), positive amounts increase
// it. Its table is made once, for pixel after pixel.
class SaturationAdjustment
{
public:
    explicit SaturationAdjustment(float amount);

    // Changes the red, green and blue bytes of one A, R, G, B pixel; alpha stays.
    void apply(uint8_t* pixel) const;

private:
    std::array<uint8_t, 256> saturationTable {};
};

// Conversions between R, G, B and H, S, L, all on 0..255 scales.
HslInt rgbToHslInt(int r, int g, int b);
RgbInt hslToRgbInt(int h, int s, int l);
int hslChannelValue(double m1, double m2, double h);
