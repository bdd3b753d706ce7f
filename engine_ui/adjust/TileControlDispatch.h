#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PhotoJoiner;
class PhotoJoinerToolOptions;
class SxMainTabComponent;

// What the Adjust tabs of the tile effects and the jigsaw do alike with their
// controls. Message thread only.
namespace TileControlDispatch
{
    // The tile operations behind a control, by the sender's name (the move-image check box by
    // pointer): per-tile settings, drawing order, copies, variations, images and the light.
    // False when the change ends here; true when the common ending (undo state, render,
    // refresh) follows, also for a name it does not know.
    bool apply(PhotoJoiner& layer, PhotoJoinerToolOptions& toolOptions, juce::Component& sender);
    // The selection's mean tile settings shown in the per-tile panel without reports; nothing
    // without a selection.
    void showSelectionAverages(const PhotoJoiner& layer, juce::Component& selectPanel);
    // Shows the value in the kit slider row of that name below the panel, without a report.
    void showSliderValue(juce::Component& panel, const juce::String& name, float value);
    // The page's multi-selection row while two or more items are selected and its per-item row
    // while one or more are, pending changes dropped, laid out at once or over the selection delay.
    void showRowsForSelection(SxMainTabComponent& page, juce::Component& multiSelectRow, juce::Component& selectRow,
                              size_t selected, bool immediate);
    constexpr int selectionLayoutMs = 400;
} // namespace TileControlDispatch
