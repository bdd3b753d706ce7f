/*
 * Lets the base class build the list, then puts the picker into the same holder, above the
 * scroller. Clicks and changes still pass to the base class; what is added here is the extra
 * report, sent through an async update for "Close" and call-out boxes, or through a timer after a
 * click outside.
 */
#include "SxColorPickerImageList.h"

#include "SxCallOutBox.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxPanelComponent.h"

void SxColorPickerImageList::build(bool)
{
    if (!popUp)
    {
        GenericImageList::build(false);
        return;
    }
    lazyCells = false;
    GenericImageList::build(false);
    juce::Component* holder = callOut ? static_cast<juce::Component*>(callOutContent.get()) : panel.get();
    // A repeated build keeps the picker it already has.
    if (picker != nullptr || holder == nullptr || scroller == nullptr || color == nullptr)
        return;
    // The picker takes the room above the cells: the whole width in a call-out
    // box or over the whole window, short of the column's margin otherwise.
    const char* scrollerBounds = callOut      ? "0, 62, left + parent.width, top + parent.height - 76"
                                 : fullWindow ? "2, 70, left + parent.width - 0, parent.height - 71"
                                              : "2, 70, left + parent.width - 52, parent.height - 71";
    // In a holder 300 wide the right edge lies at 10 + 300 - 25 = 285, or at 235 in the sliding
    // panel.
    const char* pickerBounds = callOut || fullWindow ? "10, 35, left + parent.width-25, top + 35"
                                                     : "10, 35, left + parent.width-25 - 50, top + 35";
    scroller->setPositioner(nullptr);
    sx::setBounds(*scroller, scrollerBounds);
    picker = new SxLabelColorPicker("colorPicker", colorLabel, color);
    holder->addAndMakeVisible(picker);
    sx::setBounds(*picker, pickerBounds);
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
    // Forgets the pointer without deleting; being null is what lets the next build make a new
    // picker.
    picker = nullptr;
    GenericImageList::releaseCells();
}

void SxColorPickerImageList::buttonClicked(juce::Button* button)
{
    // Copied because it is compared again after the base class has handled the click.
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
    // A call-out box reports its own dismissal.
    if (!callOut)
        startTimer(reportTimer, reportDelayMs);
}

void SxColorPickerImageList::controlChanged(juce::Component* sender)
{
    // Async updates still pending merge into one, so another trigger before delivery adds no
    // second report.
    if (dynamic_cast<SxCallOutBox*>(sender) != nullptr)
        triggerAsyncUpdate();
    GenericImageList::controlChanged(sender);
}
