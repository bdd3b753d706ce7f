// The layers panel's title-bar commands: adding, removing, duplicating and
// resetting layers.

#include "Layer.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "LayerRegistry.h"
#include "SubLayer.h"
#include "SxAppHost.h"
#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxOkCancelAlert.h"
#include "SxPopoverComboBox.h"

namespace
{
    // Both popovers report to itemSelected, which tells them apart by these two names, so the
    // names have to stay different.
    const char* const addPopoverName = "addLayerButtonComboBox";
    const char* const duplicatePopoverName = "duplicateLayerPopoverBox";
    const char* const duplicateItem = "Duplicate Layer";
    const char* const resetItem = "Reset Layers";
    const char* const savePresetItem = "Save Layer Preset";
    // Joins the two ends of the sub-layer list: showSubLayerList names each button with this
    // prefix and its registry index, controlChanged recognises a button by it, and
    // addChosenSubLayer reads the index from what follows it.
    const char* const subLayerEntryPrefix = "gSubLayerEffectRegistry";
    constexpr int subLayerListWidth = 150;
    constexpr int subLayerEntryHeight = 32;
} // namespace

// Builds the row for a layer but does not list it: the caller inserts the result into layerItems
// and starts the layout. Returns null when the layer's view is no LayerItem; the view is then
// destroyed on return.
LayerItem* LayerController::makeRow(Layer& layer, int number)
{
    std::unique_ptr<LayerItemView> view = layer.createLayerItem();
    auto* row = dynamic_cast<LayerItem*>(view.get());
    if (row == nullptr)
        return nullptr;
    // Ownership is given up only after the cast has succeeded. From here the row is a plain
    // pointer that deleteRow deletes.
    view.release();
    row->panel = this;
    row->setName(juce::String::formatted("Layer%d", number));
    rowContainer->addAndMakeVisible(row);
    sx::setBounds(*row, "0, 1, left + parent.width, top + " + juce::String(row->getBaseHeight()));
    row->buildUI();
    // The row starts invisible at the top of the list, so it needs an animation to full opacity,
    // such as the one slideRow runs, before it can be seen.
    row->setAlpha(0.0f);
    return row;
}

// Walks from the top row down to index 0, so the lowest row ends up in front and each row lies
// over the one above it. The false keeps the keyboard focus where it is.
void LayerController::rowsToFront()
{
    for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
        (*it)->toFront(false);
}

// insertRow plus one undo step, taken only if a row was made. Code that adds several layers calls
// insertRow itself and saves once at the end.
LayerItem* LayerController::addLayer(std::unique_ptr<Layer> layer, int placement)
{
    LayerItem* row = insertRow(std::move(layer), placement);
    if (row != nullptr)
        layerOwner::saveUndoState();
    return row;
}

// Hands the layer to the manager and gives it a row, without an undo step. A refused layer is
// destroyed with the parameter, so the caller can't use it after a null result.
LayerItem* LayerController::insertRow(std::unique_ptr<Layer> layer, int placement)
{
    // The maximum holds whatever the add button shows.
    if (layer == nullptr || layerManager == nullptr || rowContainer == nullptr || isFull())
        return nullptr;
    // Taken before the move below empties the pointer; the row and the listeners need the layer
    // afterwards.
    Layer& added = *layer;
    if (placement == -1)
        layerManager->addLayer(std::move(layer));
    else
        layerManager->appendLayer(std::move(layer));
    LayerItem* row = makeRow(added, (int)layerItems.size() - 1);
    if (row == nullptr)
        return nullptr;

    // With placement -1 the row goes directly above the selected one. Any other placement, or no
    // selection, puts it at the end of layerItems, which is the top of the list.
    LayerItem* below = placement == -1 ? rowOfSelection() : nullptr;
    if (below != nullptr)
    {
        // The new row starts at the selected row's height, so it moves into place from there and
        // not from the top of the list.
        sx::setBounds(
            *row, juce::String::formatted("0, %d, left + parent.width, top + %d", below->getY(), row->getBaseHeight()));
        // layerItems runs from bottom to top, so one index higher means one row further up: with
        // row 2 selected, the new row becomes row 3.
        layerItems.insert(layerItems.begin() + indexOf(below) + 1, row);
    }
    else
    {
        layerItems.push_back(row);
    }
    rowsToFront();
    animateItemsIntoPlace();
    selectItem(row, false, false);
    resized();
    tellListeners(&added);
    updateAddButtons();
    return row;
}

