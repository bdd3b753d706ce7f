#include "SxImageAlphaFloat.h"

#include "SxImageAlphaByte.h"

#include <algorithm>

void SxImageAlphaFloat::copyFrom(const SxImageAlphaFloat& source) { PixelCopy::copyFrom(view(), source.view()); }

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
