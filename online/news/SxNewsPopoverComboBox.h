#pragma once

#include "SxColorComponent.h"
#include "SxPopoverComboBox.h"

// The news list: the kit's pop-over list (375 wide, at most 450 high, rows of
// the owner's row height) under the title "Messages". Its frame (a
// transparent container 23 pixels taller than the list, the title label
// "NewsMessagesLabel" and the scroller below it) is built on the first
// showPopover; every showPopover lays the rows out one under the other on a
// white background, each as high as the row height, and opens the box.
class SxNewsPopoverComboBox : public SxPopoverComboBox
{
public:
    static constexpr int titleHeight = 23;

    explicit SxNewsPopoverComboBox(const juce::String& componentName);
    ~SxNewsPopoverComboBox() override;

    void showPopover(juce::Component* anchor) override;
    // Closes the open box, if any, choosing nothing.
    void closePopover() { closePopup(); }

    // The box's content: the title and the scroller.
    juce::Component& getContainer() { return container; }

private:
    juce::Component container;
    juce::Label title { "NewsMessagesLabel", "Messages" };
    bool frameBuilt = false;

    JUCE_DECLARE_NON_COPYABLE(SxNewsPopoverComboBox)
};
