#include "UndoController.h"

#include "Layer.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "UndoSnapshot.h"

void UndoController::saveUndoState()
{
    if (!canStep())
        return;
    history.push(UndoSnapshot::take(*owner.getLayerStack()));
    UndoSnapshot::count(owner.getUndoSettings());
}

void UndoController::undo()
{
    if (canStep())
        restore(history.undo());
}

void UndoController::redo()
{
    if (canStep())
        restore(history.redo());
}

bool UndoController::canStep()
{
    return owner.getPreviewImage() != nullptr && owner.getLayerStack() != nullptr && !owner.isRenderInProgress();
}

void UndoController::restore(const SxPropertySet& snapshot)
{
    if (snapshot.isEmpty())
        return;
    owner.clearCurrentTool();
    LayerManager& stack = *owner.getLayerStack();
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->destroyUI();
    LayerSaveOptions options;
    options.forUndo = true;
    stack.restoreLayersFromPropertySet(snapshot, owner.getLayerCallback(), options);
    owner.updateLayersPanel();
    if (Layer* selected = stack.getSelectedLayer())
        owner.showLayerPanels(selected);
}
