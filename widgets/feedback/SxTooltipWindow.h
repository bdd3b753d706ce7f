#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's tooltips. The framework keeps the component the pointer last
// entered as the one under it until the pointer moves again, also when that
// component has since been moved away, hidden or covered (a layout at
// start-up, a panel closing). A tip shows here only for a component that is
// showing and is what the window holds at the pointer's place now; otherwise
// no tip, and one already shown goes. Where a tip moves away from or hides,
// the windows under it paint again at once.
class SxTooltipWindow : public juce::TooltipWindow
{
public:
    explicit SxTooltipWindow(int millisecondsBeforeTipAppears);

    juce::String getTipFor(juce::Component& component) override;

    // Whether `component` is what its window shows at that point of the screen.
    static bool isUnderPoint(juce::Component& component, juce::Point<int> screenPoint);

private:
    void broughtToFront() override;
    void moved() override;
    void resized() override;
    void visibilityChanged() override;
    // Has the windows under the place where the tip showed paint that place
    // again once the tip is no longer there, and keeps where it shows now.
    void uncoverFormerArea();

    // Where the tip shows on the screen; empty while it is hidden.
    juce::Rectangle<int> shownArea;
};
