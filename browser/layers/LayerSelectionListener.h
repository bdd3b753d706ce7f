#pragma once

class Layer;

// Told by the layers panel after its selection changed: the layer chosen, or
// null when the change leaves none chosen.
class LayerSelectionListener
{
public:
    virtual ~LayerSelectionListener() = default;

    virtual void layerChosen(Layer* layer) { (void)layer; }
};
