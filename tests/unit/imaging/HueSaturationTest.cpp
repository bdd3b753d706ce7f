/*
 * Checks integer RGB and HSL conversion, the settings-driven hue and saturation tables, and the
 * single-amount SaturationAdjustment. Settings are turned into tables by
 * computeHueSaturationTables, and applyHueSaturation then changes pixels, so the tables must be
 * computed again after each change to the settings. The last test joins the two routes:
 * SaturationAdjustment must give the same bytes as settings that use nothing but the saturation
 * for all ranges.
 */
#include "HueSaturationSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    using Pixel = std::array<uint8_t, 4>; // A, R, G, B

    // Works on its own copy of the pixel, so the case's input stays as it was for the failure
    // message and later use.
    Pixel adjusted(Pixel p, float amount)
    {
        SaturationAdjustment(amount).apply(p.data());
        return p;
    }
} // namespace

TEST(HueSaturation, ConvertsBetweenRgbAndHsl)
{
    struct Case
    {
        int r, g, b;
        int h, s, l;
    };
    // Hue runs over 0..255 instead of degrees: green at 120 degrees is 85 and blue at 240 is 170.
    // For 200, 100, 50 the hue is 20 degrees, 20 * 255 / 360 = 14; the saturation is 150 / 250 *
    // 255 = 153 and the lightness (200 + 50) / 2 = 125.
    const Case cases[] = {
        { 255, 0, 0, 0, 255, 128 },     { 0, 255, 0, 85, 255, 128 },     { 0, 0, 255, 170, 255, 128 },
        { 255, 120, 0, 20, 255, 128 },  { 255, 0, 90, 240, 255, 128 },   { 100, 100, 100, 0, 0, 100 },
        { 200, 100, 50, 14, 153, 125 }, { 250, 240, 230, 21, 165, 240 },
    };
    for (const Case& c : cases)
    {
        const HslInt hsl = rgbToHslInt(c.r, c.g, c.b);
        EXPECT_EQ(hsl.h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsl.s, c.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsl.l, c.l) << c.r << "," << c.g << "," << c.b;
    }
    // With zero saturation the hue of 77 must have no effect, and the lightness becomes all three
    // channels.
    const RgbInt grey = hslToRgbInt(77, 0, 90);
    EXPECT_EQ(grey.r, 90);
    EXPECT_EQ(grey.g, 90);
    EXPECT_EQ(grey.b, 90);
    // Pure red has lightness 127.5, which is stored as 128. Converting back therefore gives 2 *
    // 128 - 255 = 1 in green and blue, not 0.
    const RgbInt red = hslToRgbInt(0, 255, 128);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 1);
    EXPECT_EQ(red.b, 1);
}

