/*
 * Builds a grid of colour buttons inside a parent and fills them from a colour history. The number
 * in a button's name ties it to its history entry: the constructor writes it and indexOf reads it
 * back. The strip holds plain pointers, so it must not be used once the parent has deleted its
 * children.
 */
#include "SxColorHistoryButtons.h"

#include "SxColorPickerRows.h"
#include "SxPackedColour.h"
#include "SxRoundRectangleButton.h"

namespace
{
    const juce::String buttonPrefix = "colorButton";
} // namespace

SxColorHistoryButtons::SxColorHistoryButtons(juce::Component& parent, juce::Button::Listener& listener,
                                             juce::Point<int> origin, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto* button = new SxColorButton(buttonPrefix + juce::String(i), juce::Colours::transparentBlack,
                                         juce::Colours::transparentBlack, true);
        // With the origin at (0, 0), button 10 falls in column 10 % 9 = 1 and row 10 / 9 = 1, so
        // at (28, 28).
        button->setBounds(origin.x + (i % perRow) * step, origin.y + (i / perRow) * step, side, side);
        button->addListener(&listener);
        parent.addAndMakeVisible(button);
        buttons.push_back(button);
    }
}

void SxColorHistoryButtons::show(const juce::Array<PackedColor>& colors, bool outlined)
{
    for (int i = 0; i < size(); ++i)
    {
        // The 0 used past the end of the history has alpha 0, so such a button gets no outline
        // either.
        const PackedColor color = i < colors.size() ? colors[i] : 0;
        auto& button = get(i);
        button.fillColour = sx::toColour(color);
        button.outlineColour = outlined && alphaOf(color) != 0 ? juce::Colour(0xff000000) : juce::Colour();
        button.repaint();
    }
}

int SxColorHistoryButtons::indexOf(const juce::Component& button)
{
    const auto& name = button.getName();
    // containsOnly accepts an empty string, so the length test is what rejects the bare prefix.
    if (!name.startsWith(buttonPrefix) || !name.substring(buttonPrefix.length()).containsOnly("0123456789") ||
        name.length() == buttonPrefix.length())
        return -1;
    return name.substring(buttonPrefix.length()).getIntValue();
}

namespace sx
{
    SxRoundRectangleButton* addHistoryTextButton(juce::Component& parent, juce::Button::Listener& listener,
                                                 const juce::String& name, const juce::String& text,
                                                 juce::Rectangle<int> bounds)
    {
        auto* button =
            new SxRoundRectangleButton(name, text, {}, 4, packColor(255, 79, 195, 212), packColor(255, 250, 250, 250),
                                       packColor(255, 52, 52, 52), packColor(255, 79, 195, 212));
        button->setBounds(bounds);
        button->addListener(&listener);
        parent.addAndMakeVisible(button);
        return button;
    }
} // namespace sx
