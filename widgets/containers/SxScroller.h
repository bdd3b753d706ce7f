#pragma once

#include "SxCallbacks.h"
#include "SxScrollerLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

// The kit's scrolling view: a viewport that the user scrolls by dragging its
// content along one axis, that glides on after a quick drag (fling), and that
// an owner can scroll smoothly (animateScrollTo).
//
// - The owner registers the scroller as a mouse listener of the viewed
//   component and all its nested children, so a press anywhere on the content
//   starts a drag. A drag moves the view once the pointer is more than 8 px
//   from the press point along the drag axis; the other axis is ignored.
// - isDragScrolling is set while a drag has moved the view and stays set at
//   the release, so an owner ignores the click that ends a drag. While a drag
//   from a child scrolls, the scroller and its children take no clicks; they
//   take them again at the release, or once no button is down when the child
//   went away before it.
// - A gesture whose press was hidden from listeners (sx::hideMouseDownFromListeners,
//   a slider drag) never scrolls.
// - Every change of the visible area (drag, fling, eased scroll, scroll bars,
//   wheel) reaches scrollerCallback's scrolled.
// - Timers tick every 30 ms: a fling decays by the
//   larger of 7 % and 0.005 px/ms per tick; an eased scroll follows a sine
//   ease-out over 400 ms of the kit's millisecond counter.
// - Destroying the scroller deletes the viewed component's children, last
//   first. The scroller draws its scroll bars with its own look-and-feel.
// Message thread only.
class SxScroller : public juce::Viewport, public juce::MultiTimer
{
public:
    static constexpr int flingTimer = 100;
    static constexpr int easedScrollTimer = 1000;
    // Gives the clicks back once no button is down.
    static constexpr int clickRestoreTimer = 200;

    explicit SxScroller(const juce::String& componentName);
    ~SxScroller() override;

    // Starts an eased scroll that shows `target` (a view position) 400 ms after
    // its first tick, stopping any fling. False, and nothing starts, when the
    // view shows that position already (after clamping to the content).
    bool animateScrollTo(juce::Point<int> target);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    void timerCallback(int timerId) override;

    // Not owned; null after construction.
    SxScrollerCallback* scrollerCallback = nullptr;
    // Dragging and flinging move the view horizontally; vertically when false.
    bool dragsHorizontally = true;
    bool isDragScrolling = false;
    // When false the mouse does not scroll (scroll bars and wheel still do).
    bool dragScrollEnabled = true;

private:
    std::unique_ptr<SxScrollerLookAndFeel> ownLookAndFeel = std::make_unique<SxScrollerLookAndFeel>();
    float flingVelocity = 0.0f; // pixels per millisecond
    float lastDragDelta = 0.0f;
    float lastDragInterval = 0.0f;
    juce::int64 lastDragTime = 0;
    int flingDirection = 1;
    std::optional<juce::Point<int>> lastPointerPosition;
    float easeStartX = 0.0f, easeDeltaX = 0.0f, easeStartY = 0.0f, easeDeltaY = 0.0f;
    juce::uint32 easeStartTime = 0; // 0 until the first tick
    int easeElapsed = 0;
    int easeDuration = 0;

    bool ignores(const juce::MouseEvent& e);
    juce::Point<int> clampedViewPosition(juce::Point<int> position) const;
    void flingStep();
    void easedScrollStep();
    void takeClicks(bool take);

    JUCE_DECLARE_NON_COPYABLE(SxScroller)
};
