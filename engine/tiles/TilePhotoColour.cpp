/*
 * Hands a pixel's paper fade to PhotoJoiner, with its position as floats.
 */
#include "TilePhotoColour.h"

#include "PhotoJoiner.h"

PackedColor TilePhotoColour::fade(int x, int y, PackedColor colour) const
{
    return PhotoJoiner::applyPaperFade(tile, { static_cast<float>(x), static_cast<float>(y) }, colour);
}
