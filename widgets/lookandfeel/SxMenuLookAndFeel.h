#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the program's menu looks share on top of the framework's version-2
// look: the pop-up menu's scroll arrows, menu-bar items drawn in the colours a
// look gives, and the pieces of a pop-up item that every look draws alike (the
// icon or tick, the texts, the sub-menu arrow) wherever it places them. Menu
// backgrounds, separators and highlights stay each look's own. Holds no state.
// Message thread only.
class SxMenuLookAndFeel : public juce::LookAndFeel_V2
{
public:
    // What a pop-up menu covered is painted again as soon as the menu hides or
    // goes, not only once the display says so.
    void preparePopupMenuWindow(juce::Component& menu) override;

    // The area inset by 1 fades from the menu's background colour at half
    // height to transparent at the far edge; over it a triangle 0.6 x height
    // wide points the arrow's way in the menu's text colour at half alpha.
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;

    // On a disabled bar the text is the pop-up menu's text colour at half
    // alpha. On an enabled one an item whose menu is open or that the pointer
    // is over is first filled with menuBarItemFill, and the text takes
    // menuBarItemTextColour. The framework's menu-bar font, fitted, centred,
    // one line, minimum horizontal scale 0.7.
    void drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent& menuBar) override;

protected:
    // The fill behind an open or hovered menu-bar item, and an item's text
    // colour on an enabled bar: by default the pop-up menu's highlighted
    // background, and its highlighted or plain text colour.
    virtual juce::Colour menuBarItemFill(const juce::MenuBarComponent& menuBar) const;
    virtual juce::Colour menuBarItemTextColour(const juce::MenuBarComponent& menuBar, bool highlighted) const;

    // A pop-up item drawn in `font` (lowered to the item's height / 1.3): a
    // separator is two lines (0x33000000, then 0x66FFFFFF one pixel lower)
    // 5.5 pixels in from each end; otherwise a highlighted item fills the area
    // inset by 1 with the highlighted background, an inactive one draws at
    // opacity 0.3, and the mark, texts and sub-menu arrow follow in a
    // (height x 5 / 4)-pixel icon column.
    void drawPlainMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour, juce::Font font);

    // The icon centred in iconArea, only ever reduced; without one, a ticked
    // item's tick shape fitted into tickArea, proportions kept.
    void drawMenuItemMark(juce::Graphics& g, const juce::Drawable* icon, bool isTicked, juce::Rectangle<float> iconArea,
                          juce::Rectangle<float> tickArea);

    // The item's text fitted into textArea less 4 pixels at the right,
    // left-aligned, one line, minimum horizontal scale 0.7; a shortcut text
    // right-aligned into textArea less 8 pixels, in the font at 0.75 of its
    // height and horizontal scale 0.95, with an ellipsis when too long.
    static void drawMenuItemTexts(juce::Graphics& g, const juce::Font& font, juce::Rectangle<int> textArea,
                                  const juce::String& text, const juce::String& shortcutKeyText);

    // A filled triangle pointing right, `size` high and 0.6 x size wide, its
    // upright edge at x, centred on centreY.
    static void fillSubMenuArrow(juce::Graphics& g, float x, float centreY, float size);
};
