/*
 * Checks the colour adjustments on images of a few pixels whose results can be worked out by hand.
 * Test colours are packed into an image or a palette, the adjustment runs, and the pixels are read
 * back one by one and compared exactly, alpha included. The tables also pin how fractions are cut
 * off, how ties are settled and what an empty palette does.
 */
#include "ColourAdjustments.h"

#include "GrainTexture.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    using Pixel = std::array<uint8_t, 4>; // A, R, G, B

    PackedColor packed(const Pixel& p)
    {
        return packColor(p[0], p[1], p[2], p[3]);
    }

    Pixel unpacked(PackedColor c)
    {
        return { alphaOf(c), redOf(c), greenOf(c), blueOf(c) };
    }

    std::vector<PackedColor> pixelsOf(const SxImageRgbaBytes& image)
    {
        std::vector<PackedColor> pixels;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels.push_back(image.getPixel(x, y));
        return pixels;
    }
} // namespace

TEST(ColourAdjustments, TintByLuminance)
{
    struct Case
    {
        Pixel in;
        float amount;
        Pixel out;
    };
    const PackedColor colour = packColor(255, 200, 100, 50);
    // Black and white stay as they are, and grey 100 takes the tint darkened in its 4:2:1 ratio:
    // 156, 78, 39. Amount 0.5 lands halfway from the input: (100 + 156) / 2 = 128, then 89, and
    // 69.5 cut to 69. Alpha is carried over in every case.
    const Case cases[] = {
        { { 255, 0, 0, 0 }, 1.0f, { 255, 0, 0, 0 } },
        { { 255, 255, 255, 255 }, 1.0f, { 255, 255, 255, 255 } },
        { { 77, 100, 100, 100 }, 1.0f, { 77, 156, 78, 39 } },
        { { 0, 100, 100, 100 }, 0.5f, { 0, 128, 89, 69 } },
        { { 255, 220, 230, 240 }, 1.0f, { 255, 244, 224, 214 } },
        { { 255, 12, 200, 99 }, 0.0f, { 255, 12, 200, 99 } },
        { { 1, 255, 255, 254 }, 0.0f, { 1, 255, 255, 254 } },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SxImageRgbaBytes single(1, 1);
        single.setPixel(packed(cases[i].in), 0, 0);
        tintByLuminance(single, colour, cases[i].amount);
        EXPECT_EQ(unpacked(single.getPixel(0, 0)), cases[i].out) << "case " << i;
    }
}

TEST(ColourAdjustments, PaletteSwatchGrid)
{
    struct Case
    {
        int colours, width, height;
        std::vector<int> cells; // colour index per 2 x 2 block, row by row; -1 black
    };
    const Case cases[] = {
        { 8, 8, 4, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { 5, 4, 6, { 0, 1, 2, 3, 4, -1 } },
        { 3, 7, 2, { 0, 1, 2, -1 } }, // cells of 2 pixels; column 6 stays black
        { 0, 4, 2, { -1, -1 } },
        { 100, 4, 4, { -1, -1, -1, -1 } }, // cells narrower than a pixel: nothing drawn
    };
    for (const Case& c : cases)
    {
        std::vector<PackedColor> colours;
        for (int i = 0; i < c.colours; ++i)
            colours.push_back(packColor(255, static_cast<uint8_t>(10 + i), 0, 0));
        SxImageRgbaBytes image(c.width, c.height);
        drawPaletteSwatches(image, colours);
        // Rounds up so that an odd width gets a last block one pixel wide: 7 pixels make 4 blocks,
        // the fourth being column 6.
        const int blocksAcross = (c.width + 1) / 2;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const int cell = c.cells[static_cast<size_t>((y / 2) * blocksAcross + x / 2)];
                const PackedColor expected = cell < 0 ? packColor(255, 0, 0, 0) : colours[static_cast<size_t>(cell)];
                ASSERT_EQ(image.getPixel(x, y), expected) << c.colours << " colours at " << x << "," << y;
            }
    }
}

TEST(ColourAdjustments, NearestPaletteEntry)
{
    const PackedColor grey = packColor(255, 100, 100, 100);
    struct Case
    {
        std::vector<PackedColor> palette;
        int index;
    };
    // The noted distances are channel differences weighted 0.3, 0.59 and 0.11, squared and cut to
    // whole numbers: (100 x 0.11)^2 = 121. Equal distances go to the first entry. Alpha is left
    // out, or the fourth case would pick index 2, whose 7 is nearer to 255 than 0 is.
    const Case cases[] = {
        { {}, 0 },
        { { packColor(0, 100, 100, 200), packColor(0, 100, 130, 100) }, 0 }, // 121 against 313
        { { packColor(0, 100, 120, 100), packColor(0, 160, 100, 100) }, 0 }, // 139 against 324
        { { packColor(9, 1, 2, 3), packColor(0, 100, 100, 100), packColor(7, 100, 100, 100) }, 1 },
        { { packColor(0, 100, 100, 104), packColor(0, 100, 100, 105) }, 0 }, // both truncate to 0
        { { packColor(0, 100, 100, 110), packColor(0, 100, 100, 105) }, 1 }, // 1 against 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestPaletteIndex(c.palette, grey), c.index) << c.palette.size() << " entries";
}

TEST(ColourAdjustments, MapToPaletteReplacesWholePixels)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel(packColor(255, 250, 10, 10), 0, 0);
    image.setPixel(packColor(0, 10, 10, 240), 1, 0);
    image.setPixel(packColor(128, 20, 20, 20), 2, 0);
    const std::vector<PackedColor> before = pixelsOf(image);
    // nearestPaletteIndex answers 0 for an empty palette too, where entry 0 does not exist, so
    // this call must leave the image alone without a lookup.
    mapToPalette(image, {});
    EXPECT_EQ(pixelsOf(image), before);

    // The entries have alphas of their own to show that alpha is replaced along with the colour.
    const std::vector<PackedColor> palette = { packColor(1, 0, 0, 0), packColor(2, 255, 0, 0),
                                               packColor(3, 0, 0, 255) };
    mapToPalette(image, palette);
    EXPECT_EQ(pixelsOf(image), (std::vector<PackedColor> { palette[1], palette[2], palette[0] }));
}

TEST(ColourAdjustments, GrainOnOnePixel)
{
    struct Case
    {
        Pixel in;
        uint8_t grain;
        float amount;
        Pixel out;
    };
    // Grain 127 is neutral; 255 adds 128 and 0 takes away 127. The sum is limited to 0 to 255
    // before amount mixes it with the input: at 0.5, 250 moves halfway to 255 and gives 252, and
    // 128 gives 191, not the 192 that adding half of 128 would make.
    const Case cases[] = {
        { { 200, 10, 250, 128 }, 255, 0.0f, { 200, 10, 250, 128 } },
        { { 200, 10, 250, 128 }, 255, 1.0f, { 200, 138, 255, 255 } },
        { { 200, 10, 250, 128 }, 0, 1.0f, { 200, 0, 123, 1 } },
        { { 200, 10, 250, 128 }, 255, 0.5f, { 200, 74, 252, 191 } },
        { { 3, 10, 250, 128 }, 127, 1.0f, { 3, 10, 250, 128 } },
        { { 3, 10, 250, 128 }, 127, 0.3f, { 3, 10, 250, 128 } },
    };
    for (const Case& c : cases)
    {
        Pixel p = c.in;
        applyGrainToPixel(p.data(), c.grain, c.amount);
        EXPECT_EQ(p, c.out) << "grain " << int(c.grain) << " amount " << c.amount;
    }
}
