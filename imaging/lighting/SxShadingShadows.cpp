#include "SxShading.h"

#include "Blurs.h"
#include "FloatToInt.h"
#include "PixelBlend.h"
#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "ShadowStamper.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
    constexpr float shadowPi = 3.141592f;

    // Where a light throws shadows: the unit step along its azimuth and how far
    // a shadow reaches per unit of height, from 0 for a light straight above
    // to 10 for one at the horizon.
    struct ShadowReach
    {
        float cosAzimuth;
        float sinAzimuth;
        float reach;
    };

    ShadowReach shadowReach(const SxLight& light)
    {
        const float azimuth = light.azimuth * shadowPi * 2.0f;
        const float elevation =
            (light.lightElevationUpperModifier - light.lightElevationLowerModifier) * light.elevation +
            light.lightElevationLowerModifier;
        const float reach = std::min(std::tan((1.0f - elevation) * shadowPi / 2.0f), 10.0f);
        return { std::cos(azimuth), std::sin(azimuth), reach };
    }

    float shadowBlurRadius(const SxLight& light, float scale)
    {
        return (light.shadowRadius * 0.85f + 3.0f) * scale;
    }

    SxBounds boxOf(int width, int height)
    {
        return { 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) };
    }

    // The truncated rows or columns of a box that lie inside 0..size - 1.
    struct Span
    {
        int first;
        int last;
    };

    Span spanOf(float from, float to, int size)
    {
        return { std::max(truncateToInt(from), 0), std::min(truncateToInt(to), size - 1) };
    }

    int64_t truncateWide(float v)
    {
        return static_cast<int64_t>(truncateToInt(v));
    }

    // The shadow coverage scaled by the shadow strength: v * s / 255 rounded.
    inline int shadowCoverage(int value, int strength)
    {
        const int x = value * strength + 128;
        return (x + (x >> 8)) >> 8;
    }

    // A shadow laid over nothing, as it lies before the item is laid over it.
    inline PackedColor shadowAlone(PackedColor shadow)
    {
        uint8_t alone[4] = {};
        PixelBlend::blendColourOverPixel(alone, shadow);
        return loadPixel(alone);
    }

    // Every pixel of the region that the item does not cover fully is laid over the shadows that
    // shadowsAt(x, y) gives under it: the item's translucent edge covers them instead of being
    // darkened by them. The rows are shared out among the render workers.
    template <typename ShadowsAt>
    void layItemOverShadows(SxImageRgbaBytes& image, const PixelRegion& region, const ShadowsAt& shadowsAt)
    {
        RenderWorkers::forEachBand(region,
                                   [&](int firstRow, int lastRow)
                                   {
                                       for (int y = firstRow; y <= lastRow; ++y)
                                       {
                                           uint8_t* p = image.getRow(y) + static_cast<size_t>(region.firstColumn) * 4;
                                           for (int x = region.firstColumn; x <= region.lastColumn; ++x, p += 4)
                                           {
                                               if (p[PixelBytes::alpha] == 255)
                                                   continue;
                                               uint8_t under[4];
                                               storePixel(under, shadowsAt(x, y));
                                               PixelBlend::blendColourOverPixel(under, loadPixel(p));
                                               std::copy(under, under + 4, p);
                                           }
                                       }
                                   });
    }

} // namespace

