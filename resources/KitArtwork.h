#pragma once

#include "Artwork.h"

#include <utility>
#include <vector>

// Draws every picture the widget kit shows, for the embedded UI image table:
// three-slice buttons and panel frames, pills, segment slices, slider thumbs,
// badges, shadows, dividers and the kit's icons. Sizes are twice the on-screen
// size (the kit draws built-in images at half their pixel size). Everything is
// drawn with the framework's software renderer from paths and icon-font
// glyphs, so the same font always gives the same pixels. The pictures the kit
// shares with the text tool (alignment icons, calendar button, text bar) are
// the text tool's set (TextToolArtwork).
namespace KitArtwork
{
    using NamedImage = std::pair<juce::String, juce::Image>;

    // The kit's images with their table names, in table order.
    std::vector<NamedImage> drawAll(const Artwork& artwork);

    // A pill of the image's size: ends of half its height, 2-pixel outline.
    juce::Image drawPill(int width, int height, juce::Colour fill, juce::Colour line);
    // A rounded plate of the image's size, without outline.
    juce::Image drawRoundedPlate(int width, int height, float corner, juce::Colour fill);
} // namespace KitArtwork
