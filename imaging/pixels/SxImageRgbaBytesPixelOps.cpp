/*
 * Blends, fills, masks, turns and mirrors images of four bytes per pixel, alpha first and then
 * red, green and blue. Operations on two images work in place on the area both cover, pairing
 * pixels at equal coordinates, so a box selects an area and never shifts the source. Plain fills
 * overwrite pixels, while the drawing methods weigh the new colour by its alpha. The turning and
 * mirroring methods leave their image untouched and copy its pixels into a new one.
 */
#include "FloatToInt.h"
#include "PixelBlend.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>

using PixelBlend::div255;

namespace
{
    constexpr int bpp = SxImageRgbaBytes::bytesPerPixel;

    // Calls pixelRule(target pixel, source pixel) over the part of the region
    // that both images cover.
    template <typename Rule>
    void forPixelPairs(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, const SxBounds* box, Rule pixelRule)
    {
        // Taking the smaller of both sizes keeps the row pointers below inside both images,
        // whatever box is passed.
        const PixelRegion region =
            PixelRegion::within(box, std::min(target.width, source.width), std::min(target.height, source.height));
        if (region.isEmpty())
            return;
        // The last row belongs to the region, hence <=; columns() likewise gives a count, not an
        // end position.
        for (int y = region.firstRow; y <= region.lastRow; ++y)
        {
            uint8_t* d = target.getRow(y) + region.firstColumn * bpp;
            const uint8_t* s = source.getRow(y) + region.firstColumn * bpp;
            for (int n = region.columns(); n > 0; --n, d += bpp, s += bpp)
                pixelRule(d, s);
        }
    }

    // The pixel s drawn over d, its own alpha its coverage.
    void sourceOver(uint8_t* d, const uint8_t* s)
    {
        PixelBlend::blendColourOverPixel(d, loadPixel(s));
    }

    // Calls pixelRule(pixel) on every pixel of the image.
    template <typename Rule> void forEachPixel(SxImageRgbaBytes& image, Rule pixelRule)
    {
        // Walks the whole buffer as one run, which relies on rows following each other without
        // padding. The factors are widened before multiplying, because 50000 x 50000 pixels would
        // overflow an int.
        uint8_t* p = image.data;
        for (size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height); n > 0; --n, p += bpp)
            pixelRule(p);
    }

    // The same in bands of rows on the render workers.
    template <typename Rule> void forEachPixelInBands(SxImageRgbaBytes& image, Rule pixelRule)
    {
        // The rule runs on several threads at once, so it may write only to the pixel it is given
        // and must treat all it captures as read-only.
        RenderWorkers::forEachBand(PixelRegion::whole(image.width, image.height),
                                   [&](int firstRow, int lastRow)
                                   {
                                       uint8_t* p = image.getRow(firstRow);
                                       // Both band ends are included: rows 4 to 7 make 4 rows.
                                       const size_t rows = static_cast<size_t>(lastRow - firstRow + 1);
                                       for (size_t n = static_cast<size_t>(image.width) * rows; n > 0; --n, p += bpp)
                                           pixelRule(p);
                                   });
    }
} // namespace

void SxImageRgbaBytes::drawOver(const SxImageRgbaBytes& source, const SxBounds* box)
{
    forPixelPairs(*this, source, box, sourceOver);
}

// Draws a single row: only the first row of the clipped box is used, even if the box is taller.
// sourceRow must point at column 0 of the row, not at the box's left edge, because the left offset
// is added to it here as well.
void SxImageRgbaBytes::drawRowOver(const uint8_t* sourceRow, const SxBounds& rowBox)
{
    const PixelRegion region = PixelRegion::within(&rowBox, width, height);
    if (region.isEmpty())
        return;
    uint8_t* d = getRow(region.firstRow) + region.firstColumn * bpp;
    const uint8_t* s = sourceRow + region.firstColumn * bpp;
    for (int n = region.columns(); n > 0; --n, d += bpp, s += bpp)
        sourceOver(d, s);
}

void SxImageRgbaBytes::blendFrom(const SxImageRgbaBytes& source, float opacity)
{
    // Truncated, then held in range: 0.5 gives 127.5 and so 127, while 1.2 gives 306 and so 255.
    const int o = std::clamp(truncateToInt(opacity * 255.0f), 0, 255);
    forPixelPairs(*this, source, nullptr,
                  [o](uint8_t* d, const uint8_t* s) { PixelBlend::blendPixelOverWithOpacity(d, s, o); });
}

