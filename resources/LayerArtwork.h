#pragma once

#include "Artwork.h"
#include "KitArtwork.h"

#include <vector>

// Draws the layers panel's pictures for the embedded UI image table: the row
// backgrounds (selected and not), the name pill, the visibility dots, the
// padlock and the title-bar buttons. Sizes are twice the on-screen size.
namespace LayerArtwork
{
    std::vector<KitArtwork::NamedImage> drawAll(const Artwork& artwork);
} // namespace LayerArtwork
