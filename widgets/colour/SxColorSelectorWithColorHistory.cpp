/*
 * Edits one colour of the owner through a selector, three sliders and a strip of history buttons.
 * Each input writes the bound colour first, and the other controls are then brought in line with
 * it, mostly through update. The selector's setter announces nothing, so this refresh does not
 * come back as a new edit. Selector releases and history picks are reported to the owner, while
 * slider moves are not.
 */
#include "SxColorSelectorWithColorHistory.h"

#include "ColorHistoryAddon.h"
#include "SxColorPickerRows.h"
#include "SxPackedColour.h"
#include "SxRoundRectangleButton.h"

namespace
{
    constexpr int selectorHeight = 160;
    constexpr int stripTop = 240;
    constexpr int selectorButtonsTop = 326;
} // namespace

SxColorSelectorWithColorHistory::SxColorSelectorWithColorHistory(const juce::String& componentName,
                                                                 ColorHistoryAddon& colorHistory,
                                                                 PackedColor* boundColor)
    : SxColorHistoryView(componentName, colorHistory, { 2, stripTop }),
      colorSelector(
          new SxColourSelectorBase(SxColourSelectorBase::showColourAtTop | SxColourSelectorBase::showColourspace, 4, 7,
                                   SxColourSelectorBase::Layout::compact)),
      color(boundColor)
{
    setSize(240, selectorButtonsTop + 26);
    colorSelector->setBounds(0, 0, 240, selectorHeight);
    colorSelector->addChangeListener(this);
    addAndMakeVisible(colorSelector);

    const char* names[] = { "redSlider", "greenSlider", "blueSlider" };
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto* slider = new SxSliderBase(names[i]);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider->setRange(0.0, 255.0, 1.0);
        // The slider works on this element of channels, which sliderValueChanged reads back. The
        // array is a member, so it outlives the sliders deleted in the destructor body.
        slider->boundFloat = &channels[i];
        // The sliders start at 166, 190 and 214, and the last ends at 234, just above the strip at
        // 240.
        slider->setBounds(6, selectorHeight + 6 + 24 * static_cast<int>(i), 228, 20);
        slider->addListener(this);
        addAndMakeVisible(slider);
        sliders[i] = slider;
    }

    addEditButtons(selectorButtonsTop);
    loadButton =
        sx::addHistoryTextButton(*this, *this, "loadColorButton", "Palettes", { 66, selectorButtonsTop, 70, 22 });
    // Its palette menu loads and saves for real, as the strip's does: a "Save Palette" that
    // took a name and wrote nothing would report a save that never happened.
    actions.onChosen = [this](const juce::String&) { update(); };
    // Comes last because update touches the selector, the sliders and the strip, which must all
    // exist by then.
    update();
}

SxColorSelectorWithColorHistory::~SxColorSelectorWithColorHistory()
{
    // Must come before the children are deleted, since the selector is one of them.
    colorSelector->removeChangeListener(this);
    deleteChildrenLastFirst(*this);
}

void SxColorSelectorWithColorHistory::update()
{
    // The selector has no alpha section and shows the colour as opaque; the bound colour keeps its
    // own alpha.
    colorSelector->setCurrentColour(sx::toColour(*color));
    // Filled before the sliders update, because they are bound to these floats.
    channels = { static_cast<float>(redOf(*color)), static_cast<float>(greenOf(*color)),
                 static_cast<float>(blueOf(*color)) };
    for (auto* slider : sliders)
        slider->update();
    strip.show(history.getColors(), false);
    repaint();
}

void SxColorSelectorWithColorHistory::buttonClicked(juce::Button* button)
{
    const auto& name = button->getName();
    if (const int index = SxColorHistoryButtons::indexOf(*button); index >= 0)
    {
        // A button past the end of the history gives 0, so clicking an empty place still changes
        // the bound colour and reports it.
        const auto colors = history.getColors();
        pickedFromHistory = true;
        *color = index < colors.size() ? colors[index] : 0;
        update();
        tellOwner();
        removeButton->setEnabled(true);
    }
    else if (name == "addColorButton")
    {
        // Adding or removing changes the history but not the bound colour, so the owner is not
        // told.
        history.addColor(*color);
        removeButton->setEnabled(true);
        update();
    }
    else if (name == "removeColorButton")
    {
        history.removeColor(*color);
        removeButton->setEnabled(false);
        update();
    }
    else if (name == "loadColorButton")
        actions.showPaletteMenu(*loadButton);
}

void SxColorSelectorWithColorHistory::sliderValueChanged(juce::Slider*)
{
    // Clamps first and then drops the fraction: 300 gives 255, and 127.9 gives 127.
    const auto byte = [](float value) { return static_cast<uint8_t>(juce::jlimit(0.0f, 255.0f, value)); };
    *color = packColor(alphaOf(*color), byte(channels[0]), byte(channels[1]), byte(channels[2]));
    removeButton->setEnabled(false);
    colorSelector->setCurrentColour(sx::toColour(*color));
}

void SxColorSelectorWithColorHistory::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const auto chosen = colorSelector->getCurrentColour();
    *color = packColor(chosen.getAlpha(), chosen.getRed(), chosen.getGreen(), chosen.getBlue());
    update();
    // The first release after a history pick leaves the remove button as it is and clears the flag
    // below; the next release disables it.
    if (!pickedFromHistory)
        removeButton->setEnabled(false);
    tellOwner();
    pickedFromHistory = false;
}

void SxColorSelectorWithColorHistory::tellOwner()
{
    if (callback != nullptr)
        callback->controlChanged(this);
}
