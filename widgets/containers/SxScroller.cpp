/*
 * Scrolls a viewport by dragging, by a fling after the release and by a timed ease to a target.
 * The mouse handlers move the view and measure the pointer's speed; mouseUp hands that speed to
 * the fling timer, while animateScrollTo sets up the ease for its own timer. Both work in single
 * timer shots that re-arm themselves until done, and a new press stops both. Movement goes through
 * setViewPosition, and visibleAreaChanged passes the new area to the callback.
 */
#include "SxScroller.h"
#include "SxClock.h"
#include "SxComponent.h"
#include "SxHiddenMouseDown.h"

#include <cmath>

namespace
{
    constexpr int tickMilliseconds = 30;
    constexpr int dragThreshold = 8;
    constexpr float smallestFlingVelocity = 0.07f;
    constexpr int easedScrollMilliseconds = 400;

    bool isWithin(const juce::Component& ancestor, const juce::Component* component)
    {
        // isParentOf is false for the component itself, hence the separate comparison.
        return component == &ancestor || ancestor.isParentOf(component);
    }
} // namespace

SxScroller::SxScroller(const juce::String& componentName) : juce::Viewport(componentName)
{
    // The viewport's own drag scrolling would move the view a second time, on top of the handlers
    // here.
    setScrollOnDragMode(ScrollOnDragMode::never);
    setLookAndFeel(ownLookAndFeel.get());
}

SxScroller::~SxScroller()
{
    // Tearing down moves the view; its owner may be gone already.
    scrollerCallback = nullptr;
    if (auto* content = getViewedComponent())
    {
        content->removeMouseListener(this);
        deleteChildrenLastFirst(*content);
    }
    stopTimer(flingTimer);
    stopTimer(easedScrollTimer);
    stopTimer(clickRestoreTimer);
    // The look-and-feel is a member and is destroyed before the viewport base, so the base must
    // not keep pointing at it.
    setLookAndFeel(nullptr);
}

bool SxScroller::animateScrollTo(juce::Point<int> target)
{
    stopTimer(flingTimer);
    const auto current = getViewPosition();
    easeStartX = static_cast<float>(current.x);
    easeDeltaX = static_cast<float>(target.x - current.x);
    easeStartY = static_cast<float>(current.y);
    easeDeltaY = static_cast<float>(target.y - current.y);
    // Both positions are clamped first: at the right end of the content, a target further right
    // counts as already shown. The fling has been stopped by then, even when the answer is false.
    if (clampedViewPosition(current) == clampedViewPosition(target))
        return false;
    easeDuration = easedScrollMilliseconds;
    easeStartTime = 0;
    easeElapsed = 0;
    startTimer(easedScrollTimer, tickMilliseconds);
    return true;
}

bool SxScroller::ignores(const juce::MouseEvent& e)
{
    // The scroll bars move the view themselves, so a drag on one of them must not scroll it here
    // as well.
    return !dragScrollEnabled || sx::isInHiddenGesture(e) || isWithin(getHorizontalScrollBar(), e.eventComponent) ||
           isWithin(getVerticalScrollBar(), e.eventComponent);
}

void SxScroller::mouseDown(const juce::MouseEvent& e)
{
    juce::Viewport::mouseDown(e);
    if (ignores(e))
        return;
    stopTimer(flingTimer);
    stopTimer(easedScrollTimer);
    setViewPosition(getViewPosition());
    isDragScrolling = false;
    // Positions are taken relative to the scroller, because the content moves under the pointer
    // and its own coordinates would shift with each scroll.
    lastPointerPosition = e.getEventRelativeTo(this).getPosition();
    lastDragTime = e.eventTime.toMilliseconds();
}

void SxScroller::mouseDrag(const juce::MouseEvent& e)
{
    if (ignores(e))
        return;
    // Set again below only if this event is past the threshold, so a drag brought back to within 8
    // px of the press does not end in a fling.
    isDragScrolling = false;
    if (!lastPointerPosition)
        return;

    const auto p = e.getEventRelativeTo(this).getPosition();
    // Last minus current, as the content follows the pointer: going from x 120 to 110 gives 10,
    // and the view position grows by 10.
    const int dx = lastPointerPosition->x - p.x;
    const int dy = lastPointerPosition->y - p.y;
    const int d = dragsHorizontally ? dx : dy;
    flingDirection = d < 0 ? -1 : 1;
    const auto time = e.eventTime.toMilliseconds();
    lastDragInterval = static_cast<float>(time - lastDragTime);
    lastDragTime = time;
    lastDragDelta = static_cast<float>(d);
    // Two events in the same millisecond would divide by zero, so they count as one apart. 12 px
    // in 16 ms gives a velocity of 0.75.
    if (lastDragInterval == 0.0f)
        lastDragInterval = 1.0f;
    flingVelocity = std::abs(lastDragDelta / lastDragInterval);

    const int fromPress = dragsHorizontally ? e.getDistanceFromDragStartX() : e.getDistanceFromDragStartY();
    // The last position advances only when the view moves, so the way to the threshold is made up
    // at once: at 9 px from the press the view moves by all 9.
    if (std::abs(fromPress) > dragThreshold)
    {
        if (dragsHorizontally)
        {
            setViewPosition(getViewPositionX() + dx, getViewPositionY());
            lastPointerPosition->x = p.x;
        }
        else
        {
            setViewPosition(getViewPositionX(), getViewPositionY() + dy);
            lastPointerPosition->y = p.y;
        }
        isDragScrolling = true;
    }

    if (e.eventComponent != this && isDragScrolling)
        takeClicks(false);
}

