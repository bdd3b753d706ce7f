#pragma once

#include "SxCallbacks.h"
#include "SxScroller.h"
#include "SxSegmentClickSwitch.h"
#include "SxSegmentSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A row of fixed-width segments (segmentWidth each) that scrolls sideways when
// it is wider than its space, over a shaded bar, with a left and a right arrow
// at the ends. One segment is shown selected; every click on a segment, the
// selected one included, selects it and reports its index to the callback.
//
// - buildButtons builds the bar, the scroller, the arrows (hidden) and the
//   buttons and selects segment 0 silently; with centreRow the scroller is
//   then centred and exactly as wide as the row. Building again replaces
//   everything built before. Without segments the row stays empty.
// - resized centres the row while it is narrower than the controller less 60
//   px; otherwise the scroller spans 30 px in from each side and each arrow is
//   shown when there is more of the row on its side, judged from the view as
//   it was laid out before this resize.
// - An arrow click scrolls the row by one segment width (eased) and reports
//   nothing.
// - selectSegment never reports and ignores an index outside the row.
// - The row's own enabled flag (setEnabled) only decides whether clicks are
//   taken; it does not dim the segments (SxSegmentClickSwitch).
// Message thread only.
class SxScrollingSegmentController : public juce::Component, public juce::Button::Listener, public SxScrollerCallback
{
public:
    SxScrollingSegmentController();
    ~SxScrollingSegmentController() override;

    // The name is kept as it is, even when empty.
    void addSegment(const juce::String& name);
    void buildButtons();
    void selectSegment(int index);
    int getSelectedIndex() const { return selection.getSelectedIndex(); }

    // The row's own enabled flag (setEnabled), which does not dim the row
    // (SxSegmentClickSwitch).
    bool isAcceptingClicks() const { return clickSwitch.acceptsClicks(); }

    const std::vector<SxSegmentButton*>& getButtons() const { return selection.getButtons(); }
    SxScroller* getScroller() const { return scroller; }
    juce::Button* getLeftArrow() const { return leftArrow; }
    juce::Button* getRightArrow() const { return rightArrow; }

    void paint(juce::Graphics&) override {}
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}

    // Set by the owner before buildButtons.
    bool centreRow = true;
    int segmentWidth = 50;
    // Not owned.
    SegmentControllerCallback* callback = nullptr;

private:
    void clear();
    juce::Button* makeArrow(const juce::String& name, const juce::String& image, const juce::String& bounds);

    std::unique_ptr<juce::Component> container;
    SxSegmentSelection selection;
    juce::StringArray names;
    juce::Component* row = nullptr;
    SxScroller* scroller = nullptr;
    juce::Button* leftArrow = nullptr;
    juce::Button* rightArrow = nullptr;
    SxSegmentClickSwitch clickSwitch { *this };

    JUCE_DECLARE_NON_COPYABLE(SxScrollingSegmentController)
};
