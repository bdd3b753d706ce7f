#pragma once

#include "SxSegmentButtons.h"

#include <vector>

// The buttons of a segment row in segment order and which of them is
// selected: selecting one marks it selected and the previous one not, and
// repaints both. The buttons are owned by the row; forget drops them (before
// the row deletes them). Message thread only.
class SxSegmentSelection
{
public:
    void add(SxSegmentButton* button) { buttons.push_back(button); }
    // Forgets the buttons and the selection.
    void forget();
    const std::vector<SxSegmentButton*>& getButtons() const { return buttons; }
    int size() const { return static_cast<int>(buttons.size()); }

    // Selects the button at `index` (0 <= index < size()); nothing changes
    // when it is selected already.
    void select(int index);
    bool isSelected(const juce::Button* button) const { return button != nullptr && button == selected; }
    // The selected segment's index (read from its name), -1 when none is.
    int getSelectedIndex() const;

private:
    std::vector<SxSegmentButton*> buttons;
    SxSegmentButton* selected = nullptr;
};
