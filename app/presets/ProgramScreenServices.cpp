/*
 * Supplies a plain PresetManager as the style browser, owned by the caller.
 */
#include "ProgramScreenServices.h"

#include "PresetManager.h"

std::unique_ptr<StyleBrowserPanel> ProgramScreenServices::createStyleBrowser()
{
    return std::make_unique<PresetManager>();
}
