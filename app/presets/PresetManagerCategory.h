#pragma once

#include "PresetManager.h"
#include "PresetSegmentController.h"
#include "SxCallbacks.h"

class SxScroller;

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
class PresetManagerCategory : public PresetManager,
                              public PresetSegmentControllerCallback,
                              public SxScrollerCallback
{
public:
    static constexpr const char* noFolderName = "User Presets";

    // Does nothing: the folder follows the segments alone.
    void chooseEffectByName(const juce::String& name) override;
    // The effect-preset folder, then the selected folder.
    juce::File getPresetFolder() override;
    // The folders' names; empty when there is none.
    juce::StringArray getEffectNames() const;
    void buildUI() override;
    // Selects folder `index` of a fresh listing and lists its presets; an
    // index beyond the listing changes nothing.
    void chooseEffect(int index);
    void segmentClicked(int index, PresetSegmentController* row, juce::Button* button) override;
    // The arrows scroll the row to its start or its end; the rest as the base.
    void buttonClicked(juce::Button* button) override;
    // An arrow shows while the row goes on beyond its side.
    void scrolled(SxScroller* scroller, juce::Rectangle<int> visibleArea) override;
    void resized() override;

    PresetSegmentController* getSegmentRow() const { return segmentRow; }
    SxScroller* getSegmentScroller() const { return scroller.get(); }

private:
    // The folders' names, or the single "User Presets".
    juce::StringArray getGroupNames() const;
    void buildSegmentRow(const juce::StringArray& names);
    void buildArrows();
    // Centres a row narrower than its holder and hides the arrows then.
    void placeScroller();

    std::unique_ptr<juce::ImageComponent> rowBackground;
    std::unique_ptr<SxComponent> holder;
    std::unique_ptr<SxScroller> scroller;
    // Owned by the scroller's viewed component.
    PresetSegmentController* segmentRow = nullptr;
    std::unique_ptr<juce::ImageButton> leftArrow;
    std::unique_ptr<juce::ImageButton> rightArrow;
};
