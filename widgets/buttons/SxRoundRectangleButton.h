#pragma once

#include "PackedColor.h"
#include "SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's flat text button: a rounded rectangle over the whole button,
// filled and outlined (1.0 pixel; 1.5 and the pressed colours while pressed;
// hovering changes nothing), with a centred label when the text is not empty.
// Its component ID is its name. The mouse passes over it while it is disabled
// or fully transparent.
class SxRoundRectangleButton : public juce::Button, public SxUpdateComponent
{
public:
    SxRoundRectangleButton(const juce::String& componentName, const juce::String& labelText,
                           const juce::String& tooltip, int cornerSize, PackedColor borderColour,
                           PackedColor pressedBorderColour, PackedColor fillColour, PackedColor pressedFillColour);
    ~SxRoundRectangleButton() override;

    // The caption; null when the text is empty.
    juce::Label* getLabel() const { return label; }

protected:
    bool hitTest(int x, int y) override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String labelText;
    juce::Label* label = nullptr;
    int cornerSize;
    PackedColor borderColour;
    PackedColor pressedBorderColour;
    PackedColor fillColour;
    PackedColor pressedFillColour;

    JUCE_DECLARE_NON_COPYABLE(SxRoundRectangleButton)
};
