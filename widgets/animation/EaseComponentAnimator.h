#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Moves, resizes and fades components along the easing curves of EaseCurves.h.
//
// - One task per component: animating a component that is animating already
//   restarts its task from where the component is now, with the new target,
//   duration and curve.
// - Every position is computed from the task's start values and its elapsed
//   time (the kit's millisecond counter, sx::millisecondCounter), so a late
//   tick adds no error. The tick is 10 ms; a task ends on the first tick at or
//   after its duration (0 or less counts as 1 ms), with the component on its
//   destination bounds and alpha.
// - Alpha goes through sx::setAlphaAndShow: a component at alpha 0 is hidden.
// - With a proxy, a snapshot of the component stands in its place (behind it,
//   in its parent or on the desktop) and is what moves and fades, while the
//   component itself is hidden.
// - Change listeners hear (asynchronously) when a task starts for a component
//   that had none, when a task ends or is cancelled, and after
//   cancelAllAnimations.
// Message thread only.
class EaseComponentAnimator : public juce::ChangeBroadcaster, public juce::Timer
{
public:
    class AnimationTask;

    EaseComponentAnimator();
    // Drops every task (and its proxy) without moving the components on.
    ~EaseComponentAnimator() override;

    // Animates the component from its current bounds and alpha to these over
    // `milliseconds` along curve `easingType`, first removing its relative
    // positioner (its kept bounds text stays). The speeds are accepted for the
    // framework animator's signature and change nothing. A null component is
    // ignored.
    virtual void animateComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                                  int milliseconds, bool useProxy, double startSpeed, double endSpeed, int easingType);

    // From alpha 0 to 1 along sine in, where it is or is going; nothing for a
    // null component or one that is visible at alpha 1 already.
    void fadeIn(juce::Component* component, int milliseconds);
    // Hides the component at once; when it was showing and the time is above
    // 0, a proxy fades out in its place along sine out.
    void fadeOut(juce::Component* component, int milliseconds);

    bool isAnimating(const juce::Component* component) const;
    // How many components are animating in the whole process, over every animator.
    static int animatingInProcess() { return tasksInProcess; }
    // Puts every animated component on its destination and drops every task.
    void cancelAllAnimations();
    // Drops the component's task (and its proxy), leaving the component as it
    // is now; the listeners hear as when a task ends. Nothing when it has none.
    void cancelAnimation(const juce::Component* component);

    void timerCallback() override;

protected:
    AnimationTask* findTask(const juce::Component& component) const;
    // Appends the task and tells the listeners; returns it.
    AnimationTask* addTask(std::unique_ptr<AnimationTask> task);
    // Resets the task and makes sure the tick runs.
    void start(AnimationTask& task, const juce::Rectangle<int>& finalBounds, float finalAlpha, int milliseconds,
               bool useProxy, int easingType);

private:
    // Erases the task at `position`, keeping the process's count.
    void eraseTask(std::vector<std::unique_ptr<AnimationTask>>::iterator position);

    std::vector<std::unique_ptr<AnimationTask>> tasks;
    juce::uint32 lastTime = 0;
    static int tasksInProcess;

    JUCE_DECLARE_NON_COPYABLE(EaseComponentAnimator)
};

// The animation of one component (or of its proxy, while it has one).
class EaseComponentAnimator::AnimationTask
{
public:
    explicit AnimationTask(juce::Component& component);
    virtual ~AnimationTask();

    // Starts again from the component's current bounds and alpha; shows the
    // component without a proxy, hides it behind a new proxy with one.
    void reset(const juce::Rectangle<int>& finalBounds, float finalAlpha, int milliseconds, bool useProxy,
               int easingType);
    // Moves on by `elapsedMilliseconds`; false once the time is up, or once
    // what it moves (the proxy when it has one, else the component) has been
    // deleted, after putting the component (when it exists) on its
    // destination.
    bool useTimeslice(int elapsedMilliseconds);
    // The component (when it still exists) gets its destination alpha and
    // bounds.
    void moveToFinalDestination();

    juce::Component* getComponent() const { return component.getComponent(); }
    const juce::Rectangle<int>& getDestination() const { return destination; }

protected:
    // The bounds at elapsed time t of the total d.
    virtual juce::Rectangle<int> boundsAt(float t, float d) const;
    // Where the component ends.
    virtual juce::Rectangle<int> finalBounds() const { return destination; }

    // The curve at t of d from b by c (b and c as float).
    float eased(float t, float d, double b, double c) const;

    juce::Component::SafePointer<juce::Component> component;
    juce::Rectangle<int> destination;
    double left = 0, top = 0, right = 0, bottom = 0;

private:
    class ProxyComponent;

    // Owned: deleted with the task unless its parent deleted it before.
    juce::Component::SafePointer<juce::Component> proxy;
    bool usesProxy = false;
    double destAlpha = 1.0;
    double alpha = 1.0;
    int msElapsed = 0;
    int msTotal = 1;
    bool isMoving = false;
    bool isChangingAlpha = false;
    int easingType = 0;

    JUCE_DECLARE_NON_COPYABLE(AnimationTask)
};

// The animator of a component whose bottom edge stays on the top edge of
// another (the linked component) while it moves.
class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    using EaseComponentAnimator::animateComponent;

    // As the plain operation, except that a new task keeps the component's
    // bottom edge on the linked component's current top edge (an existing task
    // keeps what it had), and the positioner stays. The linked component (not
    // owned) is remembered even for a null component; once it is deleted, the
    // task moves the bottom edge as a plain task does.
    virtual void animateComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                                  int milliseconds, bool useProxy, double startSpeed, double endSpeed, int easingType,
                                  juce::Component* linkedComponent);

    juce::Component* getLinkedComponent() const { return linkedComponent; }

private:
    juce::Component* linkedComponent = nullptr;
};