void SxImageRgbaBytes::drawMasked(const SxImageRgbaBytes& source, const SxImageAlphaByte& mask, const SxBounds* box)
{
    const PixelRegion region = PixelRegion::within(box, std::min({ width, source.width, mask.width }),
                                                   std::min({ height, source.height, mask.height }));
    if (region.isEmpty())
        return;
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        uint8_t* d = getRow(y) + region.firstColumn * bpp;
        const uint8_t* s = source.getRow(y) + region.firstColumn * bpp;
        const uint8_t* m = mask.getRow(y) + region.firstColumn;
        for (int n = region.columns(); n > 0; --n, d += bpp, s += bpp, ++m)
        {
            // The coverage is mask times source alpha, truncated: mask 128 on an opaque pixel
            // gives 128, mask 1 on alpha 254 gives 0. Skipping 0 also keeps the division by e
            // below from dividing by zero on a transparent target.
            const int c = *m * s[0] / 255;
            if (c == 0)
                continue;
            // The result alpha e stays fractional for the colour sums and is truncated only when
            // stored. With c = 128 over alpha 128, e is about 191.75, of which the old pixel
            // contributes rest = 63.75; the stored alpha is 191.
            const double e = c * (255.0 - d[0]) / 255.0 + d[0];
            const double rest = e - c;
            d[0] = static_cast<uint8_t>(e);
            // Adding 0.5 rounds the weighted mean. Where both colours are 255 the sum reaches
            // 255.5, so it is limited before the cast.
            for (int i = 1; i < bpp; ++i)
                d[i] = static_cast<uint8_t>(std::min((c * s[i] + d[i] * rest) / e + 0.5, 255.0));
        }
    }
}

void SxImageRgbaBytes::compositeOverColour(PackedColor background)
{
    const uint8_t bg[bpp] = { alphaOf(background), redOf(background), greenOf(background), blueOf(background) };
    // The background's share k and the reciprocal of the result alpha depend on
    // the pixel's alpha only.
    int share[256];
    float reciprocal[256];
    for (int a = 0; a < 256; ++a)
    {
        // The share is at most 255 - a, so a + share[a] stays within 0 to 255 as an index and as
        // the final alpha. Over an opaque background, a = 100 gives a share of 155 and a sum of
        // 255.
        share[a] = div255((255 - a) * bg[0]);
        reciprocal[a] = PixelBlend::reciprocals[static_cast<size_t>(a + share[a])];
    }
    // The tables are complete before the workers start and are only read from then on, so the
    // bands can share them without a lock.
    forEachPixelInBands(*this,
                        [&](uint8_t* p)
                        {
                            const int a = p[0];
                            // An opaque pixel hides the background, whose share would be 0.
                            if (a == 255)
                                return;
                            // A fully transparent pixel has no colour to mix and takes the
                            // background as it is. This also avoids the reciprocal of a zero alpha
                            // when the background is transparent too.
                            if (a == 0)
                            {
                                std::copy(bg, bg + bpp, p);
                                return;
                            }
                            const int k = share[a];
                            for (int i = 1; i < bpp; ++i)
                                p[i] = PixelBlend::weighted(bg[i], k, p[i], a, reciprocal[a]);
                            p[0] = static_cast<uint8_t>(a + k);
                        });
}

void SxImageRgbaBytes::fillWithMask(PackedColor colour, const SxImageAlphaByte& mask)
{
    // The colour with its alpha scaled by each possible mask value.
    PackedColor scaled[256];
    // Clears the low byte, which holds the alpha, so that the scaled alpha can be put in its
    // place. Alpha 200 under mask value 128 gives 200 / 255 * 128 = 100.4, stored as 100.
    const PackedColor opaque = colour & ~PackedColor { 0xff };
    for (int m = 0; m < 256; ++m)
        scaled[m] =
            opaque | static_cast<PackedColor>(static_cast<float>(alphaOf(colour)) / 255.0f * static_cast<float>(m));
    // Pixels to the right of the mask or below it keep their value.
    const int rows = std::min(height, mask.height);
    const int columns = std::min(width, mask.width);
    for (int y = 0; y < rows; ++y)
    {
        uint8_t* p = getRow(y);
        const uint8_t* m = mask.getRow(y);
        for (int x = 0; x < columns; ++x, p += bpp)
            PixelBlend::blendColourOverPixel(p, scaled[m[x]]);
    }
}

