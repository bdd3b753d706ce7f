#pragma once

#include "SxUndo.h"

#include <vector>

class AppSettings;
class Layer;
class LayerCallback;
class LayerManager;
class SxImageRgbaBytes;

// The main component's undo and redo: it fills the history after each change
// of the layer stack and moves the stack back and forth through it (without
// layers, the effect above the photo). Nothing
// happens without an open photo, nor while the stack is being rendered on
// another thread, nor without a layer stack. A restore leaves no tool current, tears down the layers'
// panels, rebuilds the stack (or reloads only the one selected layer), lets
// the layers panel lay out its rows again and shows the selected layer's
// panels; the stack asks for its render itself. Message thread only.
class UndoController
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // The open photo's preview; null while no photo is open.
        virtual SxImageRgbaBytes* getPreviewImage() = 0;
        // The layer stack; null while there is none.
        virtual LayerManager* getLayerStack() = 0;
        virtual bool isRenderInProgress() = 0;
        virtual AppSettings& getUndoSettings() = 0;
        // The callback restored layers report to.
        virtual LayerCallback* getLayerCallback() = 0;
        // Before a restore: no tool stays current.
        virtual void clearCurrentTool() = 0;
        // After a restore: the layers panel's rows, then the selected layer's panels.
        virtual void updateLayersPanel() = 0;
        virtual void showLayerPanels(Layer* layer) = 0;
        // Whether the history holds the whole stack; without layers it holds
        // the effect above the photo.
        virtual bool usesLayers() = 0;
        // The effects of the current category, and the one to make the effect
        // above the photo (without layers).
        virtual std::vector<Layer*> getCurrentCategoryEffects() = 0;
        virtual void selectEffect(int index) = 0;
        // After every change of the history: whether undo and redo can step
        // may have changed.
        virtual void historyChanged() = 0;
    };

    explicit UndoController(Owner& owner) : owner(owner) {}

    // A new photo starts a new history.
    void reset();
    void saveUndoState();
    void undo();
    void redo();

    const SxUndo& getHistory() const { return history; }

private:
    bool canStep();
    void restore(const SxPropertySet& snapshot);
    // Without layers: the effect of the snapshot's name takes its settings.
    void restoreEffect(const SxPropertySet& snapshot);

    Owner& owner;
    SxUndo history;
};
