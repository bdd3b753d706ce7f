#pragma once

#include "CropPanel.h"
#include "LayersPanel.h"
#include "StyleBrowserPanel.h"

#include <memory>

// The parts of the main screen that other subsystems provide: the style
// browser (StyleBrowserPanel.h), the layers panel (LayersPanel.h) and the crop
// panel (CropPanel.h). The main screen reaches each only through its interface;
// each interface's bodies are its null object. Message thread only.

// Makes the services; the base makes the null objects.
class MainScreenServices : public CropPanelFactory
{
public:
    virtual std::unique_ptr<StyleBrowserPanel> createStyleBrowser();
    virtual std::unique_ptr<LayersPanel> createLayersPanel();
};
