/*
 * Supplies the menu drawing that the other looks share, and has windows repainted when a pop-up
 * menu stops covering them. drawPlainMenuItem is the centre of it: it sets the colour, opacity and
 * font on the graphics context, then calls the helpers for the mark, the texts and the sub-menu
 * arrow, which draw with whatever is set there. That makes the order of its steps matter. Menu-bar
 * items take their colours from the bar itself through two small colour methods. The menu listener
 * is separate from the drawing and is attached when a menu window is prepared.
 */
#include "SxMenuLookAndFeel.h"

#include "SxDialogWindows.h"

namespace
{
    // Has the windows under a pop-up menu paint what it covered as soon as it hides or goes.
    class MenuUncovering : public juce::ComponentListener
    {
    public:
        void componentVisibilityChanged(juce::Component& menu) override
        {
            // The callback comes for showing as well as hiding; only hiding uncovers anything.
            if (!menu.isVisible())
                uncover(menu);
        }

        void componentBeingDeleted(juce::Component& menu) override
        {
            // A menu deleted while visible has had no hiding callback, so it is handled here; one
            // already hidden was dealt with then and isn't repeated.
            if (menu.isVisible())
                uncover(menu);
            menu.removeComponentListener(this);
        }

    private:
        static void uncover(const juce::Component& menu)
        {
            // Only a menu with a desktop window of its own covers other windows; one placed inside
            // another component is left to its parent's repainting.
            if (menu.isOnDesktop())
                sx::repaintWindowsUnder(menu, menu.getScreenBounds());
        }
    };
} // namespace

void SxMenuLookAndFeel::preparePopupMenuWindow(juce::Component& menu)
{
    // One listener serves every menu, since it keeps no state. Being static, it outlives the call,
    // as it must, because the menu holds only a pointer to it.
    static MenuUncovering uncovering;
    menu.addComponentListener(&uncovering);
}

void SxMenuLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour(juce::PopupMenu::backgroundColourId);
    // Solid from the middle to the menu's outer edge, then fading to transparent towards the
    // items: downwards for the up arrow, upwards for the down arrow.
    g.setGradientFill(juce::ColourGradient(background, 0.0f, (float)height * 0.5f, background.withAlpha(0.0f), 0.0f,
                                           isScrollUpArrow ? (float)height : 0.0f, false));
    // Leaves a 1-pixel border unpainted, so a frame drawn by the menu background stays visible.
    g.fillRect(1, 1, width - 2, height - 2);

    const float centreX = (float)width * 0.5f;
    const float halfBase = (float)height * 0.3f;
    const float y1 = (float)height * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = (float)height * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle(centreX - halfBase, y1, centreX + halfBase, y1, centreX, y2);
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.5f));
    g.fillPath(arrow);
}

void SxMenuLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                        const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                        juce::MenuBarComponent& menuBar)
{
    // A disabled bar shows half-faded text and no highlight, even under the mouse.
    if (!menuBar.isEnabled())
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    }
    else
    {
        const bool highlighted = isMenuOpen || isMouseOverItem;
        if (highlighted)
        {
            g.setColour(menuBarItemFill(menuBar));
            g.fillRect(0, 0, width, height);
        }
        g.setColour(menuBarItemTextColour(menuBar, highlighted));
    }
    g.setFont(getMenuBarFont(menuBar, itemIndex, itemText));
    g.drawFittedText(itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

// An icon wins over a tick: an item with both shows only the icon. The tick is filled in the
// current colour.
void SxMenuLookAndFeel::drawMenuItemMark(juce::Graphics& g, const juce::Drawable* icon, bool isTicked,
                                         juce::Rectangle<float> iconArea, juce::Rectangle<float> tickArea)
{
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    }
    else if (isTicked)
    {
        const juce::Path tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(tickArea, true));
    }
}

