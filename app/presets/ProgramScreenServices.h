#pragma once

#include "MainScreenServices.h"

// The program's own main-screen parts: the style browser (PresetManager); the
// other parts are the base's.
class ProgramScreenServices : public MainScreenServices
{
public:
    std::unique_ptr<StyleBrowserPanel> createStyleBrowser() override;
};
