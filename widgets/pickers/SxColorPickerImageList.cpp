#include "SxColorPickerImageList.h"

#include "SxCallOutBox.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"

void SxColorPickerImageList::build(bool)
{
    if (!popUp)
    {
        GenericImageList::build(false);
        return;
    }
    lazyCells = false;
    GenericImageList::build(false);
    if (picker != nullptr || panel == nullptr || scroller == nullptr || color == nullptr)
        return;
    scroller->setPositioner(nullptr);
    sx::setBounds(*scroller, "2, 70, left + parent.width - 52, parent.height - 71");
    picker = new SxLabelColorPicker("colorPicker", colorLabel, color);
    panel->addAndMakeVisible(picker);
    sx::setBounds(*picker, "10, 35, left + parent.width-25 - 50, top + 35");
    picker->getChip().setAlphaShown(alphaShown);
    picker->update();
}

void SxColorPickerImageList::setAlphaShown(bool shown)
{
    alphaShown = shown;
    if (picker != nullptr)
        picker->getChip().setAlphaShown(shown);
}

void SxColorPickerImageList::releaseCells()
{
    picker = nullptr;
    GenericImageList::releaseCells();
}

void SxColorPickerImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed" && picker != nullptr)
        picker->update();
    GenericImageList::buttonClicked(button);
    if (name == "ImageListCancel")
        triggerAsyncUpdate();
}

void SxColorPickerImageList::dismiss()
{
    close();
    startTimer(reportTimer, reportDelayMs);
}

void SxColorPickerImageList::controlChanged(juce::Component* sender)
{
    if (dynamic_cast<SxCallOutBox*>(sender) != nullptr)
        triggerAsyncUpdate();
    else
        GenericImageList::controlChanged(sender);
}