void SxShading::castShadows(SxImageRgbaBytes& image, const SxImageAlphaFloat& heightMap, const SxBounds* rect,
                            float scale, float depthScale, bool allowSupersampling) const
{
    if (lights.empty() || image.isEmpty() || heightMap.width < image.width || heightMap.height < image.height)
        return;
    const SxBounds imageBox = boxOf(image.width, image.height);
    const SxBounds working = rect != nullptr ? *rect : imageBox;

    float smallestRadius = 1000.0f;
    for (const auto& light : lights)
        smallestRadius = std::min(smallestRadius, shadowBlurRadius(*light, scale));
    const int k = (smallestRadius > 7.0f || !allowSupersampling) ? 1 : (scale <= 2.0f ? 3 : 2);
    const auto kf = static_cast<float>(k);

    // The shadows lie under the item in a layer over the working rectangle. With several lights it
    // is an image of its own, where they darken each other before the item is laid over them; one
    // light's shadow is laid under the item straight away, over the same extent. The layer holds
    // every pixel between the rectangle's truncated edges, the pixels the effects redraw: sized by
    // its width plus 1, a rectangle whose edges fall between pixels would leave the last column or
    // row without shadow.
    const bool several = lights.size() >= 2;
    SxImageRgbaBytes accumulation;
    const int layerLeft = truncateToInt(working.left);
    const int layerTop = truncateToInt(working.top);
    int layerWidth = truncateToInt(working.right) - layerLeft + 1;
    int layerHeight = truncateToInt(working.bottom) - layerTop + 1;
    if (several)
    {
        accumulation.allocate(layerWidth, layerHeight);
        layerWidth = accumulation.width;
        layerHeight = accumulation.height;
    }

    // The item is the image's own alpha. Every light is stamped before the image changes, and
    // compositing reads a pixel's alpha just before it writes that pixel, so no copy is needed.
    static_assert(PixelBytes::alpha == 0, "the item's view reads the alpha as the first byte of a pixel");
    const PixelMapView item = image.view();
    const float perHeight = depthScale * 10.0f * (scale * 0.35f);
    SxBounds combined;

    for (const auto& light : lights)
    {
        const auto strength = static_cast<uint8_t>(truncateToInt(light->shadowStrength * 255.0f));
        const PackedColor colour = light->shadowColor & ~PackedColor(0xFF);
        const ShadowReach r = shadowReach(*light);
        const float radius = shadowBlurRadius(*light, scale);
        const float baseX = r.reach * (scale * light->shadowHeight) * kf * r.cosAzimuth;
        const float baseY = r.reach * (scale * light->shadowHeight) * kf * r.sinAzimuth;
        const float stepX = perHeight * r.reach * kf * r.cosAzimuth;
        const float stepY = perHeight * r.reach * kf * r.sinAzimuth;

        SxBounds area(working.left * kf, working.top * kf, working.right * kf, working.bottom * kf);
        area.expand(static_cast<float>(truncateToInt((radius + 20.0f) * 3.0f * kf)));
        area.clipTo(boxOf(image.width * k, image.height * k));

        RenderPhases::Scope phase("shadows: stamp");
        const ShadowStamper stamper(item, heightMap, k);
        SxImageAlphaByte stamp(image.width, image.height);
        ShadowStamper::Box stamped;
        const Span rows = spanOf(area.top, area.bottom, image.height * k);
        const Span columns = spanOf(area.left, area.right, image.width * k);
        if (stamp.isEmpty() || !stamper.stamp({ baseX, baseY, stepX, stepY },
                                              { columns.first, rows.first, columns.last, rows.last }, stamp, stamped))
            continue;
        if (stamped.isEmpty())
            continue;

        SxBounds box(static_cast<float>(stamped.left) / kf, static_cast<float>(stamped.top) / kf,
                     static_cast<float>(stamped.right) / kf, static_cast<float>(stamped.bottom) / kf);
        box.expand(static_cast<float>(truncateToInt(radius * 1.125f)));
        box.clipTo(imageBox);
        box.clipTo(working);
        combined.addBounds(box);

        const Span boxRows = spanOf(box.top, box.bottom, image.height);
        const Span boxColumns = spanOf(box.left, box.right, image.width);
        const int firstRow = std::max(boxRows.first, layerTop);
        const int lastRow = std::min(boxRows.last, layerTop + layerHeight - 1);
        const int firstColumn = std::max(boxColumns.first, layerLeft);
        const int lastColumn = std::min(boxColumns.last, layerLeft + layerWidth - 1);

        // The stamp is blurred where it lies: for a part of the image only where the shadow is laid,
        // for the whole image in place, which needs no second map of the image's size.
        phase.next("shadows: blur");
        if (rect != nullptr)
            fractionalBlurWithin(stamp, radius, { firstColumn, firstRow, lastColumn, lastRow });
        else
            fractionalBlur(stamp, stamp, radius);
        const SxImageAlphaByte& blurred = stamp;
        phase.next("shadows: laid");
        const auto shadowOf = [&](uint8_t blurredValue)
        { return colour | static_cast<PackedColor>(shadowCoverage(blurredValue, strength)); };
        if (!several)
        {
            layItemOverShadows(image, { boxColumns.first, boxRows.first, boxColumns.last, boxRows.last },
                               [&](int x, int y)
                               {
                                   const bool laid = x >= firstColumn && x <= lastColumn && y >= firstRow &&
                                                     y <= lastRow;
                                   return laid ? shadowAlone(shadowOf(blurred.getRow(y)[x])) : PackedColor(0);
                               });
            continue;
        }
        // Every row lays its own pixels, so the rows are shared out among the render workers.
        RenderWorkers::forEachBand(
            { firstColumn, firstRow, lastColumn, lastRow },
            [&](int first, int last)
            {
                for (int y = first; y <= last; ++y)
                {
                    const uint8_t* itemPixel = item.at(firstColumn, y);
                    const uint8_t* shadowRow = blurred.getRow(y);
                    uint8_t* pixel =
                        accumulation.getRow(y - layerTop) + static_cast<size_t>(firstColumn - layerLeft) * 4;
                    for (int x = firstColumn; x <= lastColumn; ++x, pixel += 4, itemPixel += 4)
                    {
                        if (*itemPixel != 255)
                            PixelBlend::blendColourOverPixel(pixel, shadowOf(shadowRow[x]));
                    }
                }
            });
    }

    if (!several || combined.isEmptyValue())
        return;
    combined.clipTo(working);
    const Span rows = spanOf(combined.top, combined.bottom, image.height);
    const Span columns = spanOf(combined.left, combined.right, image.width);
    layItemOverShadows(image, { columns.first, rows.first, columns.last, rows.last },
                       [&](int x, int y)
                       {
                           PackedColor shadows = 0;
                           accumulation.readPixelIfInside(shadows, x - layerLeft, y - layerTop);
                           return shadows;
                       });
}

