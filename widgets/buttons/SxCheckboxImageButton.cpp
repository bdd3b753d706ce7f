/*
 * Places the check box picture at the left edge, leaving the space beside it for a caption.
 */
#include "SxCheckboxImageButton.h"

SxCheckboxImageButton::SxCheckboxImageButton(const juce::String& componentName) : SxImageButton(componentName)
{
}

juce::Rectangle<int> SxCheckboxImageButton::placeImage(juce::Rectangle<int> imageSize) const
{
    if (!scalesImageToFit())
        return imageSize.withPosition((getWidth() - imageSize.getWidth()) / 2,
                                      (getHeight() - imageSize.getHeight()) / 2);
    if (!preservesProportions())
        return getLocalBounds();
    // A 60 x 60 image in a 190 x 31 button is fitted to 31 x 31 at x 79, then moved to x 0.
    return sx::fitImage(imageSize, getLocalBounds(), false).withX(0);
}
