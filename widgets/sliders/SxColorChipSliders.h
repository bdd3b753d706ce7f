#pragma once

#include "SxColorPicker.h"
#include "SxSlider.h"

// Slider rows with colour chips (and two plain relatives). Each chip reports
// to its row; the row writes the colour into its bound PackedColor without
// comparing (an equal colour is still written and reported), then reports
// controlChanged to its callback, then refreshes itself with update (unless
// the owner deleted the row meanwhile). update re-reads the inner slider's
// bound variables and then shows each chip's bound colour, telling nobody.
// Bound colours are the owner's and must outlive the row.

// The part the chip rows share: the callback and the chip set-up.
class SxColorChipSliderBase : public SxSlider, public SxColorPickerCallback
{
public:
    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

protected:
    SxColorChipSliderBase(const juce::String& componentName, juce::Component* popupParent);

    // A white chip of that name reporting to this row, added as a visible
    // child placed by `bounds`.
    SxColorPicker* addChip(const juce::String& name, const juce::String& bounds);
    // Writes `color` into `target` (none when null), reports `sender`, then
    // refreshes the row.
    void writeAndReport(PackedColor* target, PackedColor color, juce::Component* sender);
    // The chip shows the bound colour (nothing when either is null).
    static void show(SxColorPicker* chip, const PackedColor* bound);
};

// The light tool's row: a caption at the top left, the slider below it and a
// 44 x 23 chip at the right, sky blue (135, 206, 250) until the first update.
// Reports itself.
class SxColorChipSelectionSlider : public SxColorChipSliderBase
{
public:
    SxColorChipSelectionSlider(const juce::String& componentName, juce::Component* popupParent,
                               const juce::String& labelText, PackedColor* boundColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;

    SxColorPicker* chip;
    juce::Label* label;
    PackedColor* boundColor;
};

// A slider, a second slider (secondSlider, bound by the owner) and a chip.
// Reports itself.
class SxColorChipDualSelectionSlider : public SxColorChipSliderBase
{
public:
    SxColorChipDualSelectionSlider(const juce::String& componentName, juce::Component* popupParent,
                                   PackedColor* boundColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;
    void setEnabledWithLook(bool enabled) override;

    SxColorPicker* chip;
    PackedColor* boundColor;
    SxSliderBase* secondSlider;
};

// A slider with two chips, chip i bound to colour i. A sender that is neither
// chip writes nothing but is still reported. Reports itself.
class SxTwoColorChipSelectionSlider : public SxColorChipSliderBase
{
public:
    SxTwoColorChipSelectionSlider(const juce::String& componentName, juce::Component* popupParent,
                                  PackedColor* firstColor, PackedColor* secondColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;

    SxColorPicker* firstChip;
    SxColorPicker* secondChip;
    PackedColor* firstColor;
    PackedColor* secondColor;
};

// A captioned slider, a second slider row (secondSlider, an SxSlider named
// componentName + "Second") and a chip. Reports itself.
class SxLabelSliderColorPickerRoundSlider : public SxColorChipSliderBase
{
public:
    SxLabelSliderColorPickerRoundSlider(const juce::String& componentName, juce::Component* popupParent,
                                        const juce::String& labelText, PackedColor* boundColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;

    SxSlider* secondSlider;
    SxColorPicker* chip;
    PackedColor* boundColor;
};

// As the round slider with two chips, named componentName + "color" and
// componentName + "color2". A report goes by the sender's name: one holding
// "color2" writes the second colour, else one holding "color" the first, else
// none; the sender (not the row) is reported.
class SxLabelSliderDualColorPickerRoundSlider : public SxColorChipSliderBase
{
public:
    SxLabelSliderDualColorPickerRoundSlider(const juce::String& componentName, juce::Component* popupParent,
                                            const juce::String& labelText, PackedColor* firstColor,
                                            PackedColor* secondColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;

    SxSlider* secondSlider;
    SxColorPicker* firstChip;
    SxColorPicker* secondChip;
    PackedColor* firstColor;
    PackedColor* secondColor;
};

// Three sliders: the inner one for red, then green and blue below it, each on
// 0..255 and bound by the owner (the inner one directly, the others through
// bindGreen and bindBlue).
class SxRGBSlider : public SxSlider
{
public:
    SxRGBSlider(const juce::String& componentName, juce::Component* popupParent);

    void update() override;
    void bindGreen(float* value) { greenSlider->boundFloat = value; }
    void bindBlue(float* value) { blueSlider->boundFloat = value; }

    SxSliderBase* greenSlider;
    SxSliderBase* blueSlider;
};

// A slider with a hue button (hueButton, named componentName + "Button") at
// its right; a click on a button it listens to reports that button. Paints
// nothing of its own.
class SxHueSelectionSlider : public SxSlider, public juce::Button::Listener, public SxControlChangedCallback
{
public:
    SxHueSelectionSlider(const juce::String& componentName, juce::Component* popupParent);

    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;

    juce::Button* hueButton;
    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;
};
