#pragma once

#include "GenericImageList.h"

#include <vector>

// An image list on which the user marks several items. A click on a cell
// toggles its item's name in selectedNames (appended when absent, the first
// equal entry removed when present) and does nothing else: the selection frame
// stays, the main button keeps its picture and nothing is reported. The list
// never closes itself after a click (it has no auto-close check box); the main
// button and "Close" behave as in GenericImageList. The owner reads
// selectedNames directly.
class MultiSelectionImageList : public GenericImageList
{
public:
    // Always builds the cells, whatever skipCells says.
    void build(bool skipCells) override;
    void buttonClicked(juce::Button* button) override;

    // The marked items' names (for pictures without names: their index), in
    // the order they were marked.
    std::vector<juce::String> selectedNames;
};
