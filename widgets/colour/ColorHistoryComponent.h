#pragma once

#include "SxCallbacks.h"
#include "SxColorHistoryView.h"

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
class ColorHistoryComponent : public SxColorHistoryView
{
public:
    ColorHistoryComponent(const juce::String& componentName, ColorHistoryAddon& history,
                          ColorHistoryComponentCallback* listener);

    void update() override;
    void buttonClicked(juce::Button* button) override;

    juce::Button& getLoadButton() const { return *loadButton; }

private:
    ColorHistoryComponentCallback* const listener;
    juce::Button* loadButton;
};
