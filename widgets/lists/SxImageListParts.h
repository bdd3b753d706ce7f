#pragma once

#include "SxImageComponent.h"

// Pieces that the image lists build their panels and cells from.
namespace sx
{
    // An image view of the kit's UI picture `name`, ignoring the mouse, added
    // visible to `parent`.
    SxImageComponent* addListImage(juce::Component& parent, const juce::String& name,
                                   juce::RectanglePlacement placement);

    // A centred label ignoring the mouse, in (250, 250, 250) at that font height.
    juce::Label* makeListLabel(const juce::String& name, const juce::String& text, float fontHeight);

    // The number circle ("Thumbnail_Number-Circle", 0.3 of the cell) with the
    // number in it ("numberLabel"), centred on a cell of side `cellSize`.
    void addNumberBadge(juce::Component& cell, int number, int cellSize);
} // namespace sx
