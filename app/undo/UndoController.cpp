/*
 * Moves the layer stack through the history: saving pushes a snapshot, while undo and redo fetch
 * one and hand it to restore, which has the stack restored or, when the owner works without
 * layers, reloads a single effect. Saving and stepping first ask canStep, and after each change
 * the owner is told through historyChanged.
 */
#include "UndoController.h"

#include "Layer.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "UndoSnapshot.h"

void UndoController::reset()
{
    history.reset();
    owner.historyChanged();
}

void UndoController::saveUndoState()
{
    if (!canStep())
        return;
    const LayerManager& stack = *owner.getLayerStack();
    history.push(owner.usesLayers() ? UndoSnapshot::take(stack) : UndoSnapshot::takeOfEffect(stack));
    UndoSnapshot::count(owner.getUndoSettings());
    owner.historyChanged();
}

void UndoController::undo()
{
    // Checked before the history is asked, because history.undo() moves the cursor; refusing
    // afterwards would leave the cursor on a snapshot that is not the one shown.
    if (!canStep())
        return;
    restore(history.undo());
    owner.historyChanged();
}

void UndoController::redo()
{
    if (!canStep())
        return;
    restore(history.redo());
    owner.historyChanged();
}

bool UndoController::canStep()
{
    return owner.getPreviewImage() != nullptr && owner.getLayerStack() != nullptr && !owner.isRenderInProgress();
}

void UndoController::restore(const SxPropertySet& snapshot)
{
    // The history gives an empty set at either end, so the current stack must stay as it is.
    if (snapshot.isEmpty())
        return;
    if (!owner.usesLayers())
    {
        restoreEffect(snapshot);
        return;
    }
    owner.clearCurrentTool();
    LayerManager& stack = *owner.getLayerStack();
    // Starts at 1, so layer 0 is left alone. The panels go first, while the layers they belong to
    // still exist.
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->destroyUI();
    LayerSaveOptions options;
    options.forUndo = true;
    stack.restoreLayersFromPropertySet(snapshot, owner.getLayerCallback(), options);
    owner.updateLayersPanel();
    if (Layer* selected = stack.getSelectedLayer())
        owner.showLayerPanels(selected);
}

void UndoController::restoreEffect(const SxPropertySet& snapshot)
{
    const juce::String name = snapshot.getValue(UndoSnapshot::currentEffectNameKey);
    const std::vector<Layer*> effects = owner.getCurrentCategoryEffects();
    // Stays 0 when no name matches, which selects the category's first effect.
    int index = 0;
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i]->getDisplayName().equalsIgnoreCase(name))
        {
            index = (int)i;
            break;
        }
    owner.selectEffect(index);
    // Looked up after selectEffect, since the selection decides which effect sits above the photo.
    LayerManager& stack = *owner.getLayerStack();
    Layer* effect = stack.getFirstEffectLayer();
    if (effect == nullptr)
        return;
    effect->destroyUI();
    LayerSaveOptions options;
    options.forUndo = true;
    effect->loadFromPropertySet(snapshot, options);
    owner.showLayerPanels(effect);
    stack.invalidateLayersFrom(effect, true);
}
