#include "SxImageComponent.h"

SxImageComponent::SxImageComponent(const juce::String& componentName)
{
    setName(componentName);
}

SxImageComponent::~SxImageComponent()
{
    deleteChildrenLastFirst(*this);
}
