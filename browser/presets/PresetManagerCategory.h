#pragma once

#include "PresetManager.h"
#include "PresetSegmentController.h"
#include "SxCallbacks.h"

// The style browser that sorts the user's effect presets into folders: its
// row holds one segment per folder inside the effect-preset folder (in the
// list's order, whole names), or the single segment "User Presets" when
// there is none; the thumbnails show the selected folder's presets, and new
// presets are saved into it. A click on a segment switches the list at once,
// while the row still scrolls the segment to its middle, and asks the owner
// for new previews (previewsChanged). The main component's effect selection
// leaves the folder alone. With a row of categories (showsCategoryRow) it
// adds the "changeAppButton", which opens the category menu.
// Message thread only.
class PresetManagerCategory : public PresetManager
{
public:
    static constexpr const char* noFolderName = "User Presets";

    // Does nothing: the folder follows the segments alone.
    void chooseEffectByName(const juce::String& name) override;
    // The effect-preset folder, then the selected folder.
    juce::File getPresetFolder() override;
    // The folders' names; empty when there is none.
    juce::StringArray getEffectNames() const override;
    void buildUI() override;
    // Builds the row anew, the shown folder's segment still selected.
    void rebuild() override;
    // Selects folder `index` of a fresh listing and lists its presets; an
    // index beyond the listing changes nothing.
    void chooseEffect(int index) override;
    void segmentClicked(int index, PresetSegmentController* row, juce::Button* button) override;

protected:
    // The folders' names, or the single "User Presets".
    juce::StringArray getSegmentNames() const override;
};
