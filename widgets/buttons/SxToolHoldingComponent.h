#pragma once

#include "SxComponent.h"

class SxToolItem;

// A holder for a list of tools (not owned; only the list goes with the
// holder). toolsChanged is the hook for a holder that shows its tools; it does
// nothing here.
class SxToolHoldingComponent : public SxComponent
{
public:
    explicit SxToolHoldingComponent(const juce::String& componentName);

    virtual void toolsChanged() {}

    juce::Array<SxToolItem*> tools;
};
