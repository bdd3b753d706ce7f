/*
 * Shows an image with a chosen resampling quality and repaints only when that quality really
 * changes.
 */
#include "SxImageComponent.h"

SxImageComponent::SxImageComponent(const juce::String& componentName)
{
    setName(componentName);
}

SxImageComponent::~SxImageComponent()
{
    deleteChildrenLastFirst(*this);
}

void SxImageComponent::setResamplingQuality(juce::Graphics::ResamplingQuality quality)
{
    if (quality == resamplingQuality)
        return;
    resamplingQuality = quality;
    repaint();
}

void SxImageComponent::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(resamplingQuality);
    // The image is drawn at full strength, whatever opacity the graphics context held before.
    g.setOpacity(1.0f);
    g.drawImage(getImage(), getLocalBounds().toFloat(), getImagePlacement());
}
