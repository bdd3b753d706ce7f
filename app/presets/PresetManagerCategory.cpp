/*
 * Builds a row of folder segments above the thumbnails and keeps the selected segment, the list's
 * folder name and the scroll arrows in step. The first buildUI creates the parts in dependency
 * order; later calls rebuild the list alone. A click passes through segmentClicked to
 * chooseEffect, which switches the list, and then the owner is asked for previews. The scroller
 * reports its position to scrolled, which decides which arrows show.
 */
#include "PresetManagerCategory.h"

#include "PresetImageListCategory.h"
#include "PresetLibrary.h"
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxRoundRectangleButton.h"
#include "SxScroller.h"

namespace
{
    const juce::String rowHeightText(PresetManager::rowHeight);
} // namespace

void PresetManagerCategory::chooseEffectByName(const juce::String&)
{
}

juce::File PresetManagerCategory::getPresetFolder()
{
    const juce::File base = effectPresetFolder();
    PresetImageList* list = getImageList();
    // The list holds the selected folder's name, so before buildUI has made the list the
    // effect-preset folder itself is the answer.
    return list != nullptr ? base.getChildFile(list->getFolderName()) : base;
}

juce::StringArray PresetManagerCategory::getEffectNames() const
{
    juce::StringArray names;
    for (const juce::File& folder : PresetLibrary::listFolders(effectPresetFolder()))
        names.add(folder.getFileName());
    return names;
}

juce::StringArray PresetManagerCategory::getGroupNames() const
{
    juce::StringArray names = getEffectNames();
    // The placeholder guarantees at least one name, so buildUI can start with names[0] and the row
    // has at least one segment.
    if (names.isEmpty())
        names.add(noFolderName);
    return names;
}

