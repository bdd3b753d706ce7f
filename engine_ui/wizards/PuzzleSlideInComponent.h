#pragma once

#include "SxSlideInComponent.h"

// The slide-in that hosts the jigsaw's auto-generate wizard. Instead of the
// modal state it puts the main component into its tool mode while it is
// shown, so the canvas stays usable for the layout tool: showContent begins
// the tool mode, slideOut ends it. Its content is deleted with it even when
// something took the content out of the panel meanwhile.
// Message thread only.
class PuzzleSlideInComponent : public SxSlideInComponent
{
public:
    PuzzleSlideInComponent(const juce::String& componentName, SxSlideInComponentCallback* callback);
    ~PuzzleSlideInComponent() override;

    // The panel with its title, the content and a "Close" button in the
    // effect column, sliding in 100 ms later; then the tool mode begins.
    // Without an effect column nothing is shown and the creator still owns it.
    virtual void showContent(const juce::String& title, juce::Component* content);
    // Tells the callback that it closes, then slideOut.
    void close() override;
    // Slides out without telling the callback, ends the tool mode and deletes
    // itself 1000 ms later; nothing once closing.
    virtual void slideOut();
    // A mouse button released while modal: slideOut.
    void inputAttemptOnMouseUpWhenModal() override;
    // Escape with none of Shift, Ctrl and Alt: close, as "Close" does.
    bool keyPressed(const juce::KeyPress& key) override;

private:
    juce::Component::SafePointer<juce::Component> content;
};
