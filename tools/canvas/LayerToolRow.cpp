/*
 * Feeds the tool row from the layer stack, but only while exactly one layer is selected: none or
 * several give an empty list and a null preferred tool, and the casts drop tools that are not
 * SxToolItems.
 */
#include "LayerToolRow.h"

#include "LayerManager.h"

juce::Array<SxToolItem*> LayerToolRow::getSelectedLayerTools()
{
    juce::Array<SxToolItem*> tools;
    const std::vector<Layer*> selected = layers.getSelectedLayers();
    if (selected.size() == 1)
        for (LayerTool* tool : selected.front()->getTools())
            if (auto* item = dynamic_cast<SxToolItem*>(tool))
                tools.add(item);
    return tools;
}

SxToolItem* LayerToolRow::getPreferredTool()
{
    const std::vector<Layer*> selected = layers.getSelectedLayers();
    return selected.size() == 1 ? dynamic_cast<SxToolItem*>(selected.front()->getCurrentTool()) : nullptr;
}
