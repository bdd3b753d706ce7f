/*
 * Shifts hue, saturation and lightness of single pixels through lookup tables on 0..255 scales.
 * The offsets in the settings are first turned into one table row per hue range; a pixel is then
 * converted to HSL, looked up in the row of its range, blended with the next range's row near a
 * border, and converted back. The tables are not refreshed when an offset changes, so they must be
 * computed again before pixels are processed. The saturation-only class shares the conversions but
 * keeps a single table of its own.
 */
#include "HueSaturationSettings.h"

#include "FloatToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // Upper hue limits, exclusive. There are seven for six ranges because the first range wraps
    // round: it holds hues below 21 and also those from 234 up.
    constexpr int rangeThresholds[7] = { 21, 64, 106, 149, 192, 234, 255 };

    int rangeRow(int range)
    {
        return range == HueSaturationSettings::rangeCount ? 0 : range;
    }

    // Blends along the shorter way round a hue circle of 255 steps. For 250 and 5 with f = 0.5 the
    // 5 becomes 260, the mix is 255 and the remainder gives 0; a plain average would give 127, the
    // opposite hue.
    int mixHues(int primary, int secondary, float f)
    {
        if (std::abs(primary - secondary) <= 127)
            return static_cast<int>(static_cast<float>(secondary) * f + static_cast<float>(primary) * (1.0f - f));
        if (primary < secondary)
            primary += 255;
        else
            secondary += 255;
        return static_cast<int>(static_cast<float>(secondary) * f + static_cast<float>(primary) * (1.0f - f)) % 255;
    }

    int mixEntries(int primary, int secondary, float f)
    {
        return static_cast<int>(static_cast<float>(secondary) * f + static_cast<float>(primary) * (1.0f - f));
    }

    // The change of the saturation scale for a saturation offset in percent.
    int saturationChange(double percent)
    {
        // 20 percent gives 51, which takes a level of 100 to 100 * 306 / 255 = 120; -100 percent
        // gives -255, which takes every level to 0.
        return std::clamp(truncateToInt(percent * 255.0 / 100.0), -255, 255);
    }

    // A saturation level after a change of c.
    int32_t changedSaturation(int level, int c)
    {
        return std::clamp(level * (c + 255) / 255, 0, 255);
    }

    uint8_t byteOf(int value)
    {
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    }

    void storeRgb(uint8_t* pixel, const RgbInt& rgb)
    {
        pixel[1] = byteOf(rgb.r);
        pixel[2] = byteOf(rgb.g);
        pixel[3] = byteOf(rgb.b);
    }
} // namespace

void resetHueSaturation(HueSaturationSettings& settings)
{
    for (int i = 0; i <= HueSaturationSettings::rangeCount; ++i)
    {
        settings.hue[i] = 0.0;
        settings.lightness[i] = 0.0;
        settings.saturation[i] = 0.0;
    }
    settings.overlap = 0.0;
}

// Index 0 of each offset array applies to all colours and is added to the range's own offset at k
// + 1.
void computeHueSaturationTables(HueSaturationSettings& settings)
{
    for (int k = 0; k < HueSaturationSettings::rangeCount; ++k)
    {
        // Hue offsets beyond a full turn are held at one turn, so every entry
        // stays on the 0..255 scale.
        const int hueShift =
            std::clamp(truncateToInt((settings.hue[0] + settings.hue[k + 1]) * 255.0 / 360.0), -255, 255);
        const int a =
            std::clamp(truncateToInt((settings.lightness[0] + settings.lightness[k + 1]) * 127.0 / 100.0), -255, 255);
        const int c = saturationChange(settings.saturation[k + 1] + settings.saturation[0]);
        for (int i = 0; i < 256; ++i)
        {
            const int v = i + hueShift;
            // One wrap is enough because the shift is at most 255 either way. A shift of 120
            // degrees is 85 steps, so hue 200 becomes 285 and then 30.
            settings.hueTable[k][i] = v < 0 ? v + 255 : (v > 255 ? v - 255 : v);
            // Negative a scales the level towards 0, positive a moves it towards 255: with a =
            // 127, level 100 becomes 100 + 155 * 127 / 255 = 177.
            settings.lightnessTable[k][i] = a < 0 ? i * (255 + a) / 255 : i + (255 - i) * a / 255;
            settings.saturationTable[k][i] = changedSaturation(i, c);
        }
    }
}

