/*
 * Lays out one 44 px row of slider, picture button and colour chip, and passes chip edits to the
 * bound colour and name selection to the list.
 */
#include "SxColorChipImageListSlider.h"

#include "SxColorPicker.h"
#include "SxComponentTree.h"

SxColorChipImageListSlider::SxColorChipImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                                       PackedColor* bound)
    : SxColorChipSliderBase(componentName, popupParent), imageList(new GenericImageList()), boundColor(bound)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 44");
    // In a row 300 px wide the slider spans 5 to 200, the list 210 to 250 and the chip 255 to 299.
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 100, top + 34");
    imageList->setName(componentName + "ImageList");
    imageList->popUp = true;
    addAndMakeVisible(imageList);
    sx::setBounds(*imageList, "parent.width - 2 - 88, 2, left + 40, top + 40");
    chip = addChip(componentName + "Color", "parent.width - 1 - 44, 16, left + 44, top + 23");
}

void SxColorChipImageListSlider::update()
{
    SxSlider::update();
    show(chip, boundColor);
}

void SxColorChipImageListSlider::colorChanged(juce::Component*, PackedColor color)
{
    // The sender is ignored because this row adds just one chip.
    writeAndReport(boundColor, color, chip);
}

void SxColorChipImageListSlider::selectByName(juce::String name)
{
    imageList->selectByName(name);
}