SxBounds SxShading::getLitBounds(SxBounds& itemBounds, const SxImageAlphaFloat& heightMap, float scale,
                                 float depthScale) const
{
    const SxBounds mapBox = boxOf(heightMap.width, heightMap.height);
    itemBounds.clipTo(mapBox);
    SxBounds out = itemBounds;
    if (heightMap.isEmpty())
        return out;
    const float perHeight = depthScale * 10.0f * reliefScale;
    const Span rows = spanOf(itemBounds.top, itemBounds.bottom, heightMap.height);
    const Span columns = spanOf(itemBounds.left, itemBounds.right, heightMap.width);

    for (const auto& light : lights)
    {
        const ShadowReach r = shadowReach(*light);
        const float throwDistance = scale * light->shadowHeight * r.reach;
        const float offsetX = throwDistance * r.cosAzimuth;
        const float offsetY = throwDistance * r.sinAzimuth;
        const float stepX = perHeight * r.reach * r.cosAzimuth;
        const float stepY = perHeight * r.reach * r.sinAzimuth;
        float lowX = itemBounds.left, highX = itemBounds.right, lowY = itemBounds.top, highY = itemBounds.bottom;
        for (int y = rows.first; y <= rows.last; ++y)
        {
            const float* heights = heightMap.getRow(y);
            const float* heightsAbove = heightMap.getRow(std::max(y - 1, 0));
            const float py = static_cast<float>(y) - offsetY;
            for (int x = columns.first; x <= columns.last; ++x)
            {
                const float h1 = heightsAbove[std::max(x - 1, 0)];
                const float h2 = heightsAbove[x];
                const float h3 = heights[x];
                const float px = static_cast<float>(x) - offsetX;
                float pointLowX, pointHighX, pointLowY, pointHighY;
                extentOfThree(px - h1 * stepX, px - h2 * stepX, px - h3 * stepX, pointLowX, pointHighX);
                extentOfThree(py - h1 * stepY, py - h2 * stepY, py - h3 * stepY, pointLowY, pointHighY);
                lowX = std::min(lowX, static_cast<float>(truncateToInt(pointLowX)));
                highX = std::max(highX, static_cast<float>(truncateWide(pointHighX) + 1));
                lowY = std::min(lowY, static_cast<float>(truncateToInt(pointLowY)));
                highY = std::max(highY, static_cast<float>(truncateWide(pointHighY) + 1));
            }
        }
        SxBounds box(lowX, lowY, highX, highY);
        box.expand(shadowBlurRadius(*light, scale) * 1.1f + 2.0f);
        out.addBounds(box);
    }
    out.clipTo(mapBox);
    return out;
}
