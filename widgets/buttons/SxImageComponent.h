#pragma once

#include "SxComponent.h"

// The framework's image view (centred placement) with the kit's update hook;
// it deletes the children still attached, last first, before it goes.
class SxImageComponent : public juce::ImageComponent, public SxUpdateComponent
{
public:
    explicit SxImageComponent(const juce::String& componentName);
    ~SxImageComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE(SxImageComponent)
};
