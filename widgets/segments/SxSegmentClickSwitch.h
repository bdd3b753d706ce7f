#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a segment row takes clicks: the row's own enabled flag, however it
// was set (the framework's setEnabled is not virtual, so a row cannot tell a
// call through a juce::Component pointer from its own). The framework does not
// show a component's own flag under a disabled ancestor; the switch follows it
// through the row's enablement notifications. That flag never dims the row: its
// segments dim only while an ancestor of the row is disabled (rowIsDimmed).
// Message thread only.
class SxSegmentClickSwitch : private juce::ComponentListener
{
public:
    explicit SxSegmentClickSwitch(juce::Component& row);
    ~SxSegmentClickSwitch() override;

    bool acceptsClicks() const { return ownFlag; }

    // Whether the row's segments paint dimmed: an ancestor of the row is
    // disabled.
    static bool rowIsDimmed(const juce::Component& row);

private:
    void componentEnablementChanged(juce::Component&) override;

    juce::Component& row;
    bool ownFlag;

    JUCE_DECLARE_NON_COPYABLE(SxSegmentClickSwitch)
};
