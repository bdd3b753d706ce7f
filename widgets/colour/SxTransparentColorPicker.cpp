/*
 * Adapts the colour chip so that alpha is part of the colour it shows and reports. The constructor
 * switches the selector's alpha on, openPanel sizes the selector and panel to the main component,
 * and each change of the selector then repaints the chip and is reported onwards.
 */
#include "SxTransparentColorPicker.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxKeys.h"
#include "SxPanelComponent.h"

SxTransparentColorPicker::SxTransparentColorPicker(const juce::String& componentName, const juce::Colour& colour,
                                                   const juce::Colour& borderColour)
    : SxColorPicker(componentName, colour, borderColour)
{
    setAlphaShown(true);
}

void SxTransparentColorPicker::openPanel()
{
    auto* app = SxAppHost::getInstance()->getMainComponent();
    selector->setBounds(0, 0, app->getWidth(), app->getHeight());
    panelInCallOut = false;
    buildPanel(app->getWidth(), app->getHeight(), "0, 0, left + parent.width, top + parent.height - 100", "OK", 0.9f,
               0.45f, false);
    sx::setBounds(*panel, "0, 0, left + parent.width, top + parent.height");
}

void SxTransparentColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // A change that arrives while the chip is inactive is dropped: the chip keeps its colour and
    // nothing is reported.
    if (!active)
        return;
    colour = selector->getCurrentColour();
    repaint();
    report(selectorColor(true));
}

bool SxTransparentColorPicker::keyPressed(const juce::KeyPress& key)
{
    if (!sx::isPlainEscape(key))
        return false;
    // Without a done button the chip itself is passed, as if it had been clicked.
    buttonClicked(doneButton != nullptr ? doneButton : this);
    return true;
}

void SxTransparentColorPicker::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // Only an alpha of exactly 0 gets the checkerboard; an alpha of 1 still fills with the colour.
    if (colour.getAlpha() != 0)
        g.fillAll(active ? colour : inactiveColour());
    else
        sx::fillChipCheckerBoard(g, *this);
    sx::drawChipOverlay(g, highlighted, down);
    sx::drawChipFrame(g, *this, borderColour);
}
