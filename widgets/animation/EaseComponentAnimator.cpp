/*
 * Runs timed moves and fades, with one task per component held in a list that a shared timer
 * walks. animateComponent finds or adds a task, and start resets it and makes sure the timer runs.
 * Each tick hands the elapsed time to useTimeslice, which sets eased bounds and alpha until the
 * time is up, then puts the component on its destination so that the tick can erase the task. The
 * static count of tasks spans all animators, so whatever removes tasks from a list must lower it
 * too.
 */
#include "EaseComponentAnimator.h"
#include "EaseCurves.h"
#include "SxClock.h"
#include "SxComponentTree.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int tickMilliseconds = 10;

    int truncated(float value)
    {
        return static_cast<int>(value);
    }
    int roundedUp(float value)
    {
        return static_cast<int>(std::ceil(value));
    }

    // Edges are eased separately, so a curve that overshoots can carry the right edge past the
    // left one. The size is then held at 0: x 10 and right 5 give width 0, not -5.
    juce::Rectangle<int> edgesToBounds(int x, int y, int right, int bottom)
    {
        return { x, y, juce::jmax(0, right - x), juce::jmax(0, bottom - y) };
    }
} // namespace

// A snapshot of the animated component that stands in for it, behind it.
class EaseComponentAnimator::AnimationTask::ProxyComponent : public juce::Component
{
public:
    explicit ProxyComponent(juce::Component& original)
        : image(original.createComponentSnapshot(original.getLocalBounds(), true, 1.0f))
    {
        setBounds(original.getBounds());
        setTransform(original.getTransform());
        setAlpha(original.getAlpha());
        // Clicks pass through the snapshot to whatever lies below it.
        setInterceptsMouseClicks(false, false);

        if (auto* parent = original.getParentComponent())
            parent->addAndMakeVisible(this);
        else if (original.isOnDesktop() && original.getPeer() != nullptr)
            addToDesktop(original.getPeer()->getStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);

        setVisible(true);
        // Must follow the adding above, since toBehind orders components that share a parent or
        // are both on the desktop.
        toBehind(&original);
    }

    // Stretches the snapshot to the proxy's current size, so a resize scales the picture and the
    // real component is not laid out at each step.
    void paint(juce::Graphics& g) override
    {
        g.setOpacity(1.0f);
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
    }

private:
    juce::Image image;
};

// Keeps the component's bottom edge on the linked component's top edge.
class EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask : public EaseComponentAnimator::AnimationTask
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(juce::Component& component, juce::Component* linked)
        : AnimationTask(component), linkedComponent(linked)
    {
    }

protected:
    // The bottom edge is read from the linked component at each step, so it follows that component
    // even while it is moving itself. The right edge is truncated here, where the plain task
    // rounds it up.
    juce::Rectangle<int> boundsAt(float t, float d) const override
    {
        if (linkedComponent == nullptr)
            return AnimationTask::boundsAt(t, d);
        return edgesToBounds(truncated(eased(t, d, left, destination.getX() - left)),
                             truncated(eased(t, d, top, destination.getY() - top)),
                             truncated(eased(t, d, right, destination.getRight() - right)), linkedComponent->getY());
    }

    // The destination's own height gives way to the linked edge: with y 100, height 50 and the
    // linked top at 180, the component ends 80 high.
    juce::Rectangle<int> finalBounds() const override
    {
        if (linkedComponent == nullptr)
            return destination;
        return destination.withBottom(linkedComponent->getY());
    }

private:
    juce::Component::SafePointer<juce::Component> linkedComponent;
};

// Only binds the component. reset must run before the first time slice, because until then the
// destination is an empty rectangle.
EaseComponentAnimator::AnimationTask::AnimationTask(juce::Component& animated) : component(&animated)
{
}

EaseComponentAnimator::AnimationTask::~AnimationTask()
{
    delete proxy.getComponent();
}

void EaseComponentAnimator::AnimationTask::reset(const juce::Rectangle<int>& newDestination, float finalAlpha,
                                                 int milliseconds, bool useProxy, int newEasingType)
{
    auto& c = *component;
    msElapsed = 0;
    msTotal = juce::jmax(1, milliseconds);
    destination = newDestination;
    destAlpha = finalAlpha;
    easingType = newEasingType;
    isMoving = newDestination != c.getBounds();
    isChangingAlpha = finalAlpha != c.getAlpha();
    left = c.getX();
    top = c.getY();
    right = c.getRight();
    bottom = c.getBottom();
    alpha = c.getAlpha();

    // The old proxy goes before the new one is made, and the new one takes its snapshot and bounds
    // from the component, not from where the old proxy had got to. The component is hidden only
    // after the snapshot is taken.
    delete proxy.getComponent();
    proxy = useProxy ? new ProxyComponent(c) : nullptr;
    usesProxy = useProxy;
    c.setVisible(!useProxy);
}

