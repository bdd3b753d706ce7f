#pragma once

#include "GenericImageList.h"
#include "SxColorChipSliders.h"

// A slider with a pop-up image list and a colour chip at its right. The owner
// binds the slider, fills and builds the list (imageList) and binds the chip's
// colour. A chip change writes the bound colour and reports the chip; a
// choice in the list goes to the list's own callback.
class SxColorChipImageListSlider : public SxColorChipSliderBase
{
public:
    SxColorChipImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                               PackedColor* boundColor);

    void update() override;
    void colorChanged(juce::Component* sender, PackedColor color) override;
    // The list's selectByName: reports nothing.
    virtual void selectByName(juce::String name);

    GenericImageList* imageList;
    SxColorPicker* chip;
    PackedColor* boundColor;
};
