#pragma once

class Layer;
class LayerTool;

// What the open document asks of the window that shows it. The batch mode has
// no owner; every body here does nothing.
class PhotoDocumentOwner
{
public:
    virtual ~PhotoDocumentOwner() = default;

    // Something drawn on the canvas changed outside a render.
    virtual void refreshCanvas() {}
    // Records an undo snapshot after a user edit.
    virtual void saveUndoState() {}
    // A tool became current, or none is (null).
    virtual void currentObjectChanged(LayerTool*) {}
    // A photo was read and the photo layer put in place; the product's effect
    // layers are added right after.
    virtual void photoLoaded() {}
    // selectEffect made the layer and selected it: the window shows its
    // Adjust pages and tools.
    virtual void effectSelected(Layer&) {}
    // restoreStack replaced every layer by the stored ones: the window shows
    // them, and no longer any of the layers that went.
    virtual void stackRestored() {}
};
