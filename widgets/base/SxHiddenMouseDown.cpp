/*
 * Remembers a single press and recognises later events of its gesture by component, mouse source
 * and press time.
 */
#include "SxHiddenMouseDown.h"

namespace
{
    struct HiddenPress
    {
        juce::Component::SafePointer<juce::Component> component;
        int sourceIndex = -1;
        juce::Time time;
    };

    HiddenPress& hiddenPress()
    {
        static HiddenPress press;
        return press;
    }
} // namespace

void sx::hideMouseDownFromListeners(const juce::MouseEvent& mouseDown)
{
    hiddenPress() = { mouseDown.originalComponent, mouseDown.source.getIndex(), mouseDown.mouseDownTime };
}

bool sx::isInHiddenGesture(const juce::MouseEvent& event)
{
    const auto& press = hiddenPress();
    // The safe pointer turns null when the component is deleted, so nothing matches a press whose
    // component is gone.
    return press.component != nullptr && press.component.getComponent() == event.originalComponent &&
           press.sourceIndex == event.source.getIndex() && press.time == event.mouseDownTime;
}

bool sx::isHiddenMouseDown(const juce::MouseEvent& event)
{
    // Later drags and the release share the press time, but differ in their own time or position.
    return isInHiddenGesture(event) && event.eventTime == event.mouseDownTime &&
           event.position == event.mouseDownPosition;
}
