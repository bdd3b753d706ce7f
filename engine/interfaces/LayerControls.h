#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
    class Component;
}

// The UI side of a layer's Adjust tab: made by the application for the layer
// (LayerApplication::createLayerControls) once the layer's tab pages exist, and
// owned by the layer until its UI is destroyed, before the pages go. It builds
// the layer's panels on the pages, binds their controls to the layer's fields,
// reads the senders of control changes by name and calls the layer's named
// operations. Message thread only; every operation does nothing by default.
class LayerControls
{
public:
    virtual ~LayerControls() = default;

    // Builds the panels on the layer's tab pages.
    virtual void build() {}
    // Shows the layer's fields again in every control, without reports.
    virtual void update() {}
    // A control, tool or wizard of the layer reported a change.
    virtual void controlChanged(juce::Component* sender) { juce::ignoreUnused(sender); }
    // The layer's selection of placed items changed.
    virtual void selectionChanged() {}
    // The layer made its tools: their option controls go into the tools' option panels.
    virtual void toolsCreated() {}
};
