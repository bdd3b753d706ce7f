/*
 * Enters the host's modal state on construction and leaves it before deleting itself.
 */
#include "SxInputCloseComponent.h"

#include "SxAppHost.h"

SxInputCloseComponent::SxInputCloseComponent(const juce::String& componentName) : SxComponent(componentName)
{
    if (auto* host = SxAppHost::getInstance())
        host->beginModalPanel(this, false);
}

void SxInputCloseComponent::inputAttemptOnMouseUpWhenModal()
{
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
    else
        exitModalState(1);
    // Must stay last: the object is gone afterwards.
    delete this;
}
