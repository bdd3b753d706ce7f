/*
 * Turns a click on a cell into a change of the name list, while clicks on other buttons and the
 * building of the cells stay with the base class.
 */
#include "MultiSelectionImageList.h"

#include "SxCheckbox.h"

#include <algorithm>

void MultiSelectionImageList::build(bool)
{
    GenericImageList::build(false);
    if (autoCloseCheckbox == nullptr)
        return;
    if (auto* parent = autoCloseCheckbox->getParentComponent())
        parent->removeChildComponent(autoCloseCheckbox);
    delete autoCloseCheckbox;
    // Cleared so that a later build does not delete the same box twice.
    autoCloseCheckbox = nullptr;
}

void MultiSelectionImageList::buttonClicked(juce::Button* button)
{
    const auto cell = std::find(cells.begin(), cells.end(), button);
    if (cell == cells.end())
    {
        GenericImageList::buttonClicked(button);
        return;
    }
    // The release that ends a drag over the cells marks nothing.
    if (scroller != nullptr && scroller->isDragScrolling)
        return;
    const int index = static_cast<int>(cell - cells.begin());
    // With two names, a click on cell 2 is recorded as "2".
    const juce::String name = index < itemNames.size() ? itemNames[index] : juce::String(index);
    const auto marked = std::find(selectedNames.begin(), selectedNames.end(), name);
    if (marked == selectedNames.end())
        selectedNames.push_back(name);
    else
        selectedNames.erase(marked);
}
