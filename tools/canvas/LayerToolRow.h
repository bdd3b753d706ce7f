#pragma once

#include "SxToolItem.h"

class LayerManager;

// The layer stack as the tool row reads it: the tools of the one selected
// layer, which are kit tool items.
class LayerToolRow : public SxToolRowSource
{
public:
    explicit LayerToolRow(LayerManager& layers) : layers(layers) {}

    juce::Array<SxToolItem*> getSelectedLayerTools() override;
    SxToolItem* getPreferredTool() override;

private:
    LayerManager& layers;
};