TEST(HueSaturation, SaturationAmountsOnKnownPixels)
{
    struct Case
    {
        Pixel in;
        float amount;
        Pixel out;
    };
    // Even amount 0 goes through HSL, so red comes back as 255, 1, 1. At -1 a pixel becomes its
    // lightness, such as 125 for 200, 100, 50. Greys have no saturation to scale. NaN acts like 0,
    // and a huge amount is limited. Alpha is kept even when it is 0.
    const Case cases[] = {
        { { 255, 255, 0, 0 }, 0.0f, { 255, 255, 1, 1 } },
        { { 255, 255, 0, 0 }, -1.0f, { 255, 128, 128, 128 } },
        { { 9, 200, 100, 50 }, -1.0f, { 9, 125, 125, 125 } },
        { { 0, 0, 255, 0 }, -1.0f, { 0, 128, 128, 128 } },
        { { 200, 100, 100, 100 }, 1.0f, { 200, 100, 100, 100 } },
        { { 200, 100, 100, 100 }, -0.5f, { 200, 100, 100, 100 } },
        { { 1, 0, 0, 0 }, 0.7f, { 1, 0, 0, 0 } },
        { { 1, 255, 255, 255 }, -1.0f, { 1, 255, 255, 255 } },
        { { 255, 255, 0, 0 }, NAN, { 255, 255, 1, 1 } },
        { { 255, 255, 0, 0 }, 1e30f, { 255, 255, 1, 1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjusted(c.in, c.amount), c.out) << "amount " << c.amount;
}

TEST(HueSaturation, SaturationScalesTheSChannelOnly)
{
    // Going up by 0.2 gives S * (51 + 255) / 255 with the hue and lightness kept.
    for (const Pixel& p : { Pixel { 255, 180, 120, 90 }, Pixel { 255, 20, 60, 40 }, Pixel { 255, 90, 90, 200 } })
    {
        const HslInt before = rgbToHslInt(p[1], p[2], p[3]);
        const Pixel out = adjusted(p, 0.2f);
        // Multiplying before dividing keeps the integer result: an S of 100 gives 100 * 306 / 255
        // = 120. The limit of 255 applies to pixels that are already strongly saturated.
        const RgbInt expected = hslToRgbInt(before.h, std::min(255, before.s * 306 / 255), before.l);
        EXPECT_EQ(out[1], expected.r);
        EXPECT_EQ(out[2], expected.g);
        EXPECT_EQ(out[3], expected.b);
    }
}

TEST(HueSaturation, OverlapBlendsNeighbouringRanges)
{
    struct Case
    {
        // An index into settings.hue, where 0 holds the offset for all ranges and k + 1 that of
        // range k; 2 therefore shifts range 1.
        int rangeWithOffset;
        Pixel in;
        int blendedHue;
    };
    // Overlap 50 % gives a half-width of 10.5 around each threshold. Hue 20
    // lies 0.452 into the blend of range 0 (hue 20) and range 1 (shifted to 45);
    // hue 240 blends range 5 (240) with range 0 (shifted over the top to 10).
    const Case cases[] = {
        { 2, { 255, 255, 120, 0 }, 31 },
        { 1, { 77, 255, 0, 90 }, 4 },
    };
    for (const Case& c : cases)
    {
        HueSaturationSettings settings;
        settings.overlap = 50;
        settings.hue[c.rangeWithOffset] = 36;
        computeHueSaturationTables(settings);
        Pixel p = c.in;
        applyHueSaturation(settings, p.data());
        // Both inputs have saturation 255 and lightness 128, so only the hue decides the expected
        // colour.
        const RgbInt expected = hslToRgbInt(c.blendedHue, 255, 128);
        EXPECT_EQ(p, (Pixel { c.in[0], uint8_t(expected.r), uint8_t(expected.g), uint8_t(expected.b) }))
            << "hue " << c.blendedHue;
    }
}

TEST(HueSaturation, TablesFollowTheOffsets)
{
    HueSaturationSettings settings;
    settings.hue[0] = 90;          // +63 on the 0..255 scale
    settings.hue[4] = -180;        // range 3 in all: -90 degrees, -63
    settings.lightness[0] = -50;   // a = -63
    settings.lightness[2] = 100;   // range 1 in all: a = 63
    settings.saturation[0] = 300;  // limited to +255
    settings.saturation[6] = -350; // range 5 in all: -50 % -> c = -127
    computeHueSaturationTables(settings);
    // Hues wrap by 255, not 256: 250 + 63 = 313 becomes 58, and 10 - 63 = -53 becomes 202.
    EXPECT_EQ(settings.hueTable[0][10], 73);
    EXPECT_EQ(settings.hueTable[0][250], 58);
    EXPECT_EQ(settings.hueTable[3][10], 202);
    // A negative lightness offset scales toward black, 200 * (255 - 63) / 255 = 150; a positive
    // one covers part of the way to white, 100 + 155 * 63 / 255 = 138.
    EXPECT_EQ(settings.lightnessTable[0][200], 200 * 192 / 255);
    EXPECT_EQ(settings.lightnessTable[1][100], 100 + 155 * 63 / 255);
    // The limited +255 doubles the saturation: 100 becomes 200, and 200 stops at 255.
    EXPECT_EQ(settings.saturationTable[0][100], 200);
    EXPECT_EQ(settings.saturationTable[0][200], 255);
    // The offsets are added before they are limited: 300 - 350 = -50 gives 200 * 128 / 255 = 100.
    // Limiting 300 to 100 first would leave -250 and a result of 0.
    EXPECT_EQ(settings.saturationTable[5][200], 200 * 128 / 255);

    resetHueSaturation(settings);
    computeHueSaturationTables(settings);
    // After a reset each table must map a value to itself. Steps of 17 reach both ends, as 15 * 17
    // = 255.
    for (int k = 0; k < HueSaturationSettings::rangeCount; ++k)
        for (int i = 0; i < 256; i += 17)
        {
            EXPECT_EQ(settings.hueTable[k][i], i);
            EXPECT_EQ(settings.lightnessTable[k][i], i);
            EXPECT_EQ(settings.saturationTable[k][i], i);
        }
}

TEST(HueSaturation, TheSaturationAdjustmentIsTheSettingsWithOnlyTheAllColoursSaturation)
{
    for (const float amount : { -1.0f, -0.37f, 0.0f, 0.0210713f, 0.3f, 0.55f, 1.0f, 2.5f })
    {
        HueSaturationSettings settings;
        resetHueSaturation(settings);
        // Settings count in percent and the adjustment in fractions. The amount is widened to
        // double before the multiplication, so the two routes start from the same value.
        settings.saturation[0] = static_cast<double>(amount) * 100.0;
        computeHueSaturationTables(settings);
        const SaturationAdjustment adjustment(amount);
        int differences = 0;
        // 52 * 37 * 256 = 492544 colours per amount. Blue takes each value, which brings in the
        // small channel differences where rounding shows.
        for (int r = 0; r < 256; r += 5)
            for (int g = 0; g < 256; g += 7)
                for (int b = 0; b < 256; ++b)
                {
                    Pixel expected { 200, uint8_t(r), uint8_t(g), uint8_t(b) };
                    Pixel actual = expected;
                    applyHueSaturation(settings, expected.data());
                    adjustment.apply(actual.data());
                    differences += expected != actual;
                }
        EXPECT_EQ(differences, 0) << "amount " << amount;
    }
}
