#pragma once

#include "SxColorPicker.h"

// A colour chip that always honours alpha (its selector shows the alpha
// slider) and never writes a bound variable: every announced change and the
// Done button report the selector's colour with its own alpha.
// - Its box closes without a report. In panel mode the panel covers the main
//   component, with the selector above an "OK" button at 0.9 of the height;
//   the modal state is not touched and the panel gets no key focus.
// - Escape pressed on the chip itself acts as the OK button (as a click on
//   the chip while no panel is open).
// - Transparent colours paint as the 2-pixel checkerboard; the frame is
//   always a black inset line inside the border colour.
class SxTransparentColorPicker : public SxColorPicker
{
public:
    SxTransparentColorPicker(const juce::String& componentName, const juce::Colour& colour,
                             const juce::Colour& borderColour);

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    bool keyPressed(const juce::KeyPress& key) override;
    using SxColorPicker::keyPressed;

protected:
    bool reportsAlpha() const override { return true; }
    void openPanel() override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
