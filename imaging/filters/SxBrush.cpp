/*
 * Renders a brush dab as an alpha image and hands out resampled copies of it. getScaledDab calls
 * buildDab when there is no dab, then serves either the dab or a scaled copy cached by its pixel
 * size. buildDab drops that copy, as it was drawn from the old dab. sampleScaledDab only reads the
 * cached copy, so getScaledDab must have made one first.
 */
#include "SxBrush.h"

#include <algorithm>
#include <cmath>

namespace
{
    float limited(float value, float highest)
    {
        // std::clamp would let NaN through, so finiteness is tested first.
        return std::isfinite(value) ? std::clamp(value, 0.0f, highest) : 0.0f;
    }

    // Falloff of a disc of outer radius `outer` with a flat core of radius
    // `inner` at distance d from its centre.
    float falloff(float d, float inner, float outer, float opacity)
    {
        if (d < inner)
            return opacity;
        if (d >= outer)
            return 0.0f;
        // Here inner <= d < outer, so the divisor is above 0; with softness 0 the two tests above
        // settle every d. Halfway across the edge t = 0.5 gives (3 - 1) * 0.25, half the opacity.
        const float t = (outer - d) / (outer - inner);
        return (3.0f - 2.0f * t) * t * t * opacity;
    }
} // namespace

SxBrush::SxBrush(float diameter, float softness, float opacity)
    : diameter(limited(diameter, maximumDiameter)), softness(limited(softness, 1.0f)), opacity(limited(opacity, 1.0f))
{
}

bool SxBrush::setShape(SxImageAlphaByte* newShape)
{
    if (newShape == nullptr || newShape->isEmpty() || newShape->width <= 0 || newShape->height <= 0)
        return false;
    shape = SxRef<SxImageAlphaByte>::share(newShape);
    return true;
}

void SxBrush::buildDab()
{
    dab = {};
    scaledDab = {};
    const int w = std::max(1, static_cast<int>(diameter + 0.99f));
    int h = w;
    // The product is taken in 64 bits as it can pass the int range. A 200 x 100 shape on a dab 11
    // wide gives 100 * 11 / 200 = 5 rows.
    if (shape)
        h = std::max(1, static_cast<int>(static_cast<int64_t>(shape->height) * w / shape->width));
    dab = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(w, h));
    if (!dab)
        return;

    const float cx = w * 0.5f, cy = h * 0.5f;
    const float outer = diameter * 0.5f;
    const float inner = outer - outer * softness;
    // Shape sampling: a divisor of 0 (a side of 1) becomes 0.0001.
    const float columnDivisor = w > 1 ? static_cast<float>(w - 1) : 0.0001f;
    const float rowDivisor = h > 1 ? static_cast<float>(h - 1) : 0.0001f;
    for (int y = 0; y < h; ++y)
    {
        uint8_t* row = dab->getRow(y);
        // End rows map to end rows: with 5 shape rows and 9 dab rows, y = 3 reads row int(3 * 4 /
        // 8) = 1 and y = 8 reads row 4.
        const uint8_t* shapeRow =
            shape
                ? shape->getRow(std::min(shape->height - 1, static_cast<int>(y * (shape->height - 1.0f) / rowDivisor)))
                : nullptr;
        for (int x = 0; x < w; ++x)
        {
            const float f = falloff(std::hypot(x - cx, y - cy), inner, outer, opacity);
            if (shapeRow == nullptr)
                row[x] = static_cast<uint8_t>(std::min(255, static_cast<int>(f * 255.0f)));
            else
            {
                const int column =
                    std::min(shape->width - 1, static_cast<int>(x * (shape->width - 1.0f) / columnDivisor));
                row[x] = static_cast<uint8_t>(shapeRow[column] * f);
            }
        }
    }
}

SxImageAlphaByte* SxBrush::getScaledDab(float scale)
{
    if (!dab)
        buildDab();
    if (!dab || !std::isfinite(scale) || scale <= 0.0f)
        return dab.get();
    const auto side = [scale](int length)
    { return static_cast<int>(std::clamp(length * scale, 1.0f, maximumDiameter)); };
    const int sw = side(dab->width), sh = side(dab->height);
    if (sw == dab->width && sh == dab->height)
        return dab.get();
    if (scaledDab && scaledDab->width == sw && scaledDab->height == sh)
        return scaledDab.get();
    scaledDab = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(sw, sh));
    if (scaledDab)
    {
        SxBounds from(0.0f, 0.0f, dab->width - 1.0f, dab->height - 1.0f);
        SxBounds to(0.0f, 0.0f, sw - 1.0f, sh - 1.0f);
        scaledDab->drawScaled(*dab, from, to, 1);
    }
    return scaledDab.get();
}

void SxBrush::sampleScaledDab(float x, float y, uint8_t& value) const
{
    value = 0;
    // The negated test also catches NaN, and testing before the casts stops -0.5 from truncating
    // to column 0.
    if (!scaledDab || !(x >= 0.0f && y >= 0.0f && x < scaledDab->width && y < scaledDab->height))
        return;
    value = scaledDab->getRow(static_cast<int>(y))[static_cast<int>(x)];
}