// Removes one row and its layer and nothing else; selection, undo step and listeners are left to
// finishRemoval. The row must be in layerItems, because the index is used unchecked.
void LayerController::deleteRow(LayerItem* row)
{
    layerItems.erase(layerItems.begin() + indexOf(row));
    // Fetched while the row still exists. The row goes before its layer, and the layer's own
    // panels go before the manager deletes it.
    Layer& layer = row->getLayer();
    delete row;
    layer.destroyUI();
    layerManager->deleteLayer(&layer);
}

// Removes a row of either kind. Sub-rows are not in layerItems, so they branch off before the
// index lookup would turn them away.
void LayerController::removeItem(LayerItem* row)
{
    if (auto* subRow = dynamic_cast<SubLayerItem*>(row))
    {
        removeSubRow(*subRow);
        return;
    }
    const int index = indexOf(row);
    if (index < 0 || layerManager == nullptr)
        return;
    deleteRow(row);
    // The row below the removed one is selected next, or the new lowest row if the lowest was
    // removed. Of four rows, removing index 2 selects index 1, and removing index 0 selects the
    // new index 0.
    finishRemoval(layerItems.empty()
                      ? nullptr
                      : layerItems[(size_t)std::max(0, std::min(index - 1, (int)layerItems.size() - 1))]);
}

// Finds the parent by asking each row to give up the sub-row; the row that held it answers with
// its former index, the others with a negative number.
void LayerController::removeSubRow(SubLayerItem& subRow)
{
    LayerItem* parent = nullptr;
    int index = -1;
    for (LayerItem* row : layerItems)
        if ((index = row->takeSubItem(&subRow)) >= 0)
        {
            parent = row;
            break;
        }
    if (parent == nullptr || layerManager == nullptr)
        return;
    // The sub-row has already been taken out, so this list holds just the remaining ones. The one
    // that moved up to the old index is selected, or the last one: after removing index 2 of
    // three, min(2, 1) selects index 1. With none left, the parent row is selected.
    const std::vector<SubLayerItem*>& left = parent->getSubItems();
    selectItem(left.empty() ? parent : left[(size_t)std::min(index, (int)left.size() - 1)], false, false);
    // Keeps the sub-layer alive while its row is deleted and its panels are closed; it is
    // destroyed at the reset below. This has to come before the delete, since the sub-layer is
    // reached through the row.
    std::unique_ptr<Layer> removed = parent->getLayer().removeSubLayer(&subRow.getSubLayer());
    delete &subRow;
    // The sub-layer may have shown its panels while it was chosen.
    if (removed != nullptr)
        removed->destroyUI();
    removed.reset();
    // One undo step, as for a layer's row: without it the next undo would take
    // back the change before this one together with it. It is taken before the
    // render starts: none is taken while one runs.
    layerOwner::saveUndoState();
    layerManager->invalidateLayersFrom(&parent->getLayer(), true);
    update();
    tellListeners(nullptr);
}

// An index outside the list is ignored.
void LayerController::removeItemAt(int index)
{
    if (index >= 0 && index < (int)layerItems.size())
        removeItem(layerItems[(size_t)index]);
}

void LayerController::removeItemForLayer(const Layer* layer)
{
    if (LayerItem* row = findItem(layer))
        removeItem(row);
}

// The common end of removing one or several layers, so that several deleted rows make a single
// undo step. The chosen row is null when no rows are left.
void LayerController::finishRemoval(LayerItem* chosen)
{
    selectItem(chosen, false, false);
    resized();
    updateAddButtons();
    // The undo step is taken before the render starts: none is taken while one runs.
    layerOwner::saveUndoState();
    layerManager->sendChangeNotification(nullptr);
    update();
    tellListeners(nullptr);
}

