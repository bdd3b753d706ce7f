/*
 * Paints each pixel with a blend of the mean colours around it, grouped by luminance. oilPaint
 * scales the brush to a mask, clones the image and computes a luminance plane, all before the
 * first pixel is written. For each pixel it then fills a cleared histogram of counts and colour
 * sums from the clone, and oilPaintPixel reduces that to one colour. The work per pixel grows with
 * the square of the radius.
 */
#include "OilPaint.h"

#include "ImageLimits.h"
#include "PackedColor.h"
#include "Resampling.h"
#include "SxBounds.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int binCount = 256;
    constexpr float dominanceExponent = 8.0f;
    constexpr uint8_t brushThreshold = 128;

    // Truncates instead of rounding, so 199.9 gives 199. A NaN fails both comparisons and becomes
    // 0.
    uint8_t channelValue(float value)
    {
        return value >= 255.0f ? 255 : (value > 0.0f ? static_cast<uint8_t>(value) : 0);
    }
} // namespace

float powInt(float x, int n)
{
    if (n <= 0)
        return 1.0f;
    // The lowest bit of n is taken here and the others in the loop, where x runs through x^2, x^4,
    // x^8. For n = 5 the result is x * x^4.
    float result = (n & 1) ? x : 1.0f;
    while ((n >>= 1) != 0)
    {
        x *= x;
        if (n & 1)
            result *= x;
    }
    return result;
}

void oilPaintPixel(const int32_t* counts, const int32_t* sums, float exponent, uint8_t* red, uint8_t* green,
                   uint8_t* blue)
{
    int32_t largest = 1;
    for (int i = 0; i < binCount; ++i)
        largest = std::max(largest, counts[i]);

    const float whole = std::floor(exponent);
    // An exponent counts as whole only when it is at most 0.001 above an integer: 8.0 goes to
    // powInt, while 7.9995 has the floor 7 and goes to std::pow.
    const bool integral = exponent - whole <= 0.001f && whole >= 0.0f && whole <= 255.0f;
    float total = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    for (int i = 0; i < binCount; ++i)
    {
        const int32_t n = counts[i];
        if (n <= 0)
            continue;
        const float ratio = static_cast<float>(n) / static_cast<float>(largest);
        // At exponent 8 a bin half as full as the fullest weighs 0.5^8, about 0.004, so it barely
        // tints the result.
        const float weight = integral ? powInt(ratio, static_cast<int>(whole)) : std::pow(ratio, exponent);
        total += weight;
        r += weight * static_cast<float>(sums[3 * i]) / static_cast<float>(n);
        g += weight * static_cast<float>(sums[3 * i + 1]) / static_cast<float>(n);
        b += weight * static_cast<float>(sums[3 * i + 2]) / static_cast<float>(n);
    }
    // The fullest bin always weighs 1, so the total is 0 only for an empty window (black). Nothing is
    // added to the total to keep it from 0: even 0.000001 turns a flat 200 into 199 after truncation.
    const float divisor = total > 0.0f ? total : 1.0f;
    *red = channelValue(r / divisor);
    *green = channelValue(g / divisor);
    *blue = channelValue(b / divisor);
}

void oilPaint(SxImageRgbaBytes& image, const SxImageAlphaByte& brush, float size)
{
    // The negated range also refuses a NaN size. Above -1 the truncated side is 0 or more, and
    // side 0 still makes a 1 x 1 mask.
    if (image.isEmpty() || !(size > -1.0f && size < 65536.0f))
        return;
    const int side = static_cast<int>(size);
    // The window spans at most 2 * radius + 1 pixels, which never exceeds the mask's side + 1:
    // size 10.7 gives radius 5 and 11 for both, size 5 gives radius 2, a window of 5 and a mask of
    // 6. The mask lookups below rely on this.
    const int radius = side / 2;
    if (!ImageLimits::isAcceptableSize(side + 1, side + 1))
        return;

    SxImageAlphaByte mask(side + 1, side + 1);
    // Later windows still need the original neighbours, which the loop overwrites in image.
    std::unique_ptr<SxImageRgbaBytes> original(image.clone());
    if (mask.isEmpty() || original == nullptr)
        return;
    SxBounds sourceBox(0.0f, 0.0f, static_cast<float>(brush.width), static_cast<float>(brush.height));
    SxBounds maskBox(0.0f, 0.0f, static_cast<float>(side + 1), static_cast<float>(side + 1));
    mask.drawScaled(brush, sourceBox, maskBox, ScaleFilter::bilinear);

    const int width = image.width;
    const int height = image.height;
    // The three weights add up to 1, so the truncated value fits 0..255 and serves directly as a
    // bin index.
    std::vector<uint8_t> luminance(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = original->getRow(y);
        uint8_t* out = luminance.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, row += 4)
            out[x] = static_cast<uint8_t>(0.2126 * row[PixelBytes::red] + 0.7152 * row[PixelBytes::green] +
                                          0.0722 * row[PixelBytes::blue]);
    }

    int32_t counts[binCount];
    int32_t sums[3 * binCount];
    for (int y = 0; y < height; ++y)
    {
        const int top = std::max(0, y - radius);
        const int bottom = std::min(height - 1, y + radius);
        uint8_t* target = image.getRow(y);
        for (int x = 0; x < width; ++x, target += 4)
        {
            const int left = std::max(0, x - radius);
            const int right = std::min(width - 1, x + radius);
            std::memset(counts, 0, sizeof(counts));
            std::memset(sums, 0, sizeof(sums));
            for (int row = top; row <= bottom; ++row)
            {
                const uint8_t* maskRow = mask.getRow(std::min(row - top, mask.height - 1));
                const uint8_t* pixels = original->getRow(row);
                const uint8_t* lum = luminance.data() + static_cast<size_t>(row) * width;
                for (int column = left; column <= right; ++column)
                {
                    if (maskRow[column - left] < brushThreshold)
                        continue;
                    const int bin = lum[column];
                    const uint8_t* p = pixels + column * 4;
                    ++counts[bin];
                    sums[3 * bin] += p[PixelBytes::red];
                    sums[3 * bin + 1] += p[PixelBytes::green];
                    sums[3 * bin + 2] += p[PixelBytes::blue];
                }
            }
            oilPaintPixel(counts, sums, dominanceExponent, target + PixelBytes::red, target + PixelBytes::green,
                          target + PixelBytes::blue);
        }
    }
}
