#pragma once

#include "MainScreenServices.h"

class GenericAppComponent;

// The program's own main-screen parts: the style browser (PresetManager) and,
// when the program uses layers, the layers panel over the main component's
// stack; the other parts are the base's.
class ProgramScreenServices : public MainScreenServices
{
public:
    explicit ProgramScreenServices(GenericAppComponent& owner) : owner(owner) {}

    std::unique_ptr<StyleBrowserPanel> createStyleBrowser() override;
    std::unique_ptr<LayersPanel> createLayersPanel() override;

private:
    GenericAppComponent& owner;
};
