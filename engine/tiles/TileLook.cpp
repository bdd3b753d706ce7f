/*
 * Turns a tile's random draws into ready-made tables and amounts, then applies them pixel by
 * pixel. The constructor does the costly work once per tile, leaving lookups for exposure and
 * colour cast. Reordering its draws changes the look of stored seeds.
 */
#include "TileLook.h"

#include "GrainTexture.h"
#include "PackedColor.h"
#include "PhotoJoinerPlacement.h"
#include "PieceColourShift.h"
#include "SeededRandom.h"

#include <cmath>

TileLook::TileLook(const PhotoJoinerPlacement& tile)
{
    colourAmount = nextTileRandomFloat() * tile.colorVariation * 0.5f;
    randomPieceColourShift(tile.seed, colourAmount, colourAmount, colourAmount, curves[0], curves[1], curves[2]);

    // A draw of exactly 1.0 gives 3, which falls back to image 0.
    const int choice = static_cast<int>(nextTileRandomFloat() * 3.0f);
    grainIndex = (choice == 1 || choice == 2) ? choice : 0;

    // Draws of 0, 0.5 and 1 give exponents of 2.275, 1 and 0.925; above 1 darkens, below 1
    // brightens.
    float e = 0.575f - nextTileRandomFloat() * 0.15f;
    e = e > 0.5f ? (e - 0.49f) * 15.0f + 1.0f : e + 0.5f;
    const float cv = tile.contrastVariation;
    // Mixes the exponent with a neutral 1: 2.275 at a variation of 0.5 becomes 1.6375.
    exposure = e * cv + 1.0f - cv;

    saturationAmount = (nextTileRandomFloat() * 0.5f + 0.3f) * tile.saturation;
    grainAmount = tile.grain * 0.75f;
    saturation = SaturationAdjustment(saturationAmount);

    // The exposure of a level depends on nothing else, so it is worked out once per level. A stored
    // contrast far out of range can make the exponent negative: levels beyond the byte range are clamped.
    exposureApplies = cv > 0.0f;
    if (exposureApplies)
        for (int v = 0; v < 256; ++v)
        {
            const float level = std::pow(static_cast<float>(v) / 255.0f, exposure) * 255.0f;
            exposureCurve[static_cast<size_t>(v)] =
                level >= 255.0f ? 255 : (level > 0.0f ? static_cast<uint8_t>(static_cast<int>(level)) : 0);
        }
}

void TileLook::adjustAlpha(uint8_t* pixel, uint8_t grainValue) const
{
    applyGrainToPixel(pixel, grainValue, grainAmount);
}

void TileLook::adjust(uint8_t* pixel, uint8_t grainValue) const
{
    adjustAlpha(pixel, grainValue);
    if (exposureApplies)
        for (int channel = PixelBytes::red; channel <= PixelBytes::blue; ++channel)
            pixel[channel] = exposureCurve[pixel[channel]];
    saturation.apply(pixel);
    // Pixels start with alpha, so the curve index is counted from red.
    if (colourAmount != 0.0f)
        for (int channel = PixelBytes::red; channel <= PixelBytes::blue; ++channel)
            pixel[channel] = curves[channel - PixelBytes::red][pixel[channel]];
}
