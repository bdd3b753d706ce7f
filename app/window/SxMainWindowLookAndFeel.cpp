/*
 * Paints the menu bar, its pop-up menus and bubbles as flat fills, the menus and bar from four
 * shared colours and the bubbles in their own greys. A menu item is built up in order: highlight,
 * mark, submenu arrow, then texts; a separator returns early after its two lines. The two colour
 * getters only supply values for the bar's items and paint nothing themselves.
 */
#include "SxMainWindowLookAndFeel.h"

namespace
{
    const juce::Colour menuBarColour(40, 40, 40);
    const juce::Colour menuColour(64, 64, 64);
    const juce::Colour highlightColour(94, 94, 94);
    const juce::Colour textColour(0xfff5f5f5);
} // namespace

void SxMainWindowLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(menuColour);
    g.fillRect(0, 0, width, height);
}

void SxMainWindowLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutKeyText,
                                                const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        // Leaves 5.5 pixels free on both sides: an item 200 wide at x = 0 gets lines from 5.5 to
        // 194.5. The faint dark line with a light one directly below reads as a groove.
        const auto left = float(area.getX()) + 5.5f;
        const auto lineWidth = float(area.getWidth()) - 11.0f;
        const auto y = float(area.getY() + area.getHeight() / 2);
        g.setColour(juce::Colour(0x33000000));
        g.fillRect(juce::Rectangle<float>(left, y, lineWidth, 1.0f));
        g.setColour(juce::Colour(0x66ffffff));
        g.fillRect(juce::Rectangle<float>(left, y + 1.0f, lineWidth, 1.0f));
        return;
    }

    if (isHighlighted)
    {
        // The thick outline fills the whole item.
        g.setColour(highlightColour);
        // drawRect grows the outline inwards from each edge, so a thickness of 200 covers items up
        // to 400 pixels high.
        g.drawRect(area, 200);
    }
    g.setColour(textColour);
    // Changes the opacity of the colour just set, so it must come after setColour, which would
    // replace it.
    if (!isActive)
        g.setOpacity(0.3f);

    juce::Font font = getPopupMenuFont();
    // Limits the font to the item: one 26 pixels high allows a font height of at most 20.
    font.setHeight(std::min(font.getHeight(), float(area.getHeight()) / 1.3f));
    g.setFont(font);

    juce::Rectangle<int> textArea = area;
    // Cuts the mark's strip off textArea, so the texts start to the right of it. An item 24 high
    // gives a strip 30 wide, which leaves a mark area of 24 x 18 after the margin of 3.
    const auto markArea = textArea.removeFromLeft(area.getHeight() * 5 / 4).reduced(3).toFloat();
    drawMenuItemMark(g, icon, isTicked, markArea, markArea);
    if (hasSubMenu)
    {
        // Placed from the item's right edge, while its size follows the font, so it shrinks with
        // the text in low items.
        fillSubMenuArrow(g, float(area.getRight()) - 0.6f * float(area.getHeight()), float(area.getCentreY()),
                         0.6f * font.getAscent());
    }
    drawMenuItemTexts(g, font, textArea, text, shortcutKeyText);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int width, int height, bool,
                                                    juce::MenuBarComponent&)
{
    g.setColour(menuBarColour);
    g.fillRect(0, 0, width, height);
}

juce::Colour SxMainWindowLookAndFeel::menuBarItemFill(const juce::MenuBarComponent&) const
{
    return menuColour;
}

juce::Colour SxMainWindowLookAndFeel::menuBarItemTextColour(const juce::MenuBarComponent&, bool) const
{
    return textColour;
}

void SxMainWindowLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                         const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The second rectangle includes the tip, so the arrow has room to reach it. The arrow's base
    // is at most 15 and at most a fifth of either side: a body of 100 x 40 gives 8.
    bubble.addBubble(body.reduced(0.5f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip, 5.0f,
                     std::min({ 15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f }));
    g.setColour(juce::Colour::greyLevel(0.23f));
    g.fillPath(bubble);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    // The stroke is centred on the path, so one of its 2 pixels lies outside it; with the inset of
    // 0.5 above, the outline reaches half a pixel beyond the body.
    g.strokePath(bubble, juce::PathStrokeType(2.0f));
}
