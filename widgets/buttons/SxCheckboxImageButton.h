#pragma once

#include "SxImageButton.h"

// The picture part of the kit's check box: drawn as the kit's picture button,
// except that a fitted image (scale-to-fit and proportions on) sits at the left
// edge, vertically centred, and that with scale-to-fit off the image keeps its
// own pixel size (imageScale is not applied), centred.
class SxCheckboxImageButton : public SxImageButton
{
public:
    explicit SxCheckboxImageButton(const juce::String& componentName);

protected:
    juce::Rectangle<int> placeImage(juce::Rectangle<int> imageSize) const override;
};