// Receives the clicks of the panel's buttons and of the sub-layer list's entries, as well as the
// closing of the call-out.
void LayerController::controlChanged(juce::Component* sender)
{
    // Tested before the photo and manager checks, so a dismissed list is released even when
    // neither is there.
    if (sender != nullptr && sender == getSubLayerCallOut())
    {
        releaseSubLayerList(); // dismissed without a choice
        return;
    }
    if (sender == nullptr || !layerOwner::hasPhoto() || layerManager == nullptr)
        return;
    // The entries are made anew each time the list opens, so they are known by name, while the
    // fixed buttons are compared by pointer.
    if (sender->getName().contains(subLayerEntryPrefix))
        addChosenSubLayer(*sender);
    else if (sender == addSubLayerButton.get())
        showSubLayerList();
    else if (sender == addLayerButton)
        showAddPopover();
    else if (sender == duplicateLayerButton)
        showDuplicatePopover();
    else if (sender == removeLayerButton)
        removeSelected();
}

// Builds one button per registered sub-layer type and shows them in a call-out beside the add
// button. A choice comes back through controlChanged to addChosenSubLayer.
void LayerController::showSubLayerList()
{
    const LayerRegistry& registry = LayerRegistry::subLayers();
    auto list = std::make_unique<SxComponent>(juce::String());
    list->setSize(subLayerListWidth, std::max(50, 35 * registry.size()));
    const juce::Image plate = SxKitImages::get().getUIImage("ShareTableButton_Down");
    const juce::Image bar = SxKitImages::get().getUIImage("breaker-bar_share");
    const juce::Colour noOverlay = juce::Colours::transparentBlack;
    for (int n = 0; n < registry.size(); ++n)
    {
        // Entries repeat every 37 pixels, the button's 32 plus a gap of 5. Entry 2 starts at 74
        // and its breaker at 74 + 32 + 5 = 111, where entry 3 begins.
        const int y = 37 * n;
        auto* entry = new SxImageButton(subLayerEntryPrefix + juce::String(n));
        entry->addListener(this);
        entry->setBounds(0, y, subLayerListWidth, subLayerEntryHeight);
        sx::setButtonImages(*entry, false, true, false, plate, 0.0f, noOverlay, plate, 0.9f, noOverlay, plate, 1.0f,
                            noOverlay);
        entry->setEnabled(true);
        list->addAndMakeVisible(entry);

        auto* label = new juce::Label(subLayerEntryPrefix + juce::String("Label") + juce::String(n),
                                      registry.getPrototype(n)->getDisplayName());
        label->setFont(juce::Font(14.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setJustificationType(juce::Justification::centred);
        // The label covers the whole button, so it must let clicks through or the button would
        // never get them.
        label->setInterceptsMouseClicks(false, false);
        entry->addAndMakeVisible(label);
        sx::setBounds(*label, "0, 0, left + parent.width, top + parent.height");

        auto* breaker = new SxImageComponent(juce::String());
        breaker->setImage(bar, juce::RectanglePlacement::stretchToFit);
        breaker->setBounds(3, y + subLayerEntryHeight + 5, subLayerListWidth, bar.getHeight() / 2);
        breaker->setInterceptsMouseClicks(false, false);
        list->addAndMakeVisible(breaker);
    }

    auto* host = SxAppHost::getInstance();
    juce::Component* window = host != nullptr ? host->getMainWindow() : nullptr;
    // The target has to match the parent given to the call-out: coordinates of the main window if
    // there is one, screen coordinates if not.
    const juce::Rectangle<int> target =
        window != nullptr ? window->getLocalArea(addSubLayerButton.get(), addSubLayerButton->getLocalBounds())
                          : addSubLayerButton->getScreenBounds();
    closedSubLayerCallOut = std::move(subLayerCallOut);
    subLayerCallOut = std::make_unique<SubLayerChooser>();
    // The chooser holds the list and the box together. The list is stored first because the box is
    // built on a reference to it.
    subLayerCallOut->list = std::move(list);
    subLayerCallOut->callOut = std::make_unique<SxCallOutBox>(*subLayerCallOut->list, target, window, false);
    subLayerCallOut->callOut->callback = this;
    if (host != nullptr)
        host->beginModalPanel(subLayerCallOut->callOut.get(), false);
    resized();
}

// Closes the list after a choice or a dismissal. The chooser is moved out of subLayerCallOut at
// once, so a second call finds null and does nothing.
void LayerController::releaseSubLayerList()
{
    if (subLayerCallOut == nullptr)
        return;
    closedSubLayerCallOut = std::move(subLayerCallOut);
    SxCallOutBox& callOut = *closedSubLayerCallOut->callOut;
    // Cleared before the modal state ends, so that closing the box can't report back to
    // controlChanged.
    callOut.callback = nullptr;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(&callOut);
    callOut.setVisible(false);
    // The list's own button is still being clicked: it goes once that is over.
    juce::Component::SafePointer<LayerController> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                self->closedSubLayerCallOut.reset();
        });
}

