/*
 * Passes the name to the base class; the tool list starts empty.
 */
#include "SxToolHoldingComponent.h"

SxToolHoldingComponent::SxToolHoldingComponent(const juce::String& componentName) : SxComponent(componentName)
{
}
