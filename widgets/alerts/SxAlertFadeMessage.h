#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxComponent.h"

// A short confirmation that needs no answer: the busy-box picture with one
// line of large light text, centred at 50 % / 45 % of a layer that covers the
// whole parent (the host's main component when the parent is null). The
// creator constructs it with `new` and forgets it. After 1 ms it fades in over
// 800 ms, stays 1.5 s, fades out over 800 ms and deletes itself, 3.1 s after
// construction. A press on the layer beside the box deletes it at once (and is
// spent on that); a press on the box does nothing. Not modal. Timers (each
// fires once): 1 fade in, 2 fade out, 3 delete. Message thread only.
class SxAlertFadeMessage : public SxComponent, public juce::MultiTimer, public SxControlChangedCallback
{
public:
    static constexpr int shownMilliseconds = 1500;

    SxAlertFadeMessage(const juce::String& componentName, const juce::String& message, juce::Component* parent);
    ~SxAlertFadeMessage() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void timerCallback(int timerID) override;

private:
    void deleteNow();

    EaseComponentAnimator animator;
    const int fadeMilliseconds = 800;

    JUCE_DECLARE_NON_COPYABLE(SxAlertFadeMessage)
};
