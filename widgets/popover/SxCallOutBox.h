#pragma once

#include "SxCallbacks.h"
#include "SxModalMouseUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's pop-over bubble: a dark rounded box around one content component
// with an arrow pointing at a target area.
//
// - Geometry as the framework's call-out box: a 20-px border around the
//   content, a 16-px arrow, the outline a bubble around the content grown by
//   4.5 px with corner 9 and an arrow base of 16 x 0.7. The box picks the best
//   of four placements (below, right of, left of, above the target) inside its
//   parent, or only below and above when verticalOnly is set, and places
//   itself again whenever the content is resized.
// - Painted as (58, 58, 58) at fillAlpha with a white outline at alpha 0.8.
// - The owner makes it modal with SxAppHost::beginModalPanel (box, false).
//   Escape, a mouse button released outside it and its being hidden from
//   outside dismiss it (dismiss); a blocked mouse-down does nothing at all.
// - Dismissal: unless the host is quitting (then the box stays open), it ends
//   the modal state, hides the box and tells `callback` once (which is
//   cleared first).
// - It deletes neither itself nor its content: its owner deletes it, the
//   content leaves it with it.
// Message thread only.
class SxCallOutBox : public juce::Component,
                     public SxControlChangedCallback,
                     public sx::SxModalMouseUpTarget,
                     private juce::ComponentMovementWatcher
{
public:
    static constexpr int borderSize = 20;
    static constexpr float arrowSize = 16.0f;

    // Adds itself to `parent` (the desktop when null) and shows itself there,
    // placed against `targetArea` (in the parent's coordinates).
    SxCallOutBox(juce::Component& content, juce::Rectangle<int> targetArea, juce::Component* parent, bool verticalOnly);
    ~SxCallOutBox() override;

    // Runs the dismissal (see above).
    void dismiss();

    bool isDismissed() const { return dismissed; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged(juce::Component* child) override;
    bool hitTest(int x, int y) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void inputAttemptWhenModal() override;
    void inputAttemptOnMouseUpWhenModal() override;

    // Not owned; null after construction. Told once when the box is dismissed.
    SxControlChangedCallback* callback = nullptr;
    // The alpha of the bubble's fill.
    float fillAlpha = 1.0f;

private:
    void updatePosition(juce::Rectangle<int> newTargetArea, juce::Rectangle<int> newAvailableArea);
    void refreshPath();

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    void componentMovedOrResized(bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;

    juce::Component& content;
    const bool verticalOnly;
    juce::Rectangle<int> targetArea, availableArea;
    juce::Point<float> targetPoint;
    juce::Path outline;
    bool dismissed = false;

    JUCE_DECLARE_NON_COPYABLE(SxCallOutBox)
};
