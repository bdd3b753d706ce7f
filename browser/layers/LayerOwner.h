#pragma once

// The layers panel reaches the document that owns the layers through the
// application's layer callback.
namespace layerOwner
{
    // Whether a photo is loaded (the owner has a preview image).
    bool hasPhoto();
    // Records one undo step; nothing without an owner.
    void saveUndoState();
} // namespace layerOwner
