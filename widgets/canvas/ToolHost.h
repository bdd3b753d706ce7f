#pragma once

#include "SxBounds.h"

class SxToolItem;

// The main component as a canvas tool reaches it: making a tool current, the
// host the program runs under and the preview renders. Message thread only.
class ToolHost
{
public:
    // Makes `tool` current (null: none), deselecting the previous tool first.
    virtual void currentObjectChanged(SxToolItem* tool) = 0;
    // The host-kind test of the program's start (0 standalone, 1 any host, ...).
    virtual bool isHost(int kind) const = 0;
    // Renders that box of the preview image (image pixels, inclusive) and shows it.
    virtual void renderPreviewRegion(const SxBounds& region, bool interactive) = 0;
    virtual bool isRenderInProgress() const = 0;
    // Saves the document's state as an undo step.
    virtual void saveUndoState() = 0;

protected:
    ~ToolHost() = default;
};
