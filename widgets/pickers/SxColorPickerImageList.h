#pragma once

#include "GenericImageList.h"
#include "PackedColor.h"

class SxLabelColorPicker;

// A pop-up image list with a labelled colour picker ("colorPicker", bound to
// `color`) above its cells, so that one panel chooses a picture and a colour.
// The scroller moves down to make room: in the sliding panel to y = 70 with
// the picker at (10, 35), both 50 px short of the column's margin; over the
// whole window the same, across the full width; in a call-out box to y = 62
// of the box's content, the picker at (10, 35) there. The picker shows the
// bound colour again each time the list opens. Besides a cell click, the choice (the selected index; the owner
// reads the colour from its own variable) is reported once when the panel
// closes with "Close", once 350 ms after a click outside closed it, and once
// when a call-out box holding the list reports its dismissal (its own box
// included, however it was dismissed: a choice in it reports once).
// Inline, the list has no picker and behaves as GenericImageList.
class SxColorPickerImageList : public GenericImageList
{
public:
    void dismiss() override;
    void build(bool skipCells) override;
    void releaseCells() override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* sender) override;

    SxLabelColorPicker* getPicker() const { return picker; }
    // Whether the picker's chip offers alpha; kept for pickers built later.
    void setAlphaShown(bool shown);

    // Set by the owner before the first build; not owned. Without a colour
    // the list has no picker.
    PackedColor* color = nullptr;
    juce::String colorLabel;

private:
    SxLabelColorPicker* picker = nullptr;
    bool alphaShown = false;
};