HslInt rgbToHslInt(int r, int g, int b)
{
    const int mx = std::max({ r, g, b });
    const int mn = std::min({ r, g, b });
    const float l = static_cast<float>(mx + mn) * 0.5f;
    // Greys must leave here, since the hue below divides by delta.
    if (mx == mn)
        return { 0, 0, static_cast<int>(l + 0.5f) };

    const double delta = mx - mn;
    const double s = l < 128.0f ? delta * 255.0 / (mx + mn) : delta * 255.0 / (511 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    // A sixth of the circle is 42.5 steps. Pure blue gives 4 * 42.5 = 170; reds with more blue
    // than green come out negative and are wrapped below.
    h *= 42.5;
    if (h < 0.0)
        h += 255.0;
    else if (h > 255.0)
        h -= 255.0;
    return { static_cast<int>(h + 0.5), static_cast<int>(s + 0.5), static_cast<int>(l + 0.5f) };
}

// Follows one channel round the hue circle: a ramp from m1 up to m2, a plateau, a ramp down, then
// m1. The single wrap suffices for hues of 0..255 moved by 85.
int hslChannelValue(double m1, double m2, double h)
{
    if (h > 255.0)
        h -= 255.0;
    else if (h < 0.0)
        h += 255.0;
    double value;
    if (h < 42.5)
        value = m1 + (m2 - m1) * h / 42.5;
    else if (h < 127.5)
        value = m2;
    else if (h < 170.0)
        value = m1 + (m2 - m1) * (170.0 - h) / 42.5;
    else
        value = m1;
    return static_cast<int>(static_cast<float>(value) * 255.0f + 0.5f);
}

// m1 and m2 are the lowest and highest channel as fractions of 1. Rounding can shift a colour
// slightly: pure blue is stored as 170, 255, 128 and returns as 1, 1, 255.
RgbInt hslToRgbInt(int h, int s, int l)
{
    if (s == 0)
        return { l, l, l };
    const double m2 = l < 128 ? l * (255.0 + s) / 65025.0 : (l + s - l * s / 255.0) / 255.0;
    const double m1 = l / 127.5 - m2;
    return { hslChannelValue(m1, m2, h + 85.0), hslChannelValue(m1, m2, h), hslChannelValue(m1, m2, h - 85.0) };
}

void applyHueSaturation(const HueSaturationSettings& settings, uint8_t* pixel)
{
    const HslInt hsl = rgbToHslInt(pixel[1], pixel[2], pixel[3]);
    // Half the width of the blending zone around a range limit, in hue steps: 21 at an overlap of
    // 100 percent.
    const float d = static_cast<float>(settings.overlap / 100.0 * 21.0);

    int primary = 0;
    int secondary = -1;
    float f = 0.0f;
    for (int k = 0; k < 7; ++k)
    {
        const float threshold = static_cast<float>(rangeThresholds[k]);
        if (static_cast<float>(hsl.h) < threshold + d)
        {
            primary = k;
            // The zone must be wider than a step to each side, which also keeps the division by 2
            // * d away from zero.
            if (k < HueSaturationSettings::rangeCount && d > 1.0f && static_cast<float>(hsl.h) > threshold - d)
            {
                secondary = rangeRow(k + 1);
                // The neighbour's share grows from 0 to 1 across the zone. With d = 21, hue 64
                // lies on the second limit and gets f = 21 / 42 = 0.5.
                f = (static_cast<float>(hsl.h) - threshold + d) / (2.0f * d);
            }
            break;
        }
    }
    // Turns the seventh limit into row 0. Hue 255 without overlap is below no limit and keeps the
    // initial 0, which is the same range.
    primary = rangeRow(primary);

    int h = settings.hueTable[primary][hsl.h];
    int s = settings.saturationTable[primary][hsl.s];
    int l = settings.lightnessTable[primary][hsl.l];
    if (secondary >= 0)
    {
        h = mixHues(h, settings.hueTable[secondary][hsl.h], f);
        s = mixEntries(s, settings.saturationTable[secondary][hsl.s], f);
        l = mixEntries(l, settings.lightnessTable[secondary][hsl.l], f);
    }
    storeRgb(pixel, hslToRgbInt(h, s, l));
}

SaturationAdjustment::SaturationAdjustment(float amount)
{
    const int c = saturationChange(static_cast<double>(amount) * 100.0);
    for (int i = 0; i < 256; ++i)
        saturationTable[static_cast<size_t>(i)] = static_cast<uint8_t>(changedSaturation(i, c));
}

// With the hue and lightness offsets at 0 and no overlap, every range has the
// same tables and the hue and lightness tables keep their values.
void SaturationAdjustment::apply(uint8_t* pixel) const
{
    const HslInt hsl = rgbToHslInt(pixel[1], pixel[2], pixel[3]);
    storeRgb(pixel, hslToRgbInt(hsl.h, saturationTable[static_cast<size_t>(hsl.s)], hsl.l));
}
