#pragma once

#include "SxMenuLookAndFeel.h"

// The main window's look-and-feel: its menu bar, the pop-up menus that open
// from it and bubbles drawn with it, in a dark grey scheme. The bar is
// (40, 40, 40), an open or hovered bar item and a pop-up menu (64, 64, 64), a
// highlighted menu item (94, 94, 94); texts are whitesmoke. The scroll arrows
// are the shared menu look's; everything else is the framework's version-2
// look. The main component has its own look-and-feel.
class SxMainWindowLookAndFeel : public SxMenuLookAndFeel
{
public:
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

protected:
    // (64, 64, 64) behind an open or hovered item; whitesmoke text.
    juce::Colour menuBarItemFill(const juce::MenuBarComponent& menuBar) const override;
    juce::Colour menuBarItemTextColour(const juce::MenuBarComponent& menuBar, bool highlighted) const override;
};
