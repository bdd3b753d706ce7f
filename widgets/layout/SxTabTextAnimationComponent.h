#pragma once

#include "SxComponent.h"
#include "SxImageComponent.h"
#include "SxLabel.h"

// A short-lived message bubble that shows a tab page's title above its
// segment button: it fades in, stays, fades out and deletes itself.
//
// The creator makes one per message with new, calls setMessageText,
// positionAbove and showMessage, and forgets it. The bubble (with its label)
// is a child of the host's main component and is deleted with this object
// (or earlier with the main component). With showMessage (300): fading in for
// 300 ms, fully shown until 1300 ms, fading out, deleted at 1650 ms.
// Without a host nothing is shown, and the object still deletes itself. One
// still pending when the program quits is deleted at the framework's shutdown.
// Message thread only.
class SxTabTextAnimationComponent : public SxComponent, public juce::MultiTimer, private juce::DeletedAtShutdown
{
public:
    static constexpr int fadeOutTimer = 101;
    static constexpr int deleteTimer = 103;

    SxTabTextAnimationComponent();
    ~SxTabTextAnimationComponent() override;

    virtual void setMessageText(juce::String text);
    virtual void showMessage(int fadeInMs);
    virtual void fadeOutMessage(int fadeOutMs);
    // Centres the bubble above the anchor, its bottom edge offsetY - 4 px from
    // the anchor's top, shifted to stay inside the main component's width.
    virtual void positionAbove(juce::Component* anchor, int offsetY);

    void timerCallback(int timerId) override;

    SxImageComponent* getBubble() const { return bubble.getComponent(); }
    SxLabel* getLabel() const { return label.getComponent(); }
    // From fadeOutMessage until the bubble shows again or the object goes.
    bool isFading() const { return fading; }

    // How long the bubble stays fully shown.
    int displayMs = 1000;

private:
    juce::Component::SafePointer<SxImageComponent> bubble;
    juce::Component::SafePointer<SxLabel> label;
    bool fading = false;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE(SxTabTextAnimationComponent)
};
