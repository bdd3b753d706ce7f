#pragma once

#include "SxImageButton.h"

// The picture button that stands for a tab page in the segment row. It
// carries the images the row swaps between and the page's title. The page
// owns it; the segment row only shows it.
class SxTabSegmentButton : public SxImageButton
{
public:
    SxTabSegmentButton();

    juce::Image unselectedImage;
    juce::Image unselectedDownImage;
    juce::Image selectedImage;
    // The title of the page it stands for.
    juce::String text;
};
