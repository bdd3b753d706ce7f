/*
 * Places the panel by bounds expressions against its parent's height; its own current height goes
 * in as a number, so both moves keep it.
 */
#include "StyleBrowserPanel.h"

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
