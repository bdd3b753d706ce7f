#pragma once

#include "SxCallbacks.h"
#include "SxColorHistoryView.h"
#include "SxColourSelectorBase.h"

#include <array>
#include <memory>

class ColorHistoryAddon;

// A colour editor over one colour of its owner: a compact SxColourSelectorBase
// (colour space and preview, 240 x 160), red, green and blue sliders
// ("redSlider", "greenSlider", "blueSlider", 0 .. 255), the strip of 27
// history buttons, "+" ("addColorButton"), "−" ("removeColorButton") and
// "Palettes" ("loadColorButton"). 240 x 352.
// - What the selector announces (a release in the square or hue strip)
//   becomes the bound colour, its alpha included (opaque: the selector shows
//   no alpha), and is reported; it disables "−" unless a history button was
//   picked since the selector's last announcement.
// - A slider moves the bound colour's channel (alpha kept) while it is
//   dragged and disables "−"; the selector follows silently, and nothing is
//   reported.
// - A history button makes its colour the bound one, is reported and enables
//   "−"; "+" and "−" add and remove the bound colour.
// - "Palettes" opens the pop-over of SxPaletteActions: a loaded palette
//   becomes the history; "Save Palette" writes the history as a palette.
// Reports go to `callback` (not owned; null tells nobody) as controlChanged
// with this component as the sender. Message thread only.
class SxColorSelectorWithColorHistory : public SxColorHistoryView,
                                        public juce::Slider::Listener,
                                        public juce::ChangeListener
{
public:
    SxColorSelectorWithColorHistory(const juce::String& componentName, ColorHistoryAddon& history, PackedColor* color);
    ~SxColorSelectorWithColorHistory() override;

    void update() override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    SxColourSelectorBase& getSelector() const { return *colorSelector; }
    SxSliderBase& getSlider(int channel) const { return *sliders[static_cast<size_t>(channel)]; }

    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

private:
    void tellOwner();

    SxColourSelectorBase* colorSelector;
    PackedColor* const color;
    std::array<SxSliderBase*, 3> sliders {};
    juce::Button* loadButton;
    std::array<float, 3> channels {};
    // A history button was clicked since the selector's last announcement.
    bool pickedFromHistory = false;
};
