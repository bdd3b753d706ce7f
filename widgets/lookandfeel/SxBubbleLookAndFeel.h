#pragma once

#include "SxMenuLookAndFeel.h"

// The look of font lists: every pop-up item whose text names an installed
// typeface (ignoring case) is drawn in that face, any other item in the
// default font; either is lowered to the item's height / 1.3. Items,
// separators, highlights and scroll arrows are otherwise the shared menu
// look's, and everything else the framework's version-2 look. Holds no state;
// the installed fonts are enumerated once per run. Message thread only.
class SxBubbleLookAndFeel : public SxMenuLookAndFeel
{
public:
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
};
