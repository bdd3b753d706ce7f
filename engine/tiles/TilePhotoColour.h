#pragma once

#include "PackedColor.h"
#include "PhotoJoinerPlacement.h"
#include "PixelBlend.h"
#include "SxImageRgbaBytes.h"
#include "TileLook.h"

// Reads the photo (or a tile's own image) under a tile through the tile's
// image placement: at the truncated position in previews, bilinearly in
// full-size renders.
class TilePhotoSampler
{
public:
    TilePhotoSampler(const SxImageRgbaBytes& source, const SxTransform& placement, bool bilinearSampling)
        : image(source), imagePlacement(placement), bilinear(bilinearSampling),
          width(static_cast<float>(source.width)), height(static_cast<float>(source.height))
    {
    }

    // The image's pixel under the picture point (x, y); false when the point maps outside the image.
    bool sample(int x, int y, PackedColor& pixel) const
    {
        float sx = 0.0f;
        float sy = 0.0f;
        if (!toImage(x, y, sx, sy))
            return false;
        pixel = bilinear ? image.sampleBilinear(sx, sy)
                         : loadPixel(image.getRow(static_cast<int>(sy))
                                     + static_cast<size_t>(static_cast<int>(sx)) * SxImageRgbaBytes::bytesPerPixel);
        return true;
    }

    // Whether the picture point (x, y) maps inside the image.
    bool covers(int x, int y) const
    {
        float sx = 0.0f;
        float sy = 0.0f;
        return toImage(x, y, sx, sy);
    }

private:
    bool toImage(int x, int y, float& sx, float& sy) const
    {
        float u = static_cast<float>(x);
        float v = static_cast<float>(y);
        imagePlacement.pointToUnit(u, v);
        sx = u * width;
        sy = v * height;
        return sx >= 0.0f && sx < width && sy >= 0.0f && sy < height;
    }

    const SxImageRgbaBytes& image;
    const SxTransform& imagePlacement;
    const bool bilinear;
    const float width;
    const float height;
};

// The colour of one tile pixel in the tile renders: the photo sample laid over
// the tile-background colour, its alpha scaled by the tile's coverage, then
// the tile's adjustments and its paper fade. Where the photo is transparent or
// ends, the tile-background colour shows and backgroundShown is set.
class TilePhotoColour
{
public:
    TilePhotoColour(const PhotoJoinerPlacement& tile, const TilePhotoSampler& sampler, const TileLook& look,
                    PackedColor tileBackgroundColor)
        : tile(tile), sampler(sampler), look(look), background(tileBackgroundColor)
    {
    }

    // The colour to lay over the tile layer at (x, y) for a coverage of 1..255. Takes one draw of the
    // shared tile generator (the paper fade) where the photo lies under the pixel.
    PackedColor colourAt(int x, int y, int coverage, uint8_t grainValue, bool& backgroundShown) const
    {
        return colourOf(x, y, coverage, grainValue, backgroundShown, true);
    }

    // The alpha of colourAt's colour, for a pixel whose colour is never shown: the tile's exposure,
    // saturation and colour cast are skipped. Takes the same draw as colourAt.
    PackedColor alphaAt(int x, int y, int coverage, uint8_t grainValue, bool& backgroundShown) const
    {
        return colourOf(x, y, coverage, grainValue, backgroundShown, false);
    }

    // Whether the photo lies under the picture point (x, y), that is whether colourAt takes a draw there.
    bool photoUnder(int x, int y) const { return sampler.covers(x, y); }

    // The colour mixed toward the tile's fade colour by the pixel's distance from the tile's middle;
    // one draw of the shared tile generator.
    PackedColor fade(int x, int y, PackedColor colour) const;

private:
    PackedColor colourOf(int x, int y, int coverage, uint8_t grainValue, bool& backgroundShown, bool wholeLook) const
    {
        uint8_t pixel[4];
        storePixel(pixel, background);
        PackedColor sample = 0;
        if (!sampler.sample(x, y, sample))
        {
            backgroundShown = true;
            pixel[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(pixel[PixelBytes::alpha] * coverage));
            return loadPixel(pixel);
        }
        if (alphaOf(sample) == 0)
            backgroundShown = true;
        else
            PixelBlend::blendColourOverPixel(pixel, sample);
        pixel[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(pixel[PixelBytes::alpha] * coverage));
        if (wholeLook)
            look.adjust(pixel, grainValue);
        else
            look.adjustAlpha(pixel, grainValue);
        return fade(x, y, loadPixel(pixel));
    }

    const PhotoJoinerPlacement& tile;
    const TilePhotoSampler& sampler;
    const TileLook& look;
    const PackedColor background;
};
