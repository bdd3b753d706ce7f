/*
 * Stamps a brush dab into coverage or RGBA images. All four public functions hand forEachDabPixel
 * a small per-pixel rule; it alone places the dab, clips it and skips zero dab values. The rules
 * receive a single running pixel index rather than coordinates, so they rely on rows that follow
 * each other without gaps. Results are written in place, so dabs stamped one after another build
 * up.
 */
#include "BrushDabs.h"

#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
    // x * y / 255 to nearest, for x and y in 0..255.
    int scaleBy255(int x, int y)
    {
        // Rounds without a division: 255 * 128 gives t = 32768, then (32768 + 128) >> 8 = 128.
        // Multiplying by 255 returns the other factor unchanged, which the colour mixing below
        // depends on.
        const int t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    }

    // Calls change(target pixel index, dab value) for every covered pixel with a dab value above 0.
    template <typename Change>
    void forEachDabPixel(int width, int height, juce::Point<float> point, const SxImageAlphaByte& dab, Change&& change)
    {
        if (dab.isEmpty() || !std::isfinite(point.x) || !std::isfinite(point.y))
            return;
        // Truncation goes toward zero, also left of the image: x = 1 with a width of 5 gives -1.5,
        // so -1.
        const double left = std::trunc(static_cast<double>(point.x) - dab.width / 2.0);
        const double top = std::trunc(static_cast<double>(point.y) - dab.height / 2.0);
        // Tested while still in double, so a far-off point is rejected before the casts below
        // could overflow an int.
        if (left >= width || top >= height || left + dab.width <= 0 || top + dab.height <= 0)
            return;
        const int originX = static_cast<int>(left), originY = static_cast<int>(top);
        const int firstX = std::max(0, -originX), lastX = std::min(dab.width, width - originX);
        const int firstY = std::max(0, -originY), lastY = std::min(dab.height, height - originY);
        for (int dy = firstY; dy < lastY; ++dy)
        {
            const uint8_t* values = dab.getRow(dy);
            const size_t rowStart = static_cast<size_t>(originY + dy) * width;
            for (int dx = firstX; dx < lastX; ++dx)
                if (values[dx] != 0)
                    change(rowStart + static_cast<size_t>(originX + dx), values[dx]);
        }
    }
} // namespace

void eraseBrushDab(SxImageAlphaByte& image, juce::Point<float> point, const SxImageAlphaByte& dab, float strength)
{
    uint8_t* pixels = image.data;
    forEachDabPixel(image.width, image.height, point, dab,
                    [&](size_t i, uint8_t d)
                    {
                        // The upper limit matters when a negative strength raises the value.
                        const float value = pixels[i] - d * strength;
                        pixels[i] = value >= 255.0f ? 255 : (value > 0.0f ? static_cast<uint8_t>(value) : 0);
                    });
}

void paintBrushDab(SxImageAlphaByte& image, juce::Point<float> point, uint8_t level, const SxImageAlphaByte& dab)
{
    uint8_t* pixels = image.data;
    forEachDabPixel(image.width, image.height, point, dab,
                    [&](size_t i, uint8_t d)
                    {
                        // The dab closes a share of the gap to 255, so it cannot overflow: a = 128
                        // on 100 adds 128 * 155 / 255 = 77, giving 177.
                        const int a = static_cast<int>(d / 255.0f * level);
                        pixels[i] = static_cast<uint8_t>(pixels[i] + a * (255 - pixels[i]) / 255);
                    });
}

void eraseBrushDab(SxImageRgbaBytes& image, juce::Point<float> point, const SxImageAlphaByte& dab)
{
    uint8_t* pixels = image.getRow(0);
    forEachDabPixel(image.width, image.height, point, dab,
                    [&](size_t i, uint8_t d)
                    {
                        uint8_t& alpha = pixels[i * 4 + PixelBytes::alpha];
                        alpha = static_cast<uint8_t>(std::max(alpha - d, 0));
                    });
}

void paintBrushDab(SxImageRgbaBytes& image, juce::Point<float> point, PackedColor colour, const SxImageAlphaByte& dab)
{
    uint8_t* pixels = image.getRow(0);
    const int colourAlpha = alphaOf(colour);
    const int channels[3] = { redOf(colour), greenOf(colour), blueOf(colour) };
    forEachDabPixel(image.width, image.height, point, dab,
                    [&](size_t i, uint8_t d)
                    {
                        uint8_t* p = pixels + i * 4;
                        const int b = scaleBy255(colourAlpha, d);
                        if (b == 0)
                            return;
                        if (b == 255)
                        {
                            storePixel(p, colour);
                            return;
                        }
                        // The old pixel keeps the weight c that the new coverage b leaves it. As c
                        // is at most 255 - b, the new alpha fits a byte, and as b is above 0 the
                        // division is defined. A pixel with alpha 0 gives c = 0 and takes the new
                        // colour exactly.
                        const int c = scaleBy255(255 - b, p[PixelBytes::alpha]);
                        p[PixelBytes::alpha] = static_cast<uint8_t>(b + c);
                        for (int k = 0; k < 3; ++k)
                            p[PixelBytes::red + k] =
                                static_cast<uint8_t>((c * p[PixelBytes::red + k] + b * channels[k]) / (b + c));
                    });
}
