#pragma once

#include "Layer.h"

// A layer that lives in another layer's sub-layer list instead of the stack;
// the layers panel shows it as a smaller row under its parent's row. The
// program ships no sub-layer type: a build offers its types through the
// sub-layer registry.
class SubLayer : public Layer
{
public:
    // Told once, after the layers panel gave the sub-layer to a parent layer
    // and selected its row. Does nothing by default.
    virtual void subLayerAdded() {}
    // Shows a change of the sub-layer's own flags (its visibility): asks for a
    // new render from its parent layer up, or from itself when it has no parent.
    virtual void refreshSubLayer();
};
