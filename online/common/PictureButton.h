#pragma once

#include "SxImageButton.h"

#include <memory>

// The picture button of a news item or a notification, "mainImageButton": the
// picture as its normal, over and down image at full opacity, kept in
// proportion and scaled to the button, reporting to `listener`.
std::unique_ptr<SxImageButton> makePictureButton(const juce::Image& picture, juce::Button::Listener* listener);