void PresetManagerCategory::buildUI()
{
    // Once the list and the row exist, the components and segments are kept as they are and the
    // thumbnails alone are listed again.
    if (getImageList() != nullptr && segmentRow != nullptr)
    {
        getImageList()->rebuild();
        return;
    }
    const juce::StringArray names = getGroupNames();
    buildFrame();

    rowBackground = std::make_unique<juce::ImageComponent>();
    rowBackground->setImage(uiImage(showsCategoryRow() ? "butn-style-bar-stretch_mac_multiApps"
                                                       : "butn-style-bar-stretch_mac"),
                            juce::RectanglePlacement::stretchToFit);
    rowBackground->setInterceptsMouseClicks(false, false);
    getInner().addAndMakeVisible(*rowBackground);
    sx::setBounds(*rowBackground, "0, 0, left + parent.width, top + " + rowHeightText);

    holder = std::make_unique<SxComponent>("scrollerParent");
    holder->setComponentID("scrollerParent");
    getInner().addAndMakeVisible(*holder);
    // In a parent 1000 wide the holder spans 30 to 970 with categories and 60 to 790 without.
    // Either way at least 30 stays free on both sides for the arrows.
    sx::setBounds(*holder, (showsCategoryRow() ? "30, 0, left + parent.width-60, top + "
                                               : "60, 0, left + parent.width-60-210, top + ") +
                               rowHeightText);

    scroller = std::make_unique<SxScroller>("PresetScroller");
    scroller->setComponentID("PresetScrollerComponent");
    // The horizontal bar is enabled but has no thickness: the row scrolls sideways without a bar
    // being seen.
    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(0);
    scroller->scrollerCallback = this;
    holder->addAndMakeVisible(*scroller);
    sx::setBounds(*scroller, "0, 0, left + parent.width, top + " + rowHeightText);
    buildArrows();

    auto list = std::make_unique<PresetImageListCategory>();
    PresetImageListCategory& shown = *list;
    addImageList(std::move(list));
    // addImageList leaves the rebuild to its caller, so the folder name is set first and the list
    // is filled from the right folder at once.
    shown.setFolderName(names[0]);
    shown.rebuild();

    // This ends in placeScroller, which may hide the arrows, so buildArrows has to come before it.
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

void PresetManagerCategory::buildArrows()
{
    const auto makeArrow = [this](const char* name, const char* image, const char* hover, const char* down)
    {
        auto arrow = std::make_unique<juce::ImageButton>(name);
        arrow->setImages(false, true, true, uiImage(image), 1.0f, {}, uiImage(hover), 1.0f, {}, uiImage(down), 1.0f,
                         {});
        // Both arrows report to buttonClicked, which tells them apart by the name given here.
        arrow->addListener(this);
        getInner().addAndMakeVisible(*arrow);
        return arrow;
    };
    leftArrow = makeArrow("leftArrowButton", "tool_arrowL", "tool_arrowL-hover", "tool_arrowL-down");
    // The expression finds the holder by its component ID, so "scrollerParent" here must match the
    // ID set in buildUI.
    sx::setBounds(*leftArrow, "scrollerParent.left - 30, 0, left + 30, top + " + rowHeightText);
    // The row starts at its left end, where there is nothing to scroll back to.
    leftArrow->setVisible(false);
    rightArrow = makeArrow("rightArrowButton", "tool_arrowR", "tool_arrowR-hover", "tool_arrowR-down");
    sx::setBounds(*rightArrow, "scrollerParent.right, 0, left + 30, top + " + rowHeightText);
}

void PresetManagerCategory::buildSegmentRow(const juce::StringArray& names)
{
    auto* container = new juce::Component();
    container->setSize(32, rowHeight);
    auto* row = new PresetSegmentController();
    row->setName("presetSegmentController");
    container->addAndMakeVisible(row);
    row->setBounds(0, 0, 32, rowHeight);
    row->callback = this;
    const char* const suffix = showsCategoryRow() ? "_mac_multi" : "_mac";
    for (int i = 0; i < names.size(); ++i)
    {
        // The last segment has its own image. With three names and no categories, segments 0 and 1
        // use "butn-style-bar-l_mac" and segment 2 uses "butn-style-bar_mac"; the active images
        // put "-active" before the suffix.
        const juce::String stem = i + 1 < names.size() ? "butn-style-bar-l" : "butn-style-bar";
        const juce::Image normal = uiImage((stem + suffix).toRawUTF8());
        row->addSegment(normal, normal, uiImage((stem + "-active" + suffix).toRawUTF8()), names[i]);
    }
    row->layoutSegments();
    row->setAlwaysOnTop(true);
    // The width of 32 was provisional; the real one is known once the segments are laid out. Four
    // segments of 90 make the container 360 wide.
    container->setSize(row->getSegmentWidth() * names.size(), rowHeight);
    row->setBounds(container->getLocalBounds());
    segmentRow = row;
    // Passing true hands the container to the scroller, which deletes it.
    scroller->setViewedComponent(container, true);
    // The segments cover the container and receive the mouse events themselves, so the scroller
    // listens to the container and everything nested in it.
    container->addMouseListener(scroller.get(), true);
    placeScroller();
}

void PresetManagerCategory::placeScroller()
{
    // resized can call this before buildUI has made the parts.
    if (holder == nullptr || scroller == nullptr || scroller->getViewedComponent() == nullptr)
        return;
    const int rowWidth = scroller->getViewedComponent()->getWidth();
    const juce::String height(scroller->getHeight());
    // A row of 300 in a holder of 600 gets a scroller 300 wide at x = 150. A row as wide as its
    // holder or wider fills the holder, and the arrows are then left to scrolled.
    if (rowWidth < holder->getWidth())
    {
        sx::setBounds(*scroller,
                      "(parent.width / 2) - (width / 2), 0, left + " + juce::String(rowWidth) + ", top + " + height);
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
    }
    else
        sx::setBounds(*scroller, "0, 0, left + parent.width, top + " + height);
}

void PresetManagerCategory::resized()
{
    placeScroller();
}

void PresetManagerCategory::chooseEffect(int index)
{
    const juce::StringArray names = getGroupNames();
    if (getImageList() == nullptr || segmentRow == nullptr)
        buildUI();
    // The check follows buildUI, so even an index out of range leaves the browser built. Without
    // folders, index 0 is the placeholder.
    if (index < 0 || index >= names.size())
        return;
    segmentRow->selectSegment(index);
    getImageList()->setFolderName(names[index]);
    getImageList()->rebuild();
}

void PresetManagerCategory::segmentClicked(int index, PresetSegmentController* row, juce::Button* button)
{
    if (!isEnabled() || row == nullptr || row != segmentRow || button == nullptr)
        return;
    // Aims the segment's centre at the middle of the view: a button at 400, 100 wide, in a view of
    // 300 gives 50 + 400 - 150 = 300, so the view covers 300 to 600 around the centre 450.
    scroller->animateScrollTo({ button->getWidth() / 2 + button->getX() - scroller->getWidth() / 2, 0 });
    chooseEffect(index);
    if (auto* target = owner())
        target->previewsChanged();
}

void PresetManagerCategory::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "leftArrowButton")
        scroller->animateScrollTo({ 0, 0 });
    else if (name == "rightArrowButton")
        scroller->animateScrollTo({ scroller->getViewedComponent()->getWidth(), 0 });
    else
        PresetManager::buttonClicked(button);
}

void PresetManagerCategory::scrolled(SxScroller* source, juce::Rectangle<int> visibleArea)
{
    // The scroller gets its callback before the arrows are made. The viewed component is set after
    // them, so this check also keeps early reports from reaching null arrows.
    if (source != scroller.get() || scroller->getViewedComponent() == nullptr)
        return;
    // For a row of 800 and a view of 300, the position 0 shows just the right arrow, 200 shows
    // both and 500 just the left one.
    rightArrow->setVisible(visibleArea.getRight() < scroller->getViewedComponent()->getWidth());
    leftArrow->setVisible(visibleArea.getX() != 0);
}
