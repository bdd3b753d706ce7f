#pragma once

#include <juce_core/juce_core.h>

// The controls of a tile-effect layer's panels, as the layer sees them: made by the
// UI side while the panels are shown and handed to the layer, which holds them by
// weak reference and calls them on the message thread when it changes a shown value
// by itself. The user's own changes go the other way, as values the UI writes into
// the layer's fields. Every operation does nothing by default.
class PhotoJoinerControls
{
public:
    virtual ~PhotoJoinerControls() = default;

    // Shows the layer's move-image flag in the move-image checkbox, without reporting a change.
    virtual void showMoveImageChecked(bool checked) { juce::ignoreUnused(checked); }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(PhotoJoinerControls)
};
