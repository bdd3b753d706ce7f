/*
 * Builds the style browser, layers panel and crop panel for the main screen, choosing and wiring
 * each by what the main component says it uses, and hands over ownership to the caller.
 */
#include "ProgramScreenServices.h"

#include "CropController.h"
#include "GenericAppComponent.h"
#include "LayerController.h"
#include "PresetManagerCategory.h"

std::unique_ptr<StyleBrowserPanel> ProgramScreenServices::createStyleBrowser()
{
    if (owner.usesCategories())
        return std::make_unique<PresetManagerCategory>();
    return std::make_unique<PresetManager>();
}

std::unique_ptr<LayersPanel> ProgramScreenServices::createLayersPanel()
{
    auto panel = std::make_unique<LayerController>();
    // The delegate is lent by address and stays with the main component.
    panel->panelDelegate = &owner.getLayersDelegate();
    panel->layerManager = owner.getLayerStack();
    return panel;
}

std::unique_ptr<CropPanel> ProgramScreenServices::createCropPanel()
{
    // A crop starts the photo over, which puts the layers back to the defaults.
    return std::make_unique<CropController>(owner.usesLayers());
}
