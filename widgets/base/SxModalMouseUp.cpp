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
} // namespace

void sx::armModalMouseUpWatcher()
{
    ModalMouseUpWatcher::getInstance()->arm();
}
