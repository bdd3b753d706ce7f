/*
 * Keeps one button of a row marked as selected, through pointers it does not own.
 */
#include "SxSegmentSelection.h"

void SxSegmentSelection::forget()
{
    buttons.clear();
    selected = nullptr;
}

void SxSegmentSelection::select(int index)
{
    jassert(index >= 0 && index < size());
    auto* button = buttons[static_cast<size_t>(index)];
    if (button == selected)
        return;
    if (selected != nullptr)
    {
        selected->selected = false;
        selected->repaint();
    }
    button->selected = true;
    button->repaint();
    selected = button;
}

int SxSegmentSelection::getSelectedIndex() const
{
    // Relies on makeSegmentButton naming each button by its index, "3" for the fourth.
    return selected != nullptr ? selected->getName().getIntValue() : -1;
}
