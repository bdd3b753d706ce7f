/*
 * Fills components with one flat colour or a one-pixel line; each paint reads the stored colour
 * afresh, so a change shows at the next repaint, which nothing here requests.
 */
#include "SxColorComponent.h"

#include "SxPackedColour.h"

ColorComponent::ColorComponent() : SxComponent(juce::String())
{
}

void ColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}

SxColorComponent::SxColorComponent() : SxComponent(juce::String())
{
}

void SxColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(sx::toColour(color));
}

ScColorVerticalBar::ScColorVerticalBar(const juce::String& componentName) : SxComponent(componentName)
{
}

void ScColorVerticalBar::paint(juce::Graphics& g)
{
    g.setColour(sx::toColour(color));
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, 1.0f, static_cast<float>(getHeight())));
}
