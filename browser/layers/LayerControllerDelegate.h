#pragma once

#include <memory>

class Layer;
class SxPopoverComboBox;

// What the layers panel asks of the main component. Every operation does
// nothing (and answers none) by default.
class LayerControllerDelegate
{
public:
    virtual ~LayerControllerDelegate() = default;

    // A new layer cloned from the prototype; the panel itself never calls it.
    virtual std::unique_ptr<Layer> createLayer(const Layer& prototype)
    {
        (void)prototype;
        return nullptr;
    }
    // After a selection change: the one chosen layer, or null when none or
    // several are chosen.
    virtual void layerSelected(Layer* layer) { (void)layer; }
    // Adds one item per included layer style before the add popover opens.
    virtual void fillLayerStyles(SxPopoverComboBox& popover) { (void)popover; }
    // An item of the add popover was chosen: the delegate makes that style's
    // layer and hands it to the panel's addLayer with placement -1.
    virtual void addLayerStyle(SxPopoverComboBox& popover, int index) { (void)popover, (void)index; }
    virtual void saveLayerPreset() {}
    // Starts over with the loaded photo and the default layers.
    virtual void resetLayers() {}
    // The canvas takes the keyboard focus.
    virtual void focusCanvas() {}
    // The next preview render shows no busy display.
    virtual void skipBusyOnce() {}
};
