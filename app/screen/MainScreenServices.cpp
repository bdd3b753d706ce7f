/*
 * Makes each panel as a new object that the caller alone then owns.
 */
#include "MainScreenServices.h"

std::unique_ptr<StyleBrowserPanel> MainScreenServices::createStyleBrowser()
{
    return std::make_unique<StyleBrowserPanel>();
}

std::unique_ptr<LayersPanel> MainScreenServices::createLayersPanel()
{
    return std::make_unique<LayersPanel>();
}