// Makes a sub-layer from the clicked entry's prototype and gives it to the selected layer. Nothing
// is added if there are no rows, no usable prototype or no row to receive it.
void LayerController::addChosenSubLayer(const juce::Component& entry)
{
    // The entry belongs to the list being closed, yet its name can still be read below, because
    // the list is destroyed in a later message.
    releaseSubLayerList();
    if (layerItems.empty())
        return;
    // The number after the prefix is the registry index: "gSubLayerEffectRegistry3" gives 3.
    const int n = entry.getName().fromFirstOccurrenceOf(subLayerEntryPrefix, false, false).getIntValue();
    const Layer* prototype = LayerRegistry::subLayers().getPrototype(n);
    std::unique_ptr<Layer> made = prototype != nullptr ? prototype->createInstance() : nullptr;
    // Kept as a plain pointer because the owning one is moved into the receiver, and subLayerAdded
    // is called after that.
    auto* subLayer = dynamic_cast<SubLayer*>(made.get());
    if (subLayer == nullptr)
        return;
    LayerItem* receiver = firstSelectedRow();
    // With no layer selected, the row that holds the selected sub-layer receives the new one,
    // which makes it a sibling of the selected one.
    if (receiver == nullptr)
        for (LayerItem* row : layerItems)
            if (row->hasSelectedSubLayer())
                receiver = row;
    if (receiver == nullptr)
        return;
    if (SubLayerItem* subRow = receiver->addSubLayer(std::move(made), -1))
    {
        selectItem(subRow, false, false);
        subLayer->subLayerAdded();
    }
    resized();
    layerOwner::saveUndoState();
}

// The delegate fills in the styles before the popover opens; the choice returns through
// itemSelected and goes back to the delegate.
void LayerController::showAddPopover()
{
    popover = std::make_unique<SxPopoverComboBox>(addPopoverName, 125, 500, true);
    popover->callback = this;
    if (panelDelegate != nullptr)
        panelDelegate->fillLayerStyles(*popover);
    popover->showPopover(addLayerButton);
}

void LayerController::showDuplicatePopover()
{
    popover = std::make_unique<SxPopoverComboBox>(duplicatePopoverName, 150, 150, false);
    popover->callback = this;
    // The order matters: itemSelected acts on the index, 0 for duplicating, 1 for resetting and 2
    // for saving a preset.
    popover->addItem(duplicateItem);
    popover->addItem(resetItem);
    popover->addItem(savePresetItem);
    // With just the background layer selected, or nothing, duplicating and saving are disabled
    // while resetting stays available. Duplicating also needs room below the maximum.
    bool nothingEligible = true;
    for (const LayerItem* row : layerItems)
        if (row->getLayer().isSelected() && !row->isBackgroundRow)
            nothingEligible = false;
    popover->setItemEnabled(duplicateItem, !nothingEligible && !isFull());
    popover->setItemEnabled(savePresetItem, !nothingEligible);
    popover->showPopover(duplicateLayerButton);
}

void LayerController::removeSelected()
{
    // A selected sub-layer goes before any selected layer. The return is needed because removeItem
    // changes the lists these loops run over.
    for (LayerItem* row : layerItems)
        for (SubLayerItem* subRow : row->getSubItems())
            if (subRow->getSubLayer().isSelected())
            {
                removeItem(subRow);
                return;
            }
    // Collected first, since deleteRow erases from layerItems and would upset a loop over it.
    std::vector<LayerItem*> selected;
    // Never the background layer, even when it is selected with others: the
    // document needs it at the bottom of the stack (a drag, a new photo and a
    // reset all count on it there), so deleting it would break the document.
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected() && !row->isBackgroundRow)
            selected.push_back(row);
    // A single layer goes through removeItem, which selects its neighbour. After several, the top
    // row is selected.
    if (selected.size() == 1)
    {
        removeItem(selected.front());
    }
    else if (selected.size() > 1)
    {
        for (LayerItem* row : selected)
            deleteRow(row);
        finishRemoval(layerItems.empty() ? nullptr : layerItems.back());
    }
}

