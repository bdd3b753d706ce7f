#pragma once

#include "SxImageComponent.h"

class HorizontalTileComponent;

// Pieces that the image lists build their panels and cells from.
namespace sx
{
    // An image view of `picture`, ignoring the mouse, added visible to `parent`.
    SxImageComponent* addListImage(juce::Component& parent, const juce::Image& picture,
                                   juce::RectanglePlacement placement);
    // The same for the kit's UI picture `name`.
    SxImageComponent* addListImage(juce::Component& parent, const juce::String& name,
                                   juce::RectanglePlacement placement);

    // A stretched image view named `name` of the UI picture `picture`, placed
    // at the relative-rectangle text `bounds` (the inset shadows of a frame).
    SxImageComponent* addListInset(juce::Component& parent, const juce::String& name, const juce::String& picture,
                                   const juce::String& bounds);

    // A row of the UI slices `prefix` + "left", "center" and "right" (one band
    // of a frame), added visible to `parent` at the relative-rectangle text
    // `bounds`.
    HorizontalTileComponent* addListTiles(juce::Component& parent, const juce::String& prefix,
                                          const juce::String& bounds);

    // A centred label ignoring the mouse, in (250, 250, 250) at that font height.
    juce::Label* makeListLabel(const juce::String& name, const juce::String& text, float fontHeight);

    // The number circle ("Thumbnail_Number-Circle", 0.3 of the cell) with the
    // number in it ("numberLabel"), centred on a cell of side `cellSize`.
    void addNumberBadge(juce::Component& cell, int number, int cellSize);
} // namespace sx
