/*
 * Copies, fills and samples maps of floats. Copies and fills go through the shared region helpers,
 * and copyFromAlpha turns bytes into values from 0 to 1.
 */
#include "SxImageAlphaFloat.h"

#include "FloatToInt.h"
#include "SxImageAlphaByte.h"

#include <algorithm>

void SxImageAlphaFloat::copyFrom(const SxImageAlphaFloat& source)
{
    PixelCopy::copyFrom(view(), source.view());
}

void SxImageAlphaFloat::copyRegionFrom(const SxImageAlphaFloat& source, const SxBounds& sourceBox,
                                       juce::Point<float> at)
{
    PixelCopy::copyRegion(view(), source.view(), sourceBox, at);
}

void SxImageAlphaFloat::fillRect(const SxBounds& box, float value)
{
    fillBox(data, width, height, box, value);
}

void SxImageAlphaFloat::copyFromAlpha(const SxImageAlphaByte& alpha)
{
    // The smaller sides bound the loops, so values beyond them stay as they were; byte 51 becomes
    // 0.2.
    const int rows = std::min(height, alpha.height);
    const int columns = std::min(width, alpha.width);
    for (int y = 0; y < rows; ++y)
    {
        float* target = getRow(y);
        const uint8_t* source = alpha.getRow(y);
        for (int x = 0; x < columns; ++x)
            target[x] = static_cast<float>(source[x]) / 255.0f;
    }
}

float SxImageAlphaFloat::sampleBilinear(float x, float y) const
{
    if (data == nullptr)
        return 0.0f;
    const int r0 = std::clamp(truncateToInt(y), 0, height - 1);
    const int r1 = r0 < height - 1 ? r0 + 1 : r0;
    // Taken from the unclamped y. At the last row r0 equals r1 and fy cancels out, but above the
    // map it extrapolates: y -0.5 over rows of 1 and 0 gives 1.5.
    const float fy = y - static_cast<float>(r0);
    const float held = x > 0.0f ? std::min(x, static_cast<float>(width - 1)) : 0.0f;
    const int c0 = static_cast<int>(held);
    const int c1 = c0 < width - 1 ? c0 + 1 : c0;
    const float fx = held - static_cast<float>(c0);
    const float* top = getRow(r0);
    const float* bottom = getRow(r1);
    return (top[c0] * (1.0f - fx) + top[c1] * fx) * (1.0f - fy) + (bottom[c0] * (1.0f - fx) + bottom[c1] * fx) * fy;
}
