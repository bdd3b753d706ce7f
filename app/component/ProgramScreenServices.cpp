#include "ProgramScreenServices.h"

#include "GenericAppComponent.h"
#include "LayerController.h"
#include "PresetManager.h"

std::unique_ptr<StyleBrowserPanel> ProgramScreenServices::createStyleBrowser()
{
    return std::make_unique<PresetManager>();
}

std::unique_ptr<LayersPanel> ProgramScreenServices::createLayersPanel()
{
    if (!owner.usesLayers())
        return MainScreenServices::createLayersPanel();
    auto panel = std::make_unique<LayerController>();
    panel->panelDelegate = &owner.getLayersDelegate();
    panel->layerManager = owner.getLayerStack();
    return panel;
}
