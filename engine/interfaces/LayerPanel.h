#pragma once

#include <juce_graphics/juce_graphics.h>

// A tab page of a layer's Adjust column, made by the UI side for the layer.
// The layer owns its pages while its controls are shown.
class LayerPanel
{
public:
    virtual ~LayerPanel() = default;

    // Gives the page its component name, its bounds and its visibility.
    virtual void showAsTabPage(const juce::String& name, juce::Rectangle<int> bounds, bool visible) = 0;
    // Re-reads the bound values of every control on the page without notifying anyone.
    virtual void update() = 0;
    // Deletes the page's child components, last to first.
    virtual void deleteChildComponents() = 0;
};
