// The layers panel's title-bar commands: adding, removing, duplicating and
// resetting layers.

#include "Layer.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "SxComponentTree.h"
#include "SxOkCancelAlert.h"
#include "SxPopoverComboBox.h"

namespace
{
    const char* const addPopoverName = "addLayerButtonComboBox";
    const char* const duplicatePopoverName = "duplicateLayerPopoverBox";
    const char* const duplicateItem = "Duplicate Layer";
    const char* const resetItem = "Reset Layers";
    const char* const savePresetItem = "Save Layer Preset";
} // namespace

LayerItem* LayerController::makeRow(Layer& layer, int number)
{
    std::unique_ptr<LayerItemView> view = layer.createLayerItem();
    auto* row = dynamic_cast<LayerItem*>(view.get());
    if (row == nullptr)
        return nullptr;
    view.release();
    row->panel = this;
    row->setName(juce::String::formatted("Layer%d", number));
    rowContainer->addAndMakeVisible(row);
    sx::setBounds(*row, "0, 1, left + parent.width, top + " + juce::String(row->getBaseHeight()));
    row->buildUI();
    row->setAlpha(0.0f);
    return row;
}

void LayerController::rowsToFront()
{
    for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
        (*it)->toFront(false);
}

LayerItem* LayerController::addLayer(std::unique_ptr<Layer> layer, int placement)
{
    LayerItem* row = insertRow(std::move(layer), placement);
    if (row != nullptr)
        layerOwner::saveUndoState();
    return row;
}

LayerItem* LayerController::insertRow(std::unique_ptr<Layer> layer, int placement)
{
    // The maximum holds whatever the add button shows.
    if (layer == nullptr || layerManager == nullptr || rowContainer == nullptr || isFull())
        return nullptr;
    Layer& added = *layer;
    if (placement == -1)
        layerManager->addLayer(std::move(layer));
    else
        layerManager->appendLayer(std::move(layer));
    LayerItem* row = makeRow(added, (int)layerItems.size() - 1);
    if (row == nullptr)
        return nullptr;

    LayerItem* below = placement == -1 ? getCurrentItem() : nullptr;
    if (below != nullptr)
    {
        sx::setBounds(
            *row, juce::String::formatted("0, %d, left + parent.width, top + %d", below->getY(), row->getBaseHeight()));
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

void LayerController::deleteRow(LayerItem* row)
{
    layerItems.erase(layerItems.begin() + indexOf(row));
    Layer& layer = row->getLayer();
    delete row;
    layer.destroyUI();
    layerManager->deleteLayer(&layer);
}

void LayerController::removeItem(LayerItem* row)
{
    const int index = indexOf(row);
    if (index < 0 || layerManager == nullptr)
        return;
    deleteRow(row);
    finishRemoval(layerItems.empty()
                      ? nullptr
                      : layerItems[(size_t)std::max(0, std::min(index - 1, (int)layerItems.size() - 1))]);
}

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

void LayerController::controlChanged(juce::Component* sender)
{
    if (sender == nullptr || !layerOwner::hasPhoto() || layerManager == nullptr)
        return;
    if (sender == addLayerButton)
        showAddPopover();
    else if (sender == duplicateLayerButton)
        showDuplicatePopover();
    else if (sender == removeLayerButton)
        removeSelected();
}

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
    popover->addItem(duplicateItem);
    popover->addItem(resetItem);
    popover->addItem(savePresetItem);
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
    std::vector<LayerItem*> selected;
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected() && !row->isBackgroundRow)
            selected.push_back(row);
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

std::unique_ptr<Layer> LayerController::copyOf(Layer& source) const
{
    std::unique_ptr<Layer> copy = source.createInstance();
    copy->copyFrom(source);
    copy->setManager(layerManager);
    copy->setCallback(source.getCallback());
    copy->setLayerName(copy->getName() + " copy");
    return copy;
}

void LayerController::duplicateSelected()
{
    std::vector<LayerItem*> sources;
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected())
            sources.push_back(row);

    if (sources.size() < 2)
    {
        LayerItem* current = getCurrentItem();
        if (current == nullptr || current->isBackgroundRow)
            return;
        if (!isFull())
        {
            const int p = indexOf(current);
            Layer* copy = layerManager->insertLayerAt(copyOf(current->getLayer()), p + 1);
            if (LayerItem* row = copy != nullptr ? makeRow(*copy, (int)layerItems.size() - 1) : nullptr)
            {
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
        for (Layer* layer : copied)
            layerManager->setLayerSelected(layer, false);
        for (Layer* layer : copied)
        {
            if (isFull())
                break;
            insertRow(copyOf(*layer), -1);
        }
        animateItemsIntoPlace();
        resized();
        layerOwner::saveUndoState();
        if (!copied.empty())
            layerManager->invalidateLayersAbove(copied.front(), true);
    }
    updateAddButtons();
    if (panelDelegate != nullptr)
        panelDelegate->focusCanvas();
}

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
