/*
 * Builds a button whose three states share one picture; the caller owns it, and the listener must
 * outlive it or be removed first.
 */
#include "PictureButton.h"

std::unique_ptr<SxImageButton> makePictureButton(const juce::Image& picture, juce::Button::Listener* listener)
{
    auto button = std::make_unique<SxImageButton>("mainImageButton");
    const auto none = juce::Colours::transparentBlack;
    sx::setButtonImages(*button, false, false, true, picture, 1.0f, none, picture, 1.0f, none, picture, 1.0f, none);
    button->addListener(listener);
    return button;
}
