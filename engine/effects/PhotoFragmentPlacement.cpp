/*
 * Gives a tile the fragment's fixed curl depth, and makes a copy taken from a plain tile drop any
 * outline it had.
 */
#include "PhotoFragmentPlacement.h"

void PhotoFragmentPlacement::updateCorners()
{
    PhotoJoinerPlacement::updateCorners();
    curlDepth = 0.75f;
}

void PhotoFragmentPlacement::copyFrom(const PhotoJoinerPlacement& other)
{
    PhotoJoinerPlacement::copyFrom(other);
    const auto* fragment = dynamic_cast<const PhotoFragmentPlacement*>(&other);
    fragmentMask = fragment != nullptr ? fragment->fragmentMask : SxRef<SxImageAlphaByte>();
}
