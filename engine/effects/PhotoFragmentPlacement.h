#pragma once

#include "PhotoJoinerPlacement.h"
#include "SxImageAlphaByte.h"

// One fragment of the fragment effect: a tile whose coverage is cut by the
// outline of the region it was cracked from. The outline spans the tile's quad
// from corner to corner; copies of a fragment share it by reference count.
class PhotoFragmentPlacement : public PhotoJoinerPlacement
{
public:
    // The tile's corners and render values, then the fixed curl depth of a fragment.
    void updateCorners() override;
    // Becomes a copy of other, sharing its custom image and, when other is a fragment, its outline.
    void copyFrom(const PhotoJoinerPlacement& other) override;

    // 255 inside the fragment, 0 outside; null for a fragment that has none.
    SxRef<SxImageAlphaByte> fragmentMask;
};
