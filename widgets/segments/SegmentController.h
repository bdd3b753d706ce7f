#pragma once

#include "SxCallbacks.h"
#include "SxSegmentClickSwitch.h"
#include "SxSegmentSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A horizontal row of mutually exclusive segments: one is shown selected; a
// click on another selects it and then reports its index to the callback.
//
// Calling order: construct, add to a parent and give bounds, set callback and
// the optional settings, addSegment for every segment, buildButtons, then
// selectSegment whenever the owner's model changes.
// - buildButtons splits the width into equal segments (the last takes the
//   remainder) and selects segment 0 silently; without segments it builds
//   nothing. Building again replaces the previous buttons.
// - selectSegment never reports; an index beyond the last (or negative)
//   selects the last segment. Without buttons it does nothing.
// - A click on the selected segment, a click while clicks are not accepted
//   and a click with no callback set report nothing.
// - The row's own enabled flag (setEnabled) only decides whether clicks are
//   taken: it does not dim the segments, which paint dimmed only while an
//   ancestor of the row is disabled (SxSegmentClickSwitch).
// Message thread only.
class SegmentController : public juce::Component, public juce::Button::Listener
{
public:
    SegmentController();
    ~SegmentController() override;

    // An empty name becomes the segment's 1-based position ("2").
    void addSegment(const juce::String& name);
    void buildButtons();
    void selectSegment(int index);
    int getSelectedIndex() const { return selection.getSelectedIndex(); }

    // The row's own enabled flag.
    bool isAcceptingClicks() const { return clickSwitch.acceptsClicks(); }

    int getNumSegments() const { return static_cast<int>(names.size()); }
    // The built buttons in segment order (owned by the row).
    const std::vector<SxSegmentButton*>& getButtons() const { return selection.getButtons(); }

    void resized() override {}
    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}

    // Set by the owner before buildButtons. Not owned.
    SegmentControllerCallback* callback = nullptr;
    // One text per segment, or empty for commonTooltip on every segment.
    juce::StringArray tooltips;
    juce::String commonTooltip;
    int fontHeight = 12;
    // True: segment width = width / n; false: (width - 10) / n.
    bool fillWidth = true;

private:
    std::unique_ptr<juce::Component> container;
    SxSegmentSelection selection;
    juce::StringArray names;
    SxSegmentClickSwitch clickSwitch { *this };

    JUCE_DECLARE_NON_COPYABLE(SegmentController)
};
