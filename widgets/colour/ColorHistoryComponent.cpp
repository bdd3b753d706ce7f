#include "ColorHistoryComponent.h"

#include "ColorHistoryAddon.h"
#include "SxColorPickerRows.h"
#include "SxRoundRectangleButton.h"

namespace
{
    constexpr int historyButtonsTop = 90;
} // namespace

ColorHistoryComponent::ColorHistoryComponent(const juce::String& componentName, ColorHistoryAddon& colorHistory,
                                             ColorHistoryComponentCallback* owner)
    : SxColorHistoryView(componentName, colorHistory, { 2, 2 }), listener(owner)
{
    setSize(254, 116);
    addEditButtons(historyButtonsTop);
    loadButton =
        sx::addHistoryTextButton(*this, *this, "loadColorButton", "Palettes", { 66, historyButtonsTop, 70, 22 });
    // "Load Palette" and "Save Palette" act: a chosen palette becomes the history and a name
    // entered saves it. Offering both and then ignoring the choice or the name would lose the
    // user's palette while the dialog closes as if it had been saved.
    actions.onChosen = [this](const juce::String&) { update(); };
    update();
}

void ColorHistoryComponent::update()
{
    strip.show(history.getColors(), false);
    repaint();
}

void ColorHistoryComponent::buttonClicked(juce::Button* button)
{
    const auto& name = button->getName();
    if (const int index = SxColorHistoryButtons::indexOf(*button); index >= 0)
    {
        const auto colors = history.getColors();
        removeButton->setEnabled(true);
        update();
        if (listener != nullptr)
            listener->historyColorChosen(index < colors.size() ? colors[index] : 0);
    }
    else if (name == "addColorButton")
    {
        removeButton->setEnabled(true);
        if (listener != nullptr)
            listener->addColorClicked();
    }
    else if (name == "removeColorButton")
    {
        removeButton->setEnabled(false);
        if (listener != nullptr)
            listener->removeColorClicked();
    }
    else if (name == "loadColorButton")
        actions.showPaletteMenu(*loadButton);
}