// Expects `font` to be set on `g` already, as the item's text is drawn without setting it. The
// shortcut comes second because it switches `g` to a smaller font: 13 becomes 9.75.
void SxMenuLookAndFeel::drawMenuItemTexts(juce::Graphics& g, const juce::Font& font, juce::Rectangle<int> textArea,
                                          const juce::String& text, const juce::String& shortcutKeyText)
{
    g.drawFittedText(text, textArea.withTrimmedRight(4), juce::Justification::centredLeft, 1, 0.7f);
    if (shortcutKeyText.isEmpty())
        return;

    juce::Font shortcutFont(font);
    shortcutFont.setHeight(font.getHeight() * 0.75f);
    shortcutFont.setHorizontalScale(0.95f);
    g.setFont(shortcutFont);
    g.drawText(shortcutKeyText, textArea.withTrimmedRight(8), juce::Justification::centredRight, true);
}

// The tip lies 0.6 of `size` to the right of `x`: a size of 10 gives an arrow 6 wide and 10 high.
void SxMenuLookAndFeel::fillSubMenuArrow(juce::Graphics& g, float x, float centreY, float size)
{
    juce::Path arrow;
    arrow.addTriangle(x, centreY - size * 0.5f, x, centreY + size * 0.5f, x + size * 0.6f, centreY);
    g.fillPath(arrow);
}

// Asking the bar rather than this look lets colours set on that one bar take effect.
juce::Colour SxMenuLookAndFeel::menuBarItemFill(const juce::MenuBarComponent& menuBar) const
{
    return menuBar.findColour(juce::PopupMenu::highlightedBackgroundColourId);
}

juce::Colour SxMenuLookAndFeel::menuBarItemTextColour(const juce::MenuBarComponent& menuBar, bool highlighted) const
{
    return menuBar.findColour(highlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
}

void SxMenuLookAndFeel::drawPlainMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour, juce::Font font)
{
    // Only the size of `area` is used; all positions below count from the origin of `g`.
    const int width = area.getWidth();
    const int height = area.getHeight();
    const float h2 = (float)height / 2.0f;

    if (isSeparator)
    {
        g.setColour(juce::Colour(0x33000000));
        g.drawLine(5.5f, h2, (float)width - 5.5f, h2);
        g.setColour(juce::Colour(0x66ffffff));
        g.drawLine(5.5f, h2 + 1.0f, (float)width - 5.5f, h2 + 1.0f);
        return;
    }

    // The item's own colour applies only while it isn't highlighted.
    const auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(1, 1, width - 2, height - 2);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(colour);
    }

    // Comes after the colours, because a later setColour would bring back full opacity.
    if (!isActive)
        g.setOpacity(0.3f);

    // An item 22 high allows 16.9, so a font of 15 is untouched; at 16 high it drops to about
    // 12.3. `font` is a copy, so the caller's isn't changed.
    const float maxFontHeight = (float)height / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight(maxFontHeight);
    g.setFont(font);

    // At height 22 the text starts at x = 27. The icon area is 19 x 14 at (4, 4), while the tick
    // area starts at x = 2, is 23 wide and is as high as the font's ascent, centred on the row.
    const int leftBorder = (height * 5) / 4;
    const float ascent = font.getAscent();
    drawMenuItemMark(g, icon, isTicked,
                     juce::Rectangle<int>(1, 1, ((height - 2) * 5) / 4, height - 2).reduced(3).toFloat(),
                     { 2.0f, h2 - ascent / 2.0f, (float)(leftBorder - 4), ascent });
    drawMenuItemTexts(g, font, { leftBorder, 0, width - leftBorder, height }, text, shortcutKeyText);
    // Sized from the menu font instead of the item's, so the arrow stays the same when items use
    // different faces. At 200 x 20 it starts at x = 188.
    if (hasSubMenu)
        fillSubMenuArrow(g, (float)width - (float)height * 0.6f, h2, 0.6f * getPopupMenuFont().getAscent());
}
