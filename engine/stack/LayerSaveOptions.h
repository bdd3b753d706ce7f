#pragma once

// Flags handed to every save and load of layers and of a layer stack.
struct LayerSaveOptions
{
    // Undo snapshot: settings as child sets, images kept as references.
    bool forUndo = false;
    // Layer copy: images kept as references instead of being encoded.
    bool forCopy = false;
};
