/*
 * Recolours RGBA images in place, by brightness or by a palette, and draws a palette as a grid.
 * Tinting builds a target colour per pixel and mixes the pixel toward it; the whole-image version
 * is the row version over the full height, and each row depends on its own pixels alone. Palette
 * mapping runs a linear search per pixel, so its cost grows with pixels times entries.
 */
#include "ColourAdjustments.h"

#include "PixelBlend.h"
#include "SxBounds.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr PackedColor opaqueBlack = packColor(255, 0, 0, 0);
    constexpr PackedColor opaqueWhite = packColor(255, 255, 255, 255);
} // namespace

void tintByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount)
{
    tintRowsByLuminance(image, colour, amount, 0, image.height - 1);
}

void tintRowsByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount, int firstRow, int lastRow)
{
    if (image.data == nullptr)
        return;
    for (int y = std::max(firstRow, 0); y <= std::min(lastRow, image.height - 1); ++y)
    {
        uint8_t* p = image.getRow(y);
        for (int x = 0; x < image.width; ++x, p += SxImageRgbaBytes::bytesPerPixel)
        {
            // The colour's weight peaks at 1 for luminance 0.5 in both branches, so they meet
            // without a jump; 0.25 and 0.75 each give a weight of 0.5, over black and white
            // respectively.
            const float luminance = static_cast<float>(p[1] + p[2] + p[3]) / 765.0f;
            uint8_t target[4];
            if (luminance <= 0.5f)
            {
                storePixel(target, opaqueBlack);
                PixelBlend::mixColourIntoPixel(target, colour, 2.0f * luminance);
            }
            else
            {
                storePixel(target, opaqueWhite);
                PixelBlend::mixColourIntoPixel(target, colour, 2.0f - 2.0f * luminance);
            }
            // Saved first and written back after the mix, so neither the tint colour's alpha nor
            // rounding in the mix can change it.
            const uint8_t alpha = p[0];
            target[0] = alpha;
            PixelBlend::mixColourIntoPixel(p, loadPixel(target), amount);
            p[0] = alpha;
        }
    }
}

void drawPaletteSwatches(SxImageRgbaBytes& image, std::vector<PackedColor> colours)
{
    if (image.data == nullptr)
        return;
    image.fill(opaqueBlack);
    const int n = static_cast<int>(colours.size());
    if (n == 0)
        return;
    // Aims at a nearly square grid: 7 colours give k = 2, 3 columns and, since 2 * 3 < 7, a third
    // row. One extra row is always enough, because the remainder of n / k is smaller than the
    // column count.
    const int k = static_cast<int>(std::sqrt(static_cast<float>(n)));
    const int columns = static_cast<int>(static_cast<float>(n) / static_cast<float>(k));
    const int rows = k * columns < n ? k + 1 : k;
    // Whole-pixel cells leave any remainder black at the right and bottom edges: a width of 100
    // with 3 columns gives cells of 33 and one spare column.
    const int cellWidth = image.width / columns;
    const int cellHeight = image.height / rows;
    // A cell narrower than a pixel has nothing to fill (an empty box would mean
    // the whole image to fillRect).
    if (cellWidth == 0 || cellHeight == 0)
        return;
    for (int i = 0; i < n; ++i)
    {
        const int column = i % columns, row = i / columns;
        SxBounds cell(static_cast<float>(column * cellWidth), static_cast<float>(row * cellHeight),
                      static_cast<float>((column + 1) * cellWidth - 1),
                      static_cast<float>(row * cellHeight + cellHeight - 1));
        image.fillRect(cell, colours[static_cast<size_t>(i)]);
    }
}

int nearestPaletteIndex(const std::vector<PackedColor>& palette, PackedColor pixel)
{
    int best = 16581375;
    int index = 0;
    for (size_t j = 0; j < palette.size(); ++j)
    {
        const double dr = 0.3 * (redOf(pixel) - redOf(palette[j]));
        const double dg = 0.59 * (greenOf(pixel) - greenOf(palette[j]));
        const double db = 0.11 * (blueOf(pixel) - blueOf(palette[j]));
        // Truncation makes very close entries tie: a blue difference of 9 alone gives 0.98, so 0,
        // the same as an exact match, and the earlier entry is kept.
        const int e = static_cast<int>(dr * dr + dg * dg + db * db);
        if (e < best)
        {
            best = e;
            index = static_cast<int>(j);
        }
    }
    return index;
}

void mapToPalette(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette)
{
    if (image.data == nullptr || palette.empty())
        return;
    for (int y = 0; y < image.height; ++y)
    {
        uint8_t* p = image.getRow(y);
        for (int x = 0; x < image.width; ++x, p += SxImageRgbaBytes::bytesPerPixel)
            storePixel(p, palette[static_cast<size_t>(nearestPaletteIndex(palette, loadPixel(p)))]);
    }
}
