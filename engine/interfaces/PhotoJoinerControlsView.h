#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
    class Component;
}

// The controls of a tile-effect layer's panels, as the layer sees them: made by the
// UI side while the panels are shown and handed to the layer, which holds them by
// weak reference and calls them on the message thread when it changes a shown value
// by itself or needs a choice of its open wizard. The user's own changes go the other
// way, as values the UI writes into the layer's fields. Every operation does nothing
// by default.
class PhotoJoinerControlsView
{
public:
    virtual ~PhotoJoinerControlsView() = default;

    // Shows the layer's move-image flag in the move-image checkbox, without reporting a change.
    virtual void showMoveImageChecked(bool checked) { juce::ignoreUnused(checked); }
    // A list chose the entry at index, as the layer was told: the paper list's choice, or any list's
    // while the wizard is open, which regenerates the tiles. The layer's own lists never come here.
    virtual void imageListItemChosen(juce::Component* list, int index) { juce::ignoreUnused(list, index); }
    // The index selected in the open wizard's list of that name; -1 without an open wizard, without
    // such a list or without a selection.
    virtual int getWizardListSelection(const juce::String& listName) const
    {
        juce::ignoreUnused(listName);
        return -1;
    }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(PhotoJoinerControlsView)
};
