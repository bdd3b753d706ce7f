#include "ColorHistoryComponent.h"

#include "ColorHistoryAddon.h"
#include "SxColorPickerRows.h"
#include "SxRoundRectangleButton.h"

namespace
{
    constexpr int buttonsTop = 90;
} // namespace

ColorHistoryComponent::ColorHistoryComponent(const juce::String& componentName, ColorHistoryAddon& colorHistory,
                                             ColorHistoryComponentCallback* owner)
    : SxComponent(componentName), history(colorHistory), listener(owner), strip(*this, *this, { 2, 2 }),
      actions(colorHistory)
{
    setSize(254, 116);
    sx::addHistoryTextButton(*this, *this, "addColorButton", "+", { 2, buttonsTop, 28, 22 });
    removeButton = sx::addHistoryTextButton(*this, *this, "removeColorButton", juce::CharPointer_UTF8("\xe2\x88\x92"),
                                            { 34, buttonsTop, 28, 22 });
    removeButton->setEnabled(false);
    loadButton = sx::addHistoryTextButton(*this, *this, "loadColorButton", "Palettes", { 66, buttonsTop, 70, 22 });
    actions.onChosen = [this](const juce::String&) { update(); };
    update();
}

ColorHistoryComponent::~ColorHistoryComponent()
{
    deleteChildrenLastFirst(*this);
}

void ColorHistoryComponent::setColors(juce::Array<PackedColor> colors)
{
    history.setColors(std::move(colors));
    update();
}

void ColorHistoryComponent::openPaletteList()
{
    actions.openPaletteList();
}

void ColorHistoryComponent::savePalette(const juce::String& name)
{
    actions.savePalette(name);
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
