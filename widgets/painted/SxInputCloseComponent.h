#pragma once

#include "SxComponent.h"

// A modal frame that closes on a click elsewhere (the about box's). Construct
// it with `new`, add it to the main component and give it its bounds: it is
// modal (through the host, without the alert sound) from construction. A
// mouse button released outside it ends its modal state and deletes it with
// its children; nobody is told. Clicks inside do nothing to it.
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent(const juce::String& componentName);

    void inputAttemptOnMouseUpWhenModal() override;

private:
    JUCE_DECLARE_NON_COPYABLE(SxInputCloseComponent)
};