void SxScroller::mouseUp(const juce::MouseEvent& e)
{
    if (ignores(e))
        return;
    if (e.eventComponent != this)
        takeClicks(true);
    if (isDragScrolling && lastPointerPosition)
    {
        lastPointerPosition = e.getEventRelativeTo(this).getPosition();
        // The limit of 0.07 px/ms is about 2 px per tick; after a slower release the view stays
        // where it is.
        if (flingVelocity > smallestFlingVelocity)
            startTimer(flingTimer, tickMilliseconds);
    }
}

void SxScroller::takeClicks(bool take)
{
    // The flags cover the scroller and its children alike. The timer is the way back if the
    // release never arrives here.
    setInterceptsMouseClicks(take, take);
    if (take)
        stopTimer(clickRestoreTimer);
    else
        startTimer(clickRestoreTimer, tickMilliseconds);
}

void SxScroller::visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    if (scrollerCallback != nullptr)
        scrollerCallback->scrolled(this, newVisibleArea);
}

void SxScroller::timerCallback(int timerId)
{
    // A timer would go on repeating, so it is stopped first and each step starts it again only
    // while there is more to do.
    stopTimer(timerId);
    switch (timerId)
    {
    case flingTimer:
        flingStep();
        break;
    case easedScrollTimer:
        easedScrollStep();
        break;
    case clickRestoreTimer:
        if (juce::Desktop::getInstance().getNumDraggingMouseSources() == 0)
            takeClicks(true);
        else
            startTimer(clickRestoreTimer, tickMilliseconds);
        break;
    default:
        break;
    }
}

void SxScroller::flingStep()
{
    // The 7 % rules above about 0.071 px/ms. Below that the fixed 0.005 takes over, so that the
    // velocity reaches 0 instead of only nearing it. From 1.0 it drops to 0.93, a step of 27.9 px.
    flingVelocity -= juce::jmax(0.005f, 0.07f * flingVelocity);
    if (flingVelocity < 0.0f)
        flingVelocity = 0.0f;
    float step = flingVelocity * static_cast<float>(tickMilliseconds);
    if (flingDirection < 0)
        step = -step;
    // The cast drops the fraction: from 100, a step of 27.9 leads to 127 and one of -27.9 to 72.
    if (dragsHorizontally)
        setViewPosition(static_cast<int>(static_cast<float>(getViewPositionX()) + step), getViewPositionY());
    else
        setViewPosition(getViewPositionX(), static_cast<int>(static_cast<float>(getViewPositionY()) + step));
    if (flingVelocity > 0.0f)
        startTimer(flingTimer, tickMilliseconds);
}

void SxScroller::easedScrollStep()
{
    const auto now = sx::millisecondCounter();
    // The clock starts at the first tick, not at the request, so a late tick does not cut off the
    // beginning of the motion.
    if (easeStartTime == 0)
        easeStartTime = now;
    // The cap makes the last tick use the full duration however late it comes, so the phase ends
    // at the sine's peak and does not turn back.
    easeElapsed = juce::jmin(static_cast<int>(now - easeStartTime), easeDuration);
    // Fast at first, then slowing: at 200 of 400 ms the phase is about 0.707, so an ease from 0 to
    // 100 is already at 70.
    const float phase = std::sin(static_cast<float>(easeElapsed) / static_cast<float>(easeDuration) *
                                 juce::MathConstants<float>::halfPi);
    const auto eased = [phase](float start, float delta)
    { return static_cast<int>(delta == 0.0f ? start : start + delta * phase); };
    setViewPosition(eased(easeStartX, easeDeltaX), eased(easeStartY, easeDeltaY));
    repaint();
    if (easeElapsed < easeDuration)
        startTimer(easedScrollTimer, tickMilliseconds);
}

juce::Point<int> SxScroller::clampedViewPosition(juce::Point<int> position) const
{
    const auto* content = getViewedComponent();
    if (content == nullptr)
        return {};
    // Content 500 wide in a view of 300 allows 0 to 200. For content smaller than the view the
    // inner maximum gives 0, which keeps the upper limit from falling below the lower one.
    return { juce::jlimit(0, juce::jmax(0, content->getWidth() - getViewWidth()), position.x),
             juce::jlimit(0, juce::jmax(0, content->getHeight() - getViewHeight()), position.y) };
}
