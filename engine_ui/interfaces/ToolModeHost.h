#pragma once

namespace juce
{
    class Component;
}

// The main component as a panel that takes over the canvas reaches it (the jigsaw's
// auto-generate wizard in its slide-in): while the tool mode lasts the toolbar and the
// style browser's thumbnails stay off and the canvas stays usable for the panel's tool.
// One instance per process, set by the main component while it lives; without one (the
// panels' own tests) nothing follows. Message thread only.
class ToolModeHost
{
public:
    virtual ~ToolModeHost() = default;

    // The installed host (not owned); null when none is installed.
    static ToolModeHost* getInstance();
    static void setInstance(ToolModeHost* host);

    // `owner` takes over the canvas until endToolMode.
    virtual void beginToolMode(juce::Component& /*owner*/) {}
    virtual void endToolMode() {}
};
