#pragma once

#include "SxThreeImageButton.h"

// A three-slice text button with an arrow at its right end: the arrow image
// (the pressed one while pressed or selected) at half its size, 5 pixels from
// the right edge, vertically centred, at half opacity while disabled. The
// owner sets the two arrow images.
class SxRightArrowThreeImageButton : public SxThreeImageButton
{
public:
    SxRightArrowThreeImageButton(const juce::String& componentName, const juce::String& labelText);

    juce::Image arrowImage;
    juce::Image pressedArrowImage;

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
