#pragma once

#include "Artwork.h"

#include <utility>
#include <vector>

// Draws every picture the widget kit shows, for the embedded UI image table:
// three-slice buttons and panel frames, pills, segment slices, slider thumbs,
// badges, shadows, dividers and the kit's icons. Sizes are twice the on-screen
// size (the kit draws built-in images at half their pixel size). Everything is
// drawn with the framework's software renderer from paths and icon-font
// glyphs, so the same font always gives the same pixels.
namespace KitArtwork
{
    using NamedImage = std::pair<juce::String, juce::Image>;

    // The kit's images with their table names, in table order.
    std::vector<NamedImage> drawAll(const Artwork& artwork);
} // namespace KitArtwork
