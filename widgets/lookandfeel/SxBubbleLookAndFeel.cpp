/*
 * Picks the font for a pop-up item by looking its text up among the installed fonts, falling back
 * to the default font, and leaves all drawing, including the height limit, to the shared
 * drawPlainMenuItem.
 */
#include "SxBubbleLookAndFeel.h"

#include "SxInstalledFonts.h"

void SxBubbleLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto* face = sx::findInstalledFont(text);
    drawPlainMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon,
                      textColour, face != nullptr ? *face : juce::Font());
}
