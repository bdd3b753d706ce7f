#pragma once

#include "SxCallbacks.h"
#include "SxComponent.h"

class SxCheckbox;
class SxLabelColorPicker;

// The content of the Preferences dialog (450 x 235, made and shown by the
// shell): where saved photos go, whether tooltips show, the colour behind the
// photo, and a button that rebuilds the default presets. Every change is
// written into the host's settings file, which is saved at once, and the main
// component is repainted; there is no confirmation step.
// Settings: "useImageLocation" (default true; "Last Saved Location" stores an
// empty value, read as false), "showToolTips" (default true),
// "backgroundColor.red", ".green", ".blue" (default 255) and ".alpha"
// (default 0), read clamped to 0..255 and written in the order red, blue,
// green, alpha.
// Exactly one location box is checked: a click on either leaves it checked
// and the other unchecked. "Done" (and "cancelPreferenceButton") go to the
// shell's controlChanged, which closes the dialog. Needs the installed host.
class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    SxPreferenceComponent();
    ~SxPreferenceComponent() override;

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* sender) override;

    SxCheckbox& getImageLocationCheckbox() const { return *imageLocationCheckbox; }
    SxCheckbox& getSaveLocationCheckbox() const { return *saveLocationCheckbox; }
    SxCheckbox& getTooltipsCheckbox() const { return *tooltipsCheckbox; }
    SxLabelColorPicker& getColorChip() const { return *colorChip; }

private:
    PackedColor backgroundColour = 0;
    SxCheckbox* imageLocationCheckbox = nullptr;
    SxCheckbox* saveLocationCheckbox = nullptr;
    SxCheckbox* tooltipsCheckbox = nullptr;
    SxLabelColorPicker* colorChip = nullptr;

    JUCE_DECLARE_NON_COPYABLE(SxPreferenceComponent)
};