// Makes an unlisted copy that the caller owns. The name is set last because it is built from the
// name the copy has after copyFrom.
std::unique_ptr<Layer> LayerController::copyOf(Layer& source) const
{
    std::unique_ptr<Layer> copy = source.createInstance();
    copy->copyFrom(source);
    copy->setManager(layerManager);
    copy->setCallback(source.getCallback());
    copy->setLayerName(copy->getName() + " copy");
    return copy;
}

// One selected layer gets its copy directly above it. Several are copied in one go with one undo
// step. The background layer is never copied, though it counts when choosing between the two ways.
void LayerController::duplicateSelected()
{
    std::vector<LayerItem*> sources;
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected())
            sources.push_back(row);

    if (sources.size() < 2)
    {
        const LayerItem* current = getCurrentItem();
        if (current == nullptr || current->isBackgroundRow)
            return;
        // A selected sub-layer alone leaves no layer to copy.
        const LayerItem* source = firstSelectedRow();
        if (!isFull() && source != nullptr)
        {
            const int p = indexOf(source);
            Layer* copy = layerManager->insertLayerAt(copyOf(source->getLayer()), p + 1);
            if (LayerItem* row = copy != nullptr ? makeRow(*copy, (int)layerItems.size() - 1) : nullptr)
            {
                // The copy's row goes one index above its source: a source at 1 puts the copy at
                // 2.
                layerItems.insert(layerItems.begin() + p + 1, row);
                rowsToFront();
                animateItemsIntoPlace();
                selectItem(row, false, false);
                resized();
                layerOwner::saveUndoState();
                copy->layerChanged(nullptr);
            }
        }
    }
    else
    {
        std::vector<Layer*> copied;
        for (LayerItem* row : sources)
            if (!row->isBackgroundRow)
                copied.push_back(&row->getLayer());
        // The originals are deselected first, because insertRow places a new row above the
        // selected one. Each copy is then selected in its turn.
        for (Layer* layer : copied)
            layerManager->setLayerSelected(layer, false);
        for (Layer* layer : copied)
        {
            // Tested before each copy, so copying stops at the maximum and the copies already made
            // stay.
            if (isFull())
                break;
            insertRow(copyOf(*layer), -1);
        }
        animateItemsIntoPlace();
        resized();
        layerOwner::saveUndoState();
        // The sources were collected from bottom to top, so the first is the lowest copied layer.
        if (!copied.empty())
            layerManager->invalidateLayersAbove(copied.front(), true);
    }
    updateAddButtons();
    if (panelDelegate != nullptr)
        panelDelegate->focusCanvas();
}

// The answer arrives later, when the panel or its delegate may be gone, so both are checked then.
// Cancelling changes nothing.
void LayerController::askReset()
{
    juce::Component::SafePointer<LayerController> self(this);
    sx::askOkCancel(resetItem + juce::String("?"), "This will clear your layers and set them to the defaults",
                    [self](bool ok)
                    {
                        if (ok && self != nullptr && self->panelDelegate != nullptr)
                            self->panelDelegate->resetLayers();
                    },
                    SxOkCancelAlert::Keys::returnAndEscape);
}

void LayerController::itemSelected(SxPopoverComboBox* sender, int index)
{
    if (sender == nullptr)
        return;
    const juce::String name = sender->getName();
    if (name == addPopoverName)
    {
        if (panelDelegate != nullptr)
            panelDelegate->addLayerStyle(*sender, index);
    }
    else if (name == duplicatePopoverName && layerManager != nullptr)
    {
        if (index == 0)
            duplicateSelected();
        else if (index == 1)
            askReset();
        else if (index == 2 && panelDelegate != nullptr)
            panelDelegate->saveLayerPreset();
    }
    if (sender == popover.get())
        popover.reset();
}

// Lets go of a closed popover in two steps: it is set aside now and destroyed in a later message,
// because it is the sender of this very call.
void LayerController::popoverControlChanged(juce::Component* sender)
{
    if (sender != popover.get())
        return;
    closedPopover = std::move(popover);
    juce::Component::SafePointer<LayerController> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                self->closedPopover.reset();
        });
}
