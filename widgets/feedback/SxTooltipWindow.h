#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's tooltips. The framework keeps the component the pointer last
// entered as the one under it until the pointer moves again, also when that
// component has since been moved away, hidden or covered (a layout at
// start-up, a panel closing). A tip shows here only for a component that is
// showing and is what the window holds at the pointer's place now; otherwise
// no tip, and one already shown goes.
// What a tip covered is painted again by the program's windows as soon as the
// tip moves or goes, without waiting for the display to say it was uncovered
// (that word may come one event late).
class SxTooltipWindow : public juce::TooltipWindow
{
public:
    explicit SxTooltipWindow(int millisecondsBeforeTipAppears);

    juce::String getTipFor(juce::Component& component) override;

    // Whether `component` is what its window shows at that point of the screen.
    static bool isUnderPoint(juce::Component& component, juce::Point<int> screenPoint);

private:
    void visibilityChanged() override;
    void moved() override;
    void resized() override;
    // Notes where the tip shows now; the place it showed before is painted again.
    void followShownPlace();

    // The screen area the tip was last shown on; empty while it is hidden.
    juce::Rectangle<int> shownPlace;
};
