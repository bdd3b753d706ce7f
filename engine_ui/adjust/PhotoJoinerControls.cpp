/*
 * Lays out the panels on the page, binds their sliders and colour chip to the layer's fields, and
 * turns later events into layer operations. Panel events go out to the layer through the reports
 * object, and what the layer hands on comes back in through controlChanged and
 * imageListItemChosen. The panel pointers are null until build has found a page, and the methods
 * that use them test for that. The open wizard belongs to its slide-in, which deletes itself, so
 * both are held through pointers that turn null.
 */
#include "PhotoJoinerControls.h"

#include "AdjustPage.h"
#include "GenericImageList.h"
#include "JigsawPanels.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "ResourcePack.h"
#include "SxColorPicker.h"
#include "SxSliderComposites.h"
#include "TileControlDispatch.h"
#include "TileEffectPanels.h"
#include "TileSelectPanels.h"
#include "TileSlideInComponent.h"
#include "TileWizardPanels.h"

PhotoJoinerControls::PhotoJoinerControls(PhotoJoiner& owner)
    : layer(owner), reports(*this), toolOptions(owner),
      itemNames([](const juce::String& group) { return getResourcePackItemNames(group, false); })
{
}

PhotoJoinerControls::~PhotoJoinerControls()
{
    // The layer may be half gone already: only the wizard and its slide-in are touched. The wizard
    // lets go of the layer and its block, and the slide-in leaves without calling back.
    if (wizard != nullptr)
        wizard->detach();
    if (slideIn != nullptr)
        slideIn->slideOutUntold();
}

void PhotoJoinerControls::PanelReports::controlChanged(juce::Component* control)
{
    owner.layer.controlChanged(control);
}

void PhotoJoinerControls::PanelReports::imageListItemChosen(GenericImageList* list, int index)
{
    owner.layer.imageListItemChosen(list, index);
}

std::unique_ptr<TileSelectUI> PhotoJoinerControls::createSelectUI() const
{
    return std::make_unique<PhotoJoinerSelectUI>();
}

std::unique_ptr<PhotoJoinerGenerateTilesWizard> PhotoJoinerControls::createWizard()
{
    return std::make_unique<PhotoJoinerGenerateTilesWizard>(&layer);
}

bool PhotoJoinerControls::showsBackgroundControls() const
{
    return layer.showsTileBackgroundControls();
}

void PhotoJoinerControls::build()
{
    page = dressAdjustPage(layer);
    if (page == nullptr)
        return;

    mainUI = addPanelRow(*page, std::make_unique<PhotoJoinerMainUI>());
    mainUI->uiCallback = &reports;

    auto multi = std::make_unique<PhotoJoinerMultiSelectUI>();
    multi->uiCallback = &reports;
    multi->setAlpha(0.0f);
    // The sliders keep the addresses of these fields, so the fields must stay in place for as long
    // as the panel uses them.
    multi->tileSizeSlider.innerSlider->boundFloat = &layer.selectionSizeShift;
    multi->tileRotationSlider.innerSlider->boundFloat = &layer.selectionRotationShift;
    multi->tileLocationSlider.innerSlider->boundFloat = &layer.selectionLocationShift;
    multi->imageShiftSlider.innerSlider->boundFloat = &layer.selectionImageShift;
    multiSelectUI = addPanelRow(*page, std::move(multi));

    // The hooks are called from build and not from the constructor, where a derived class's
    // override would not be reached yet.
    auto tile = createSelectUI();
    tile->uiCallback = &reports;
    selectUI = addPanelRow(*page, std::move(tile));

    auto background = std::make_unique<PhotoJoinerMainUI2>();
    background->uiCallback = &reports;
    background->bindTo(layer.background);
    background->tileBackgroundColorPicker.boundColor = &layer.tileBackgroundColor;
    background->styleControlsShown = showsBackgroundControls();
    mainUI2 = addPanelRow(*page, std::move(background));
    page->setItemSpaceAbove(mainUI2, -10);

    page->layoutItems();
    // The rows were added without regard to the selection, so they are brought in line with it
    // here, with the immediate flag that selectionChanged leaves off.
    enablePanelsForSelection(true);
    // Comes after all four panel pointers are set, so whatever updateUI brings back to these
    // controls finds them complete.
    layer.setControls(this);
    layer.updateUI();
}

