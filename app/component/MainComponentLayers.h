#pragma once

#include "LayerControllerDelegate.h"

class GenericAppComponent;
class LayerController;

// The main component's side of the layers panel: the chosen layer's Adjust
// pages and tools, the styles offered by the add popover (the effects of the
// current category), saving the selected layers as a layer preset, starting
// over with the default layers, the canvas focus and the quiet render.
// Message thread only.
class MainComponentLayers : public LayerControllerDelegate
{
public:
    explicit MainComponentLayers(GenericAppComponent& owner) : owner(owner) {}

    std::unique_ptr<Layer> createLayer(const Layer& prototype) override;
    void layerSelected(Layer* layer) override;
    void fillLayerStyles(SxPopoverComboBox& popover) override;
    // A layer of the chosen style above the selected one; the keyboard focus
    // goes to the main component.
    void addLayerStyle(SxPopoverComboBox& popover, int index) override;
    void saveLayerPreset() override;
    void resetLayers() override;
    void focusCanvas() override;
    void skipBusyOnce() override;

private:
    LayerController* getPanel() const;

    GenericAppComponent& owner;
};
