#pragma once

#include "SxSlideInComponent.h"

// The slide-in that hosts a tile effect's auto-generate wizard. Its content is
// deleted with it even when something took the content out of the panel
// meanwhile (Escape in the wizard), and its owner can send it away without
// being told of it (the owner is going). Message thread only.
class TileSlideInComponent : public SxSlideInComponent
{
public:
    using SxSlideInComponent::SxSlideInComponent;
    ~TileSlideInComponent() override;

    void setContent(const juce::String& title, juce::Component* content, const juce::String& buttonCaption) override;
    // Slides out and ends the modal state without telling the callback, which is never called again.
    void slideOutUntold();

private:
    juce::Component::SafePointer<juce::Component> content;
};