void PhotoJoinerControls::update()
{
    if (mainUI2 == nullptr)
        return;
    mainUI2->tileBackgroundColorPicker.setVisible(layer.tileBackgroundShown);
    mainUI2->tileBackgroundLabel.setVisible(layer.tileBackgroundShown);
    mainUI2->paperList.selectByName(layer.background.paper);
}

void PhotoJoinerControls::selectionChanged()
{
    enablePanelsForSelection(false);
    if (page == nullptr || mainUI == nullptr || multiSelectUI == nullptr || selectUI == nullptr || mainUI2 == nullptr)
        return;
    // With nothing selected there is nothing to average, and the panel keeps its old values.
    // fillSelection can therefore count on at least one selected tile, which PhotoTileControls
    // needs.
    if (!layer.getSelectedTiles().empty())
    {
        TileControlDispatch::showSelectionAverages(layer, *selectUI);
        fillSelection();
    }
    toolOptions.enableForSelection(!layer.getSelectedTiles().empty());
}

void PhotoJoinerControls::toolsCreated()
{
    toolOptions.addToTools();
}

void PhotoJoinerControls::enablePanelsForSelection(bool immediate)
{
    if (page != nullptr && multiSelectUI != nullptr && selectUI != nullptr)
        TileControlDispatch::showRowsForSelection(*page, *multiSelectUI, *selectUI, layer.getSelectedTiles().size(),
                                                  immediate);
}

void PhotoJoinerControls::controlChanged(juce::Component* sender)
{
    // A null sender stands for a change without an operation of its own: only the common ending
    // runs.
    if (sender == nullptr)
    {
        layer.finishChange();
        return;
    }
    // Opening the wizard changes no tile by itself, so this returns before finishChange.
    if (sender->getName() == "autoGenerateButton")
    {
        openWizard();
        return;
    }
    if (TileControlDispatch::apply(layer, toolOptions, *sender))
        layer.finishChange();
}

void PhotoJoinerControls::imageListItemChosen(juce::Component* list, int index)
{
    if (list != nullptr && list->getName() == "backgroundPaperImageList")
    {
        // An index outside the group's names gives an empty string, which keeps the current paper
        // instead of blanking it.
        if (const juce::String paper = itemName("ScrapbookPapers", index); paper.isNotEmpty())
            layer.background.paper = paper;
        layer.saveUndoState();
        layer.layerChanged(nullptr);
    }
    else if (wizard != nullptr)
    {
        // The regeneration records the undo state and renders; a second, identical state here would
        // only make the first Undo after the choice seem to do nothing.
        layer.regenerateTiles(false);
    }
}

// Ownership passes in two stages. Until the panel has a parent, both objects belong to local
// unique_ptrs, so the early return deletes them, the panel first because it was declared last.
// After that both are released, and only the SafePointers still follow them.
void PhotoJoinerControls::openWizard()
{
    if (wizard != nullptr)
        return;
    std::unique_ptr<PhotoJoinerGenerateTilesWizard> opened = createWizard();
    opened->setAutoTileData(layer.autoTileData.get());
    auto panel = std::make_unique<TileSlideInComponent>("textSxSlideInComponent", this);
    panel->setContent("Auto Generate", opened.get(), "Apply");
    if (panel->getParentComponent() == nullptr)
        return;                // no column to show it in
    wizard = opened.release(); // the slide-in deletes it with itself
    slideIn = panel.release(); // deletes itself once it has slid out
}

// Forgets both components while they may still exist, so another press of the button can open a
// new wizard and getWizard no longer reports the closing one.
void PhotoJoinerControls::slideInClosing(SxSlideInComponent*)
{
    wizard = nullptr;
    slideIn = nullptr;
}

void PhotoJoinerControls::slideInDismissed(SxSlideInComponent* panel)
{
    slideInClosing(panel);
}

void PhotoJoinerControls::showMoveImageChecked(bool checked)
{
    toolOptions.showMoveImageChecked(checked);
}

// The answer is -1 alike for no open wizard, no popover and no list of that name.
int PhotoJoinerControls::getWizardListSelection(const juce::String& listName) const
{
    if (wizard == nullptr || wizard->getPopover() == nullptr)
        return -1;
    const GenericImageList* list = wizard->getPopover()->findList(listName);
    return list != nullptr ? list->getSelectedIndex() : -1;
}

// With three names in the group, indices 0 to 2 give a name, while -1 and 3 give an empty string.
juce::String PhotoJoinerControls::itemName(const juce::String& group, int index) const
{
    const juce::StringArray names = itemNames(group);
    return juce::isPositiveAndBelow(index, names.size()) ? names[index] : juce::String();
}
