#pragma once

#include "HueSaturationSettings.h"

#include <array>
#include <cstdint>
#include <vector>

class PhotoJoinerPlacement;

// The per-tile photo adjustments of the tile renders: a colour cast, a grain
// choice, an exposure curve and a saturation amount, all drawn from the tile's
// seed, and their application to one pixel. The jigsaw pieces and every tile
// effect share them.
class TileLook
{
public:
    // Takes the tile's four draws from the shared tile generator as it stands
    // (right after the tile's corner update): the colour amount, then the
    // colour curves, which reseed the generator from the tile's seed, then the
    // grain choice, the exposure and the saturation.
    explicit TileLook(const PhotoJoinerPlacement& tile);

    // Which of three grain images the tile uses: 0, 1 or 2.
    int getGrainIndex() const { return grainIndex; }
    // The colour-cast amount: the curves apply when it is not 0.
    float getColourAmount() const { return colourAmount; }
    float getExposure() const { return exposure; }
    float getSaturationAmount() const { return saturationAmount; }

    // Grain (the grain value 127 is neutral), exposure, saturation and colour
    // cast of one A, R, G, B pixel in that order; alpha stays.
    void adjust(uint8_t* pixel, uint8_t grainValue) const;
    // The grain step of adjust alone: the only step whose mix can change alpha
    // (it truncates), for a pixel of which only the alpha counts.
    void adjustAlpha(uint8_t* pixel, uint8_t grainValue) const;

private:
    float colourAmount = 0.0f;
    int grainIndex = 0;
    float exposure = 1.0f;
    float saturationAmount = 0.0f;
    float grainAmount = 0.0f;
    bool exposureApplies = false;
    SaturationAdjustment saturation { 0.0f };
    std::array<uint8_t, 256> exposureCurve {};
    std::vector<uint8_t> curves[3];
};
