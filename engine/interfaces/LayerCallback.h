#pragma once

class LayerTool;
class SxImageRgbaBytes;

// The owner of a layer: the application component, or the preset-thumbnail renderer.
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;

    // The preview-size working photo.
    virtual SxImageRgbaBytes* getPreviewImage() { return nullptr; }
    // The full-size photo.
    virtual SxImageRgbaBytes* getOriginalImage() { return nullptr; }
    virtual void refreshCanvas() {}
    // Records an undo snapshot after a user edit.
    virtual void saveUndoState() {}
    // A tool became current, or none is (null).
    virtual void currentObjectChanged(LayerTool*) {}
    // Whether the layer's posted messages (select a tile, update its panel) are wanted. An owner that
    // renders and deletes its layers off the message thread says no: a message could meet its layer
    // while the owner's thread changes or deletes it.
    virtual bool takesLayerMessages() { return true; }
};
