#pragma once

#include "SxCallbacks.h"
#include "SxColorHistoryButtons.h"
#include "SxComponent.h"
#include "SxPaletteActions.h"

class ColorHistoryAddon;

// The recent colours alone: a strip of 27 history buttons, "+"
// ("addColorButton"), "−" ("removeColorButton") and "Palettes"
// ("loadColorButton"), 254 x 116.
// - A history button tells the owner historyColorChosen with its colour
//   (transparent ones too) and enables "−"; "+" and "−" tell the owner
//   addColorClicked and removeColorClicked and enable or disable "−".
// - "Palettes" opens the pop-over of SxPaletteActions: a loaded palette
//   becomes the history and the strip shows it; "Save Palette" writes the
//   history as a palette.
// The owner (`listener`, not owned) may be null. Message thread only.
class ColorHistoryComponent : public SxComponent, public juce::Button::Listener
{
public:
    ColorHistoryComponent(const juce::String& componentName, ColorHistoryAddon& history,
                          ColorHistoryComponentCallback* listener);
    ~ColorHistoryComponent() override;

    // The history becomes `colors` (and is saved); the strip shows them.
    virtual void setColors(juce::Array<PackedColor> colors);
    virtual void openPaletteList();
    virtual void savePalette(const juce::String& name);

    void update() override;
    void buttonClicked(juce::Button* button) override;

    const SxColorHistoryButtons& getStrip() const { return strip; }
    juce::Button& getRemoveButton() const { return *removeButton; }
    juce::Button& getLoadButton() const { return *loadButton; }
    SxPaletteActions& getPaletteActions() { return actions; }

private:
    ColorHistoryAddon& history;
    ColorHistoryComponentCallback* const listener;
    SxColorHistoryButtons strip;
    juce::Button* loadButton;
    juce::Button* removeButton;
    SxPaletteActions actions;

    JUCE_DECLARE_NON_COPYABLE(ColorHistoryComponent)
};
