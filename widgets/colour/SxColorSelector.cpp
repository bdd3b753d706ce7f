/*
 * Configures the base selector without an alpha section, yet names and styles the hidden alpha
 * slider too, ready for setSections to show it.
 */
#include "SxColorSelector.h"

SxColorSelector::SxColorSelector() : SxColourSelectorBase(showColourAtTop | showSliders | showColourspace, 4, 7)
{
    const char* names[] = { "Red", "Green", "Blue", "Alpha" };
    for (int i = 0; i < 4; ++i)
    {
        auto& slider = getSlider(i);
        slider.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 40, 20);
        slider.setName(names[i]);
    }
}
