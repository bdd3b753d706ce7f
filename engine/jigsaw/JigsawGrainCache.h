#pragma once

#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

// The grain images of the jigsaw layers: one set of three for the whole
// process, kept between previews and rebuilt when the preview size changes. A
// full-size render gets a first image made for it alone, which goes when the
// render lets go of it; the set stays as it was. Renders take counted
// references under a lock, so a preview and a full-size render that follow or
// overlap each other never see an image change or go away under them.
class JigsawGrainCache
{
public:
    struct Grains
    {
        SxRef<SxImageAlphaByte> images[3];
    };

    // The grain images for a render of width x height. A preview reuses the
    // set when its first image has that size, else makes all three again from
    // the seed; a full-size render gets a new first image and the set's others.
    static Grains forRender(int width, int height, float renderScale, float seed, bool fullSizeRender);

    // Forgets the set (the next render makes it again).
    static void clear();
};
