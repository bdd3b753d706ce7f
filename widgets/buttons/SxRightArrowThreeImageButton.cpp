/*
 * Lets the base class paint the slices, then lays the arrow over them. The image is picked afresh
 * at each paint from the enabled, pressed and selected states, so nothing about the arrow is
 * stored between paints.
 */
#include "SxRightArrowThreeImageButton.h"

SxRightArrowThreeImageButton::SxRightArrowThreeImageButton(const juce::String& componentName,
                                                           const juce::String& labelText)
    : SxThreeImageButton(componentName, labelText)
{
}

void SxRightArrowThreeImageButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                               bool shouldDrawButtonAsDown)
{
    SxThreeImageButton::paintButton(g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    // A press counts only while the button is enabled, but a selected button shows the pressed
    // arrow even when disabled.
    const bool pressed = isEnabled() && shouldDrawButtonAsDown;
    const juce::Image& arrow = pressed || isSelected() ? pressedArrowImage : arrowImage;
    if (!arrow.isValid())
        return;
    const double halfWidth = arrow.getWidth() * 0.5;
    const double halfHeight = arrow.getHeight() * 0.5;
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    // The casts cut fractions off: an arrow image of 20 by 30 in a button of 100 by 40 is drawn 10
    // by 15 at x = 100 - 10 - 5 = 85 and y = (40 - 15) * 0.5 = 12.5, cut to 12.
    g.drawImage(arrow, static_cast<int>(getWidth() - halfWidth - 5), static_cast<int>((getHeight() - halfHeight) * 0.5),
                static_cast<int>(halfWidth), static_cast<int>(halfHeight), 0, 0, arrow.getWidth(), arrow.getHeight());
}
