#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The layers panel at the top of the Adjust column ("layerContainer") as the
// main screen reaches it. The bodies here are the null panel, which keeps the
// screen's component ID and does nothing else. Message thread only.
class LayersPanel : public juce::Component
{
public:
    LayersPanel();

    // Builds its rows if needed and lays out one row per layer.
    virtual void update() {}
    virtual void scrollToSelection() {}
};
