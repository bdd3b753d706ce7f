/*
 * Builds the property sets the undo history stores, from the whole stack or from the first effect
 * layer alone, and keeps the running number of snapshots in the settings.
 */
#include "UndoSnapshot.h"

#include "AppSettings.h"
#include "Layer.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "LayerStackState.h"

namespace UndoSnapshot
{
    SxPropertySet take(const LayerManager& stack)
    {
        SxPropertySet snapshot;
        LayerSaveOptions options;
        options.forUndo = true;
        stack.saveLayersToPropertySet(snapshot, options);
        // With no layer or several selected the key is left out, so the snapshot names no single
        // layer to reload.
        if (stack.getSelectedLayers().size() == 1)
            snapshot.setInt(LayerStackState::activeUndoLayerKey, stack.getSelectedLayerIndex());
        return snapshot;
    }

    SxPropertySet takeOfEffect(const LayerManager& stack)
    {
        SxPropertySet snapshot;
        if (Layer* effect = stack.getFirstEffectLayer())
        {
            LayerSaveOptions options;
            options.forUndo = true;
            effect->saveToPropertySet(snapshot, options);
            snapshot.setString(currentEffectNameKey, effect->getDisplayName());
        }
        return snapshot;
    }

    void count(AppSettings& settings)
    {
        // The number before this snapshot decides: at 0 the flag is left alone, from 1 on it is
        // set to false.
        const int taken = settings.getFreshProjectUndoCount();
        settings.set(AppSettings::freshProjectUndoCount, taken + 1);
        if (taken > 0)
            settings.setBool(AppSettings::freshProject, false);
    }
} // namespace UndoSnapshot
