/*
 * Starts with an empty name; the page fills in images and text.
 */
#include "SxTabSegmentButton.h"

SxTabSegmentButton::SxTabSegmentButton() : SxImageButton(juce::String())
{
}
