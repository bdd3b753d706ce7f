#pragma once

#include "SxCallbacks.h"
#include "SxComponent.h"

// The base of every effect settings panel.
class SxUIComponent : public SxComponent
{
public:
    explicit SxUIComponent(const juce::String& componentName);

    // Refreshes every kit control below the panel, not only the direct
    // children: walks a copy of all descendants taken now (children added or
    // removed meanwhile do not disturb the walk) and calls update once on each
    // SxUpdateComponent among them (one deleted meanwhile is skipped). Reports
    // nothing.
    void update() override;

    // The panel's owner, not owned; null after construction. The panel's own
    // handlers forward their controls' events to it; this base never calls it.
    SxUIComponentCallback* uiCallback = nullptr;
};
