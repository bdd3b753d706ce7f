#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxPanelComponent.h"

// A titled panel that slides in over the host's effect column, shows one
// content component above a button at its bottom centre ("closeButton",
// 100 x 23, 7 px above the bottom), keeps all other input away while it is
// shown, slides back out when closed and then deletes itself.
//
// - setContent adds it to the effect column just right of the column's right
//   edge and makes it modal; 100 ms later it slides in (300 ms, easing type
//   10); 350 ms after that it stays flush with the column's right edge and as
//   tall as the column.
// - Closing: the button (close) tells slideInClosing, a mouse button released
//   outside it tells slideInDismissed. Either ends the modal state at once,
//   slides the panel out to one pixel beyond the column's right edge (500 ms)
//   and deletes it 1000 ms after the close began, with its content. Once
//   closing, further closes and outside releases are ignored and a pending
//   slide-in never starts.
// - The owner must forget its pointer when told; the callback (not owned) may
//   be null. Without an effect column setContent shows nothing and the
//   creator still owns the panel.
// Message thread only.
class SxSlideInComponent : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    static constexpr int slideInTimer = 50;
    static constexpr int followColumnTimer = 51;
    static constexpr int deleteTimer = 200;

    SxSlideInComponent(const juce::String& componentName, SxSlideInComponentCallback* callback);
    ~SxSlideInComponent() override;

    // `content` (may be null) goes inside the panel, keeping its own bounds,
    // and is deleted with it.
    virtual void setContent(const juce::String& title, juce::Component* content, const juce::String& buttonCaption);
    virtual void close();

    void inputAttemptOnMouseUpWhenModal() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    // From the first close on.
    bool isClosing() const { return closing; }

protected:
    // What setContent shows, without the modal state: the panel added to the
    // effect column just beyond its right edge, its frame, content and button,
    // and the slide-in 100 ms later. False, and nothing shown, without a column.
    bool showInColumn(const juce::String& title, juce::Component* content, const juce::String& buttonCaption);
    // Marks the panel closing, slides it out and starts the deletion delay;
    // nothing when it is closing already. The caller tells and ends what it began.
    bool startSlideOut();

    SxSlideInComponentCallback* const callback;
    EaseComponentAnimator animator;
    SxPanelComponent* panel = nullptr;
    SxComponent* inside = nullptr;

private:
    // Tells the callback through `report`, slides out and ends the modal
    // state; nothing once closing.
    void closeAndTell(void (SxSlideInComponentCallback::*report)(SxSlideInComponent*));
    void slideOutNow();

    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE(SxSlideInComponent)
};
