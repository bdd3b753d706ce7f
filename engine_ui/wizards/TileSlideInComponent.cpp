/*
 * Remembers the hosted content so that it can be deleted even after leaving the panel, and offers
 * a way out that bypasses the callback.
 */
#include "TileSlideInComponent.h"

#include "SxAppHost.h"

TileSlideInComponent::~TileSlideInComponent()
{
    // A content taken out of the panel is no child any more.
    if (content != nullptr && content->getParentComponent() == nullptr)
        delete content.getComponent();
}

void TileSlideInComponent::setContent(const juce::String& title, juce::Component* shown,
                                      const juce::String& buttonCaption)
{
    SxSlideInComponent::setContent(title, shown, buttonCaption);
    // A panel without a parent is not on show, so its content is not claimed for deletion.
    if (getParentComponent() != nullptr)
        content = shown;
}

void TileSlideInComponent::slideOutUntold()
{
    if (!startSlideOut())
        return;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
}
