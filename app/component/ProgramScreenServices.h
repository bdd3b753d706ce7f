#pragma once

#include "MainScreenServices.h"

class GenericAppComponent;

// The program's own main-screen parts: the style browser (PresetManager),
// when the program uses layers, the layers panel over the main component's
// stack, and the crop panel (CropController), which asks before a crop clears
// the layers.
class ProgramScreenServices : public MainScreenServices
{
public:
    explicit ProgramScreenServices(GenericAppComponent& owner) : owner(owner) {}

    std::unique_ptr<StyleBrowserPanel> createStyleBrowser() override;
    std::unique_ptr<LayersPanel> createLayersPanel() override;
    std::unique_ptr<CropPanel> createCropPanel() override;

private:
    GenericAppComponent& owner;
};
