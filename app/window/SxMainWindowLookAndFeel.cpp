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
        g.drawRect(area, 200);
    }
    g.setColour(textColour);
    if (!isActive)
        g.setOpacity(0.3f);

    juce::Font font = getPopupMenuFont();
    font.setHeight(std::min(font.getHeight(), float(area.getHeight()) / 1.3f));
    g.setFont(font);

    juce::Rectangle<int> rest = area;
    const auto iconArea = rest.removeFromLeft(area.getHeight() * 5 / 4).reduced(3).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    }
    else if (isTicked)
    {
        const juce::Path tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    if (hasSubMenu)
    {
        const float arrowHeight = 0.6f * font.getAscent();
        const float x = float(area.getRight()) - 0.6f * float(area.getHeight());
        const float centreY = float(area.getCentreY());
        juce::Path arrow;
        arrow.addTriangle(x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f, x + arrowHeight * 0.6f,
                          centreY);
        g.fillPath(arrow);
    }

    g.drawFittedText(text, rest.withTrimmedRight(4), juce::Justification::centredLeft, 1, 0.7f);
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont = font;
        shortcutFont.setHeight(font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, rest.withTrimmedRight(8), juce::Justification::centredRight, true);
    }
}

void SxMainWindowLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const juce::Colour background = findColour(juce::PopupMenu::backgroundColourId);
    g.setGradientFill(juce::ColourGradient(background, 0.0f, float(height) * 0.5f, background.withAlpha(0.0f), 0.0f,
                                           isScrollUpArrow ? float(height) : 0.0f, false));
    g.fillRect(1, 1, width - 2, height - 2);

    const float centreX = float(width) * 0.5f;
    const float halfWidth = float(height) * 0.3f;
    const float baseY = float(height) * (isScrollUpArrow ? 0.6f : 0.3f);
    const float tipY = float(height) * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle(centreX - halfWidth, baseY, centreX + halfWidth, baseY, centreX, tipY);
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.5f));
    g.fillPath(arrow);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int width, int height, bool,
                                                    juce::MenuBarComponent&)
{
    g.setColour(menuBarColour);
    g.fillRect(0, 0, width, height);
}

void SxMainWindowLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                              const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                              juce::MenuBarComponent& menuBar)
{
    if (!menuBar.isEnabled())
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    }
    else
    {
        if (isMenuOpen || isMouseOverItem)
        {
            g.setColour(menuColour);
            g.fillRect(0, 0, width, height);
        }
        g.setColour(textColour);
    }
    g.setFont(getMenuBarFont(menuBar, itemIndex, itemText));
    g.drawFittedText(itemText, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

void SxMainWindowLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                         const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    bubble.addBubble(body.reduced(0.5f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip, 5.0f,
                     std::min({ 15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f }));
    g.setColour(juce::Colour::greyLevel(0.23f));
    g.fillPath(bubble);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(bubble, juce::PathStrokeType(2.0f));
}