// Uses the other image's alpha only and leaves the colour bytes as they are. 128 times 128 gives
// 64.25, stored as 64; where the other alpha is 255 nothing changes, nor does it outside the other
// image.
void SxImageRgbaBytes::multiplyAlphaBy(const SxImageRgbaBytes& other)
{
    forPixelPairs(*this, other, nullptr,
                  [](uint8_t* d, const uint8_t* s)
                  { d[0] = static_cast<uint8_t>(static_cast<float>(s[0]) / 255.0f * static_cast<float>(d[0])); });
}

void SxImageRgbaBytes::fillRect(SxBounds& box, PackedColor colour)
{
    // The caller's box is changed too: on return it holds the clipped area. Its edges are pixel
    // positions that count as inside, hence width - 1 and height - 1.
    box.clipTo({ 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) });
    const PixelRegion region = PixelRegion::within(&box, width, height);
    if (region.isEmpty())
        return;
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        uint8_t* p = getRow(y) + region.firstColumn * bpp;
        for (int n = region.columns(); n > 0; --n, p += bpp)
            storePixel(p, colour);
    }
}

void SxImageRgbaBytes::fill(PackedColor colour)
{
    forEachPixel(*this, [colour](uint8_t* p) { storePixel(p, colour); });
}

void SxImageRgbaBytes::clear()
{
    if (data != nullptr)
        std::fill_n(data, rowBytes() * static_cast<size_t>(height), uint8_t { 0 });
}

namespace
{
    // A new image of the given size whose pixel (x, y) of the source goes to
    // place(x, y); null when it cannot be allocated.
    template <typename Place>
    SxImageRgbaBytes* turned(const SxImageRgbaBytes& source, int newWidth, int newHeight, Place place)
    {
        auto* result = SxImageRgbaBytes::create(newWidth, newHeight);
        if (result == nullptr)
            return nullptr;
        for (int y = 0; y < source.height; ++y)
        {
            const uint8_t* s = source.getRow(y);
            for (int x = 0; x < source.width; ++x, s += bpp)
            {
                // place must stay within the new size, since the write is not checked. Each
                // mapping below is one-to-one, so every pixel of the result is written exactly
                // once.
                const auto [tx, ty] = place(x, y);
                std::copy(s, s + bpp, result->getRow(ty) + tx * bpp);
            }
        }
        return result;
    }
} // namespace

// In a 4 x 3 image, (0, 0) goes to (3, 2).
SxImageRgbaBytes* SxImageRgbaBytes::rotate180() const
{
    return turned(*this, width, height, [this](int x, int y) { return std::pair(width - 1 - x, height - 1 - y); });
}

// Width and height change places: a 4 x 3 image becomes 3 x 4, its top right pixel (3, 0) goes to
// (0, 0) and its top left one to (0, 3).
SxImageRgbaBytes* SxImageRgbaBytes::rotate90CCW() const
{
    return turned(*this, height, width, [this](int x, int y) { return std::pair(y, width - 1 - x); });
}

// The top left pixel of a 4 x 3 image goes to (2, 0), the top right of the 3 x 4 result.
SxImageRgbaBytes* SxImageRgbaBytes::rotate90CW() const
{
    return turned(*this, height, width, [this](int x, int y) { return std::pair(height - 1 - y, x); });
}

SxImageRgbaBytes* SxImageRgbaBytes::mirrorHorizontally() const
{
    return turned(*this, width, height, [this](int x, int y) { return std::pair(width - 1 - x, y); });
}

SxImageRgbaBytes* SxImageRgbaBytes::mirrorVertically() const
{
    return turned(*this, width, height, [this](int x, int y) { return std::pair(x, height - 1 - y); });
}

// Mirrors along the diagonal from the top left: (0, 0) stays and (3, 0) goes to (0, 3).
SxImageRgbaBytes* SxImageRgbaBytes::transpose() const
{
    return turned(*this, height, width, [](int x, int y) { return std::pair(y, x); });
}

// Mirrors along the other diagonal: in a 4 x 3 image (0, 0) goes to (2, 3), and the top right
// corner stays top right.
SxImageRgbaBytes* SxImageRgbaBytes::transverse() const
{
    return turned(*this, height, width, [this](int x, int y) { return std::pair(height - 1 - y, width - 1 - x); });
}