bool EaseComponentAnimator::AnimationTask::useTimeslice(int elapsedMilliseconds)
{
    // usesProxy remembers that a proxy was made. If that proxy has since been deleted, the target
    // is null and the task ends, instead of moving the hidden component step by step.
    auto* target = usesProxy ? proxy.getComponent() : component.getComponent();
    if (target != nullptr)
    {
        msElapsed += elapsedMilliseconds;
        // With a total of 300 ms, 290 ms elapsed gives about 0.97 and another step, while 300 or
        // 310 ms ends the task.
        const double progress = static_cast<double>(msElapsed) / msTotal;
        if (progress >= 0.0 && progress < 1.0)
        {
            const auto t = static_cast<float>(msElapsed);
            const auto d = static_cast<float>(msTotal);
            if (isMoving)
                target->setBounds(boundsAt(t, d));
            if (isChangingAlpha)
                sx::setAlphaAndShow(*target, eased(t, d, alpha, destAlpha - alpha));
            return true;
        }
    }
    moveToFinalDestination();
    return false;
}

void EaseComponentAnimator::AnimationTask::moveToFinalDestination()
{
    if (auto* c = component.getComponent())
    {
        // This also brings back a component that was hidden behind a proxy, unless its destination
        // alpha is 0.
        sx::setAlphaAndShow(*c, static_cast<float>(destAlpha));
        c->setBounds(finalBounds());
    }
}

// Left and top are truncated while right and bottom are rounded up, so at positive coordinates the
// result covers the exact fractional rectangle. Edges at 2.5 and 12.5 become 2 and 13, a width of
// 11.
juce::Rectangle<int> EaseComponentAnimator::AnimationTask::boundsAt(float t, float d) const
{
    return edgesToBounds(truncated(eased(t, d, left, destination.getX() - left)),
                         truncated(eased(t, d, top, destination.getY() - top)),
                         roundedUp(eased(t, d, right, destination.getRight() - right)),
                         roundedUp(eased(t, d, bottom, destination.getBottom() - bottom)));
}

float EaseComponentAnimator::AnimationTask::eased(float t, float d, double b, double c) const
{
    return ease(easingType, t, static_cast<float>(b), static_cast<float>(c), d);
}

int EaseComponentAnimator::tasksInProcess = 0;

EaseComponentAnimator::EaseComponentAnimator() = default;

EaseComponentAnimator::~EaseComponentAnimator()
{
    stopTimer();
    // The tasks are destroyed with the member after this body, so their share of the process count
    // is taken off here.
    tasksInProcess -= static_cast<int>(tasks.size());
}

void EaseComponentAnimator::animateComponent(juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                             float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                             double endSpeed, int easingType)
{
    juce::ignoreUnused(startSpeed, endSpeed);
    if (component == nullptr)
        return;
    // A positioner left in place could set the bounds itself while the task is moving the
    // component.
    component->setPositioner(nullptr);
    auto* task = findTask(*component);
    if (task == nullptr)
        task = addTask(std::make_unique<AnimationTask>(*component));
    start(*task, finalBounds, finalAlpha, milliseconds, useProxy, easingType);
}

void EaseComponentAnimator::fadeIn(juce::Component* component, int milliseconds)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() == 1.0f))
        return;
    // Set before the task is reset, because reset takes the current alpha as the start of the
    // fade.
    component->setAlpha(0.0f);
    component->setVisible(true);
    // A component already on its way somewhere keeps that destination, so the fade does not stop
    // its move. The move does restart with the fade's duration and curve.
    const auto* task = findTask(*component);
    animateComponent(component, task != nullptr ? task->getDestination() : component->getBounds(), 1.0f, milliseconds,
                     false, 1.0, 1.0, 0);
}

