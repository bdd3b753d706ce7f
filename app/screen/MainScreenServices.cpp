#include "MainScreenServices.h"

#include "SxComponentTree.h"

StyleBrowserPanel::StyleBrowserPanel()
{
    setComponentID("presetControlComponent");
}

void StyleBrowserPanel::slideIn()
{
    const juce::String height(getHeight());
    sx::setBounds(*this, "0, parent.height - " + height + ", left + parent.width, top + " + height);
}

void StyleBrowserPanel::slideOut()
{
    sx::setBounds(*this, "0, parent.height, left + parent.width, top + " + juce::String(getHeight()));
}

LayersPanel::LayersPanel()
{
    setComponentID("layerContainer");
}

std::unique_ptr<StyleBrowserPanel> MainScreenServices::createStyleBrowser()
{
    return std::make_unique<StyleBrowserPanel>();
}

std::unique_ptr<LayersPanel> MainScreenServices::createLayersPanel()
{
    return std::make_unique<LayersPanel>();
}
