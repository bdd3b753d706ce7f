#pragma once

struct SxBounds;

// The owner of a layer stack.
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;

    // The stack changed and the preview should be rendered again; the whole
    // preview when region is null.
    virtual void layerStackChanged(bool /*showBusy*/, const SxBounds* /*region*/) {}
    // Scale written into every render context.
    virtual float getRenderScale() { return 1.0f; }
    // Sent after a selection through selectLayer.
    virtual void layerSelectionChanged() {}
};
