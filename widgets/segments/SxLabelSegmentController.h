#pragma once

#include "SegmentController.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxLabel.h"

// A caption above (or beside) a SegmentController, bound to an int of the
// owner's model that holds the selected segment's index.
//
// - A click on another segment writes its index into the bound int, then
//   reports controlChanged (this component) to the callback once.
// - update re-reads the bound int and shows it silently (an index beyond the
//   last shows the last segment).
// - Without a bound int, a click only reports and update does nothing; without
//   a callback a click only writes.
// - With the caption beside the row, the row starts 5 px after the caption's
//   text and reaches the right edge.
// Calling order: construct, add to a parent and set bounds, set the callback,
// addSegment for each name, buildButtons, bind the value, update on changes.
// Message thread only.
class SxLabelSegmentController : public SxComponent, public SegmentControllerCallback
{
public:
    // `value` (not owned) may be null and bound later.
    SxLabelSegmentController(const juce::String& componentName, const juce::String& caption, int* value,
                             bool labelBeside);
    ~SxLabelSegmentController() override;

    void addSegment(const juce::String& name) { segments->addSegment(name); }
    void buildButtons() { segments->buildButtons(); }

    void update() override;
    void segmentChanged(int index, juce::Component* sender) override;

    SegmentController& getSegments() const { return *segments; }
    SxLabel& getLabel() const { return *label; }
    int getLastIndex() const { return lastIndex; }

    // Not owned.
    SxControlChangedCallback* callback = nullptr;
    int* value;

private:
    int lastIndex = 0;
    SxLabel* label;
    SegmentController* segments;

    JUCE_DECLARE_NON_COPYABLE(SxLabelSegmentController)
};