void EaseComponentAnimator::fadeOut(juce::Component* component, int milliseconds)
{
    if (component == nullptr)
        return;
    if (sx::isShowing(*component) && milliseconds > 0)
    {
        const auto* task = findTask(*component);
        animateComponent(component, task != nullptr ? task->getDestination() : component->getBounds(), 0.0f,
                         milliseconds, true, 1.0, 1.0, 1);
    }
    // Needed when no fade was started. After a fade has started, reset has already hidden the
    // component.
    component->setVisible(false);
}

bool EaseComponentAnimator::isAnimating(const juce::Component* component) const
{
    return component != nullptr && findTask(*component) != nullptr;
}

void EaseComponentAnimator::cancelAllAnimations()
{
    if (tasks.empty())
        return;
    // The list is emptied before any component moves, so code reached by those moves sees no
    // running tasks and can add new ones. The timer is left alone: its next tick stops it if the
    // list is still empty.
    const auto ending = std::move(tasks);
    tasks.clear();
    tasksInProcess -= static_cast<int>(ending.size());
    for (auto task = ending.rbegin(); task != ending.rend(); ++task)
        (*task)->moveToFinalDestination();
    sendChangeMessage();
}

void EaseComponentAnimator::cancelAnimation(const juce::Component* component)
{
    // A task whose component was deleted also returns null, so without the null test a null
    // argument would match it.
    const auto found = std::find_if(tasks.begin(), tasks.end(),
                                    [component](const auto& task)
                                    { return component != nullptr && task->getComponent() == component; });
    if (found == tasks.end())
        return;
    // Erasing the task deletes its proxy but does not show the component, so one hidden behind a
    // proxy stays hidden.
    eraseTask(found);
    if (tasks.empty())
        stopTimer();
    sendChangeMessage();
}

void EaseComponentAnimator::timerCallback()
{
    const auto now = sx::millisecondCounter();
    if (lastTime == 0 || lastTime == now)
        lastTime = now;
    const auto elapsed = static_cast<int>(now - lastTime);

    // A task's last move can reach code that animates or cancels, so the list
    // is looked at afresh after every step.
    for (auto i = tasks.size(); i-- > 0;)
    {
        if (i >= tasks.size())
            continue;
        auto* task = tasks[i].get();
        if (task->useTimeslice(elapsed))
            continue;
        // Looked up by address because the move may have shifted positions or already dropped the
        // task, which must not be counted off twice.
        const auto found = std::find_if(tasks.begin(), tasks.end(), [task](const auto& t) { return t.get() == task; });
        if (found != tasks.end())
        {
            eraseTask(found);
            sendChangeMessage();
        }
    }

    lastTime = now;
    if (tasks.empty())
        stopTimer();
}

EaseComponentAnimator::AnimationTask* EaseComponentAnimator::findTask(const juce::Component& component) const
{
    for (auto task = tasks.rbegin(); task != tasks.rend(); ++task)
        if ((*task)->getComponent() == &component)
            return task->get();
    return nullptr;
}

EaseComponentAnimator::AnimationTask* EaseComponentAnimator::addTask(std::unique_ptr<AnimationTask> task)
{
    tasks.push_back(std::move(task));
    ++tasksInProcess;
    // The message is delivered later, so listeners do not run before the caller has reset the new
    // task.
    sendChangeMessage();
    return tasks.back().get();
}

void EaseComponentAnimator::eraseTask(std::vector<std::unique_ptr<AnimationTask>>::iterator position)
{
    tasks.erase(position);
    --tasksInProcess;
}

void EaseComponentAnimator::start(AnimationTask& task, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                                  int milliseconds, bool useProxy, int easingType)
{
    task.reset(finalBounds, finalAlpha, milliseconds, useProxy, easingType);
    if (!isTimerRunning())
    {
        // Set only when the timer was idle, as resetting it during a run would lose time for the
        // other tasks. A task added 6 ms after a tick is therefore credited with the full 10 ms at
        // the next one.
        lastTime = sx::millisecondCounter();
        startTimer(tickMilliseconds);
    }
}

void EaseComponentAnimatorLinkedBottomToTopComponent::animateComponent(
    juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha, int milliseconds,
    bool useProxy, double startSpeed, double endSpeed, int easingType, juce::Component* linked)
{
    juce::ignoreUnused(startSpeed, endSpeed);
    linkedComponent = linked;
    if (component == nullptr)
        return;
    auto* task = findTask(*component);
    if (task == nullptr)
        task =
            addTask(std::make_unique<EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask>(*component, linked));
    start(*task, finalBounds, finalAlpha, milliseconds, useProxy, easingType);
}
