#pragma once

#include "SxComponent.h"

// The busy spinner: the kit picture "activity_spinner" turned in steps of
// 22.5 degrees, one step every 50 ms while started, by changing the
// component's transform (the picture itself is never drawn rotated). Tick k
// after a start turns it by (k - 1) * pi / 8 about the centre of its bounds;
// while paused the ticks change nothing and "activity_still" is shown.
// Message thread only.
class ActivityIndicator : public juce::Component, public juce::Timer
{
public:
    static constexpr int tickMilliseconds = 50;
    static constexpr int stepsPerTurn = 16;

    ActivityIndicator();
    ~ActivityIndicator() override;

    // Sets the paused flag; asks for no repaint.
    void setPaused(bool shouldPause);
    bool isPaused() const { return paused; }
    // Back to step 0 and ticking.
    void startAnimation();
    // Stops ticking; the last turn stays.
    void stopAnimation();

    int getStep() const { return step; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    juce::Image spinnerImage;
    juce::Image stillImage;
    int step = 0;
    bool paused = false;

    JUCE_DECLARE_NON_COPYABLE(ActivityIndicator)
};

// The busy box: the 236 x 169 box picture ("activity-window2" at half size)
// with an ActivityIndicator at (65, 15, 100, 100) and a one-line title under
// it ("SxActivityContainerTitleLabel", 300 x 23 centred at 50 % / 80 %). It
// keeps its position; the owner adds it, centres it and starts the indicator.
class SxActivityContainer : public SxComponent
{
public:
    SxActivityContainer();
    ~SxActivityContainer() override;

    // The title's text, with the label's change notification.
    void setTitle(const juce::String& text);
    void setIndicatorPaused(bool shouldPause);
    void startIndicator();
    void stopIndicator();

    ActivityIndicator& getIndicator() { return *indicator; }
    juce::Label& getTitleLabel() { return *titleLabel; }

private:
    juce::Label* titleLabel;
    ActivityIndicator* indicator;

    JUCE_DECLARE_NON_COPYABLE(SxActivityContainer)
};
