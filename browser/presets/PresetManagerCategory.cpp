/*
 * Ties the browser's effect row to the folders inside the effect-preset folder. The selected
 * folder is remembered by name in the thumbnail list, while the segments are counted from a
 * listing read from disk at each call. A click goes through chooseEffect, which moves the
 * selection, renames the list's folder and lists it again; getPresetFolder then answers that same
 * folder.
 */
#include "PresetManagerCategory.h"

#include "PresetImageListCategory.h"
#include "PresetLibrary.h"
#include "SxComponentTree.h"
#include "SxRoundRectangleButton.h"
#include "SxScroller.h"

void PresetManagerCategory::chooseEffectByName(const juce::String&)
{
}

juce::File PresetManagerCategory::getPresetFolder()
{
    // Before the list is built no folder is selected, so the base folder itself is the answer.
    const juce::File base = effectPresetFolder();
    PresetImageList* list = getImageList();
    return list != nullptr ? base.getChildFile(list->getFolderName()) : base;
}

juce::StringArray PresetManagerCategory::getEffectNames() const
{
    juce::StringArray names;
    for (const juce::File& folder : PresetLibrary::listFolders(effectPresetFolder()))
        names.add(folder.getFileName());
    return names;
}

juce::StringArray PresetManagerCategory::getSegmentNames() const
{
    juce::StringArray names = getEffectNames();
    if (names.isEmpty())
        names.add(noFolderName);
    return names;
}

void PresetManagerCategory::buildUI()
{
    // Once list and row exist, a further call only lists the presets again.
    if (getImageList() != nullptr && getSegmentRow() != nullptr)
    {
        getImageList()->rebuild();
        return;
    }
    const juce::StringArray names = getSegmentNames();
    buildFrame();
    // In a parent 1000 wide the holder spans 30 to 970 over a row of categories, else 60 to 790.
    buildRowParts(showsCategoryRow() ? "30, 0, left + parent.width-60, top + "
                                     : "60, 0, left + parent.width-60-210, top + ",
                  true);

    auto list = std::make_unique<PresetImageListCategory>();
    PresetImageListCategory& shown = *list;
    addImageList(std::move(list));
    // names[0] exists because getSegmentNames puts in noFolderName for an empty listing. The
    // folder must be set before rebuild reads its presets.
    shown.setFolderName(names[0]);
    shown.rebuild();

    buildSegmentRow(names);
    if (showsCategoryRow())
    {
        auto button = std::make_unique<SxRoundRectangleButton>(
            "changeAppButton", "Change App", "Choose which application you would like to use.", 4,
            packColor(255, 79, 195, 212), packColor(255, 129, 129, 129), packColor(255, 49, 49, 49),
            packColor(255, 59, 59, 59));
        SxRoundRectangleButton& added = *button;
        setChangeAppButton(std::move(button));
        sx::setBounds(added, "50, 3, left + 120, top + 22");
    }
    buildButtons();
}

void PresetManagerCategory::rebuild()
{
    // Kept by name, since the base class selects the first segment and indexes shift: with "C"
    // shown among A and C, a new folder B moves it from 1 to 2.
    const juce::String shown = getImageList() != nullptr ? getImageList()->getFolderName() : juce::String();
    PresetManager::rebuild();
    getSegmentRow()->selectSegment(getSegmentNames().indexOf(shown));
}

void PresetManagerCategory::chooseEffect(int index)
{
    const juce::StringArray names = getSegmentNames();
    if (getImageList() == nullptr || getSegmentRow() == nullptr)
        buildUI();
    if (index < 0 || index >= names.size())
        return;
    getSegmentRow()->selectSegment(index);
    getImageList()->setFolderName(names[index]);
    getImageList()->rebuild();
}

void PresetManagerCategory::segmentClicked(int index, PresetSegmentController* row, juce::Button* button)
{
    if (!isBrowserEnabled() || row == nullptr || row != getSegmentRow() || button == nullptr)
        return;
    scrollToSegment(*getSegmentScroller(), *button);
    chooseEffect(index);
    // Told last, so that the owner finds the new folder's presets already listed.
    if (auto* target = owner())
        target->previewsChanged();
}
