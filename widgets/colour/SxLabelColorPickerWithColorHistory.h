#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxColorHistoryView.h"
#include "SxColourSelectorBase.h"

class ColorHistoryAddon;
class SxColorPicker;
class SxOkCancelAlert;

// A captioned colour chip bound to one colour of its owner, with the recent
// colours (ColorHistoryAddon) as a strip of 27 buttons below it and the
// buttons "+" ("addColorButton"), "−" ("removeColorButton"), "Load"
// ("loadButton"), "Save" ("saveButton") and "Reset" ("resetToolButton"), a
// palette label and a palette indicator. 260 x 160.
// - While it lives it is the history's callback (and hears every add,
//   removal and reset: the history takes the list it is told, the label
//   loses its palette name, the owner is told).
// - A history button with a colour makes that colour the bound one, frames
//   the button with the turquoise selection ring, enables "−" and tells the
//   owner; a transparent one does nothing. "+" adds the bound colour and rings
//   the first button; "−" removes it and hides the ring.
// - The chip's choice (SxColorPicker) replaces the bound colour (an equal one
//   changes nothing), hides the ring, disables "−" and tells the owner.
// - "Load" opens the palette list, "Save" asks for a name (SxPaletteActions):
//   a chosen or saved palette's name shows in the label and the owner is told;
//   "Reset" asks "Reset Color Palettes?" and on OK empties the history.
// - Return in the chip's selector dismisses the chip's open box as a click
//   outside it does.
// Reports go to `callback` (not owned; null tells nobody) with this component
// as the sender. Message thread only.
class SxLabelColorPickerWithColorHistory : public SxColorHistoryView,
                                           public SxColorPickerCallback,
                                           public ColorHistoryChangedCallback,
                                           public SxColourSelectorDelegate
{
public:
    static constexpr int preferredWidth = 260;
    static constexpr int preferredHeight = 160;

    SxLabelColorPickerWithColorHistory(const juce::String& componentName, const juce::String& labelText,
                                       PackedColor* color, ColorHistoryAddon& history);
    ~SxLabelColorPickerWithColorHistory() override;

    void update() override;
    void buttonClicked(juce::Button* button) override;
    void colorChanged(juce::Component* sender, PackedColor newColor) override;
    void colorHistoryChanged(juce::Array<PackedColor> colors, bool changed) override;
    void colourSelectorReturnKeyPressed(SxColourSelectorBase* selector) override;

    SxColorPicker& getChip() const { return *colorChip; }
    juce::Component& getSelectionRing() const { return *selectionRing; }
    juce::Component& getPaletteIndicator() const { return *paletteIndicator; }
    juce::Label& getPaletteLabel() const { return *paletteLabel; }
    SxOkCancelAlert* getResetQuestion() const { return resetQuestion.getComponent(); }

    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

private:
    void tellOwner();
    void showPaletteName(const juce::String& name);
    void ringButton(int index);
    void hideRing();

    SxColorPicker* colorChip;
    EaseComponentAnimator animator;
    juce::Component* selectionRing;
    juce::Component* paletteIndicator;
    juce::Label* paletteLabel;
    PackedColor* const color;
    juce::Component::SafePointer<SxOkCancelAlert> resetQuestion;
};
