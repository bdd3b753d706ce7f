#pragma once

#include "SxCallbacks.h"
#include "SxColorHistoryButtons.h"
#include "SxColourSelectorBase.h"
#include "SxComponent.h"
#include "SxPaletteActions.h"

#include <array>
#include <memory>

class ColorHistoryAddon;

// A colour editor over one colour of its owner: a compact SxColourSelectorBase
// (colour space and preview, 240 x 160), red, green and blue sliders
// ("redSlider", "greenSlider", "blueSlider", 0 .. 255), the strip of 27
// history buttons, "+" ("addColorButton"), "−" ("removeColorButton") and
// "Palettes" ("loadColorButton"). 240 x 352.
// - What the selector announces (a release in the square or hue strip)
//   becomes the bound colour (alpha kept), disables "−" and is reported.
// - A slider moves the bound colour's channel while it is dragged; the end of
//   the drag is reported; "−" is disabled.
// - A history button makes its colour the bound one, enables "−" and is
//   reported; "+" and "−" add and remove the bound colour.
// - "Palettes" opens the pop-over of SxPaletteActions: a loaded palette
//   becomes the history; "Save Palette" writes the history as a palette.
// Reports go to `callback` (not owned; null tells nobody) as controlChanged
// with this component as the sender. Message thread only.
class SxColorSelectorWithColorHistory : public SxComponent,
                                        public juce::Button::Listener,
                                        public juce::Slider::Listener,
                                        public juce::ChangeListener
{
public:
    SxColorSelectorWithColorHistory(const juce::String& componentName, ColorHistoryAddon& history, PackedColor* color);
    ~SxColorSelectorWithColorHistory() override;

    // The history becomes `colors` (and is saved); the strip shows them.
    virtual void setColors(juce::Array<PackedColor> colors);
    virtual void openPaletteList();

    void update() override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    SxColourSelectorBase& getSelector() const { return *colorSelector; }
    SxSliderBase& getSlider(int channel) const { return *sliders[static_cast<size_t>(channel)]; }
    const SxColorHistoryButtons& getStrip() const { return strip; }
    juce::Button& getRemoveButton() const { return *removeButton; }
    SxPaletteActions& getPaletteActions() { return actions; }

    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

private:
    void tellOwner();

    ColorHistoryAddon& history;
    SxColourSelectorBase* colorSelector;
    PackedColor* const color;
    SxColorHistoryButtons strip;
    std::array<SxSliderBase*, 3> sliders {};
    juce::Button* loadButton;
    juce::Button* removeButton;
    std::array<float, 3> channels {};
    SxPaletteActions actions;

    JUCE_DECLARE_NON_COPYABLE(SxColorSelectorWithColorHistory)
};
