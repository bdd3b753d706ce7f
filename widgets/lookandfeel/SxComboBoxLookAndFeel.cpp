/*
 * Draws a combo box, its pop-up list and bubbles with flat fills and plain triangles. The
 * `fontPreview` flag steers two separate paths: itemFont reads it whenever a list item is drawn,
 * while createComboBoxTextBox reads it only when the box asks for its text label. From then on
 * positionComboBoxText goes by the label's type, not by the flag. List items and size requests
 * share the same ratio of item height to font height, so a measured row has room for its text.
 * SxFontFaceLabel keeps its own font in step with its text.
 */
#include "SxComboBoxLookAndFeel.h"

#include "SxInstalledFonts.h"

namespace
{
    constexpr float itemFontFactor = 1.3f;
    constexpr float previewFontHeight = 15.0f;

    // Lowers the height only when it exceeds the limit and never enlarges a font; the clamp keeps
    // the height positive even for a zero limit.
    juce::Font limitedTo(juce::Font font, float maximumHeight)
    {
        if (font.getHeight() > maximumHeight)
            font.setHeight(juce::jlimit(0.1f, 10000.0f, maximumHeight));
        return font;
    }
} // namespace

void SxComboBoxLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                       const juce::Rectangle<float>& body)
{
    // The arrow's base is at most 15 and at most a fifth of either side: a body of 100 x 40 gives
    // 8.
    const float arrowBase = juce::jmin(15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);
    juce::Path path;
    // The half-pixel inset leaves room for part of the outline, and the permitted area is widened
    // to include the tip so that the arrow can reach it.
    path.addBubble(body.reduced(0.5f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip, 5.0f,
                   arrowBase);
    g.setColour(bubble.findColour(juce::BubbleComponent::backgroundColourId));
    g.fillPath(path);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(path, juce::PathStrokeType(2.0f));
}

void SxComboBoxLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font SxComboBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font(13.0f);
}

juce::Font SxComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return juce::Font(13.0f);
}

// With preview on, an installed face starts at 15. In an item 22 high the limit is 22 / 1.3 =
// 16.9, so it stays at 15; in one 16 high it drops to about 12.3.
juce::Font SxComboBoxLookAndFeel::itemFont(const juce::String& text, int itemHeight)
{
    juce::Font font = getPopupMenuFont();
    if (fontPreview)
    {
        font = juce::Font();
        if (const auto* face = sx::findInstalledFont(text))
            font = face->withHeight(previewFontHeight);
    }
    return limitedTo(font, (float)itemHeight / itemFontFactor);
}

void SxComboBoxLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String&, const juce::Drawable* icon,
                                              const juce::Colour* textColour)
{
    if (isSeparator)
    {
        const auto r = area.reduced(5, 0);
        // The two rows straddle the middle: an item 10 high starting at y = 0 gets them at 4 and
        // 5.
        const int y = r.getY() + r.getHeight() / 2 - 1;
        g.setColour(juce::Colour(0x33000000));
        g.fillRect(r.getX(), y, r.getWidth(), 1);
        g.setColour(juce::Colour(0x66ffffff));
        g.fillRect(r.getX(), y + 1, r.getWidth(), 1);
        return;
    }

    auto r = area.reduced(1);
    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId));
    }
    // Must follow the colour choice, since setColour would replace the faded colour. Tick, arrow
    // and text all use it; an icon is drawn with its own opacity of 1.
    if (!isActive)
        g.setOpacity(0.3f);

    const juce::Font font = itemFont(text, area.getHeight());
    g.setFont(font);

    // Cut off whether or not there is a mark, so that all texts start at the same x. An item 22
    // high leaves 20 after the inset, hence a column 25 wide and a mark area of 19 x 14.
    const auto iconArea = r.removeFromLeft((r.getHeight() * 5) / 4).reduced(3).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    if (hasSubMenu)
    {
        const float s = 0.6f * getPopupMenuFont().getAscent();
        // Taking the strip out of `r` keeps the text clear of the arrow.
        const auto strip = r.removeFromRight((int)s);
        const float x = (float)strip.getX();
        const float c = (float)r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle(x, c - s * 0.5f, x, c + s * 0.5f, x + 0.6f * s, c);
        g.fillPath(arrow);
    }

    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1, 0.7f);
}

void SxComboBoxLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const float w = (float)width;
    const float h = (float)height;
    // The base is at y1 and the tip at y2: at height 20 an up arrow has its base at 12 and its tip
    // at 6.
    const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle(w * 0.5f - h * 0.3f, y1, w * 0.5f + h * 0.3f, y1, w * 0.5f, y2);
    g.setColour(juce::Colour(0xff00ffff));
    g.fillPath(arrow);
}

void SxComboBoxLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                      int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    // With no standard height, the 13-point font gives 13 * 1.3 = 16.9, so a row of 17. The width
    // adds twice the row height, here 34, for the mark column and the right-hand side.
    juce::Font font = getPopupMenuFont();
    if (standardMenuItemHeight > 0)
        font = limitedTo(font, (float)standardMenuItemHeight / itemFontFactor);

    idealHeight =
        standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt(font.getHeight() * itemFontFactor);
    idealWidth = font.getStringWidth(text) + idealHeight * 2;
}

void SxComboBoxLookAndFeel::drawComboBox(juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                         int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));
    // A disabled box stops here and shows its background without arrows.
    if (!box.isEnabled())
        return;

    const float bx = (float)buttonX;
    const float by = (float)buttonY;
    const float bw = (float)buttonW;
    const float bh = (float)buttonH;
    juce::Path arrows;
    // In a 20 x 20 button at the origin the upper triangle has its tip at y = 5 and base at 9, the
    // lower one its base at 11 and tip at 15; both run from x = 6 to 14.
    arrows.addTriangle(bx + bw * 0.5f, by + bh * 0.25f, bx + bw * 0.7f, by + bh * 0.45f, bx + bw * 0.3f,
                       by + bh * 0.45f);
    arrows.addTriangle(bx + bw * 0.5f, by + bh * 0.75f, bx + bw * 0.7f, by + bh * 0.55f, bx + bw * 0.3f,
                       by + bh * 0.55f);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

// The combo box takes ownership of the returned label.
juce::Label* SxComboBoxLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    if (fontPreview)
        return new SxFontFaceLabel();
    return new juce::Label();
}

juce::Colour SxComboBoxLookAndFeel::getComboBoxTextColour(juce::ComboBox& box)
{
    return box.findColour(juce::ComboBox::textColourId);
}

void SxComboBoxLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // A box of 100 x 20 gives a label 83 wide and 18 high, leaving most of the square at the right
    // for the arrows.
    label.setBounds(1, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    label.setColour(juce::Label::textColourId, getComboBoxTextColour(box));
    // A face label chooses its own font; setting the combo box font on it would undo the preview.
    if (auto* faceLabel = dynamic_cast<SxFontFaceLabel*>(&label))
        faceLabel->applyFace();
    else
        label.setFont(getComboBoxFont(box));
}

SxFontFaceLabel::SxFontFaceLabel() : juce::Label({}, {})
{
    // The base constructor can't reach this class's textWasChanged, so the first face is set here.
    applyFace();
}

void SxFontFaceLabel::applyFace()
{
    const auto text = getText();
    const auto* face = text.isEmpty() ? nullptr : sx::findInstalledFont(text);
    const auto name = face != nullptr ? face->getTypefaceName() : juce::Font::getDefaultSansSerifFontName();
    // Only the face's name is taken from the installed font; height and style are fixed. Setting
    // the font leaves the text alone, so textWasChanged isn't triggered again.
    setFont(juce::Font(name, faceHeight, juce::Font::plain));
}

void SxFontFaceLabel::textWasChanged()
{
    applyFace();
}
