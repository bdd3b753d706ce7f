#include "SxModalMouseUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    bool anyMouseButtonDown()
    {
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.isDragging())
                return true;
        return false;
    }

    class ModalMouseUpWatcher : private juce::Timer, private juce::DeletedAtShutdown
    {
    public:
        ~ModalMouseUpWatcher() override
        {
            stopTimer();
            clearSingletonInstance();
        }

        void arm()
        {
            if (!isTimerRunning())
                startTimer(10);
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(ModalMouseUpWatcher)

    private:
        void timerCallback() override
        {
            if (anyMouseButtonDown())
                return;
            stopTimer();
            if (auto* target = dynamic_cast<sx::SxModalMouseUpTarget*>(juce::Component::getCurrentlyModalComponent()))
                target->inputAttemptOnMouseUpWhenModal();
        }
    };

    JUCE_IMPLEMENT_SINGLETON(ModalMouseUpWatcher)

    // A blocked press never reaches desktop-wide listeners, nor does the
    // release that follows it while the component is still blocked: those go
    // through the watcher above, so no release is reported twice. The
    // listener hears the other presses and looks, every 10 ms while the
    // button is down, for a modal component that came up meanwhile; only such
    // a one hears of the release. A component made modal by the release's own
    // handling (a button that opens a box when it is clicked) came after the
    // release and never hears of it.
    class UnblockedPressReleaseListener : private juce::MouseListener,
                                          private juce::Timer,
                                          private juce::DeletedAtShutdown
    {
    public:
        UnblockedPressReleaseListener() { juce::Desktop::getInstance().addGlobalMouseListener(this); }

        ~UnblockedPressReleaseListener() override
        {
            stopTimer();
            juce::Desktop::getInstance().removeGlobalMouseListener(this);
            clearSingletonInstance();
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(UnblockedPressReleaseListener)

        // A look now, between the timer's looks, while a press lasts.
        void modalComponentBegan()
        {
            if (isTimerRunning() && anyMouseButtonDown())
                timerCallback();
        }

    private:
        void mouseDown(const juce::MouseEvent&) override
        {
            modalAtPress = juce::Component::getCurrentlyModalComponent();
            cameDuringPress = nullptr;
            startTimer(10);
        }

        void timerCallback() override
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != modalAtPress.getComponent())
                cameDuringPress = modal;
        }

        void mouseUp(const juce::MouseEvent& e) override
        {
            stopTimer();
            auto* modal = juce::Component::getCurrentlyModalComponent();
            const bool came = modal != nullptr && modal == cameDuringPress.getComponent();
            modalAtPress = nullptr;
            cameDuringPress = nullptr;
            if (!came || e.eventComponent == nullptr || !e.eventComponent->isCurrentlyBlockedByAnotherModalComponent())
                return;
            if (auto* target = dynamic_cast<sx::SxModalMouseUpTarget*>(modal))
                target->inputAttemptOnMouseUpWhenModal();
        }

        juce::Component::SafePointer<juce::Component> modalAtPress;
        juce::Component::SafePointer<juce::Component> cameDuringPress;
    };

    JUCE_IMPLEMENT_SINGLETON(UnblockedPressReleaseListener)
} // namespace

void sx::armModalMouseUpWatcher()
{
    ModalMouseUpWatcher::getInstance()->arm();
}

void sx::modalComponentBegan()
{
    if (auto* listener = UnblockedPressReleaseListener::getInstanceWithoutCreating())
        listener->modalComponentBegan();
}

sx::SxModalMouseUpTarget::SxModalMouseUpTarget()
{
    UnblockedPressReleaseListener::getInstance();
}
