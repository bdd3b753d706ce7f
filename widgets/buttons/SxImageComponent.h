#pragma once

#include "SxComponent.h"

// The framework's image view (centred placement) with the kit's update hook
// and a resampling quality for its painting (medium after construction); it
// deletes the children still attached, last first, before it goes.
class SxImageComponent : public juce::ImageComponent, public SxUpdateComponent
{
public:
    explicit SxImageComponent(const juce::String& componentName);
    ~SxImageComponent() override;

    void setResamplingQuality(juce::Graphics::ResamplingQuality quality);
    juce::Graphics::ResamplingQuality getResamplingQuality() const { return resamplingQuality; }

    void paint(juce::Graphics& g) override;

private:
    juce::Graphics::ResamplingQuality resamplingQuality = juce::Graphics::mediumResamplingQuality;

    JUCE_DECLARE_NON_COPYABLE(SxImageComponent)
};
