#pragma once

#include "GrainTexture.h"
#include "PixelRegion.h"
#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <cstddef>
#include <cstdint>

// The grain images of the jigsaw layers' previews: one set of three for the
// whole process, kept between previews and rebuilt when the preview size
// changes. Renders take counted references under a lock, so two previews that
// follow or overlap each other never see an image change or go away under them.
// A full-size render makes its first grain image piece by piece through
// JigsawFullSizeGrain.
class JigsawGrainCache
{
public:
    struct Grains
    {
        SxRef<SxImageAlphaByte> images[3];
    };

    // The grain images for a preview of width x height: the set when its first
    // image has that size, else all three made again from the seed.
    static Grains forRender(int width, int height, float renderScale, float seed);

    // A full-size render of width x height with the seed has begun: the previews after it use the
    // first grain image the full-size render uses, made from that seed, without the set ever holding
    // a full-size image. A set of that size gets its first image made again from the seed (the other
    // two stay); a set of any other size is forgotten, so the next preview makes all three afresh.
    static void fullSizeRenderStarted(int width, int height, float renderScale, float seed);

    // Forgets the set (the next render makes it again).
    static void clear();
};

// The first grain image of a full-size render, never held whole: each piece
// makes the part it lies on when it is drawn, equal to that part of the whole
// image.
class JigsawFullSizeGrain
{
public:
    JigsawFullSizeGrain(float renderScale, float layerSeed);

    // Fills the given columns of each row of the block of the picture (spans[r] for row r, counted
    // from the block's first column) into pixels, its rows rowStride apart.
    void fill(uint8_t* pixels, ptrdiff_t rowStride, const PixelRegion& block,
              const GrainTexture::ColumnSpan* spans) const;

private:
    float renderScale;
    int seed;
};
