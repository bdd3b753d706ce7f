#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace testing_support
{
    // How long a test waits for messages before it gives up: generous, so that a busy
    // machine never fails a test that only has to wait its turn.
    constexpr juce::uint32 messageWaitLimitMs = 30000;

    // Runs the message loop of the calling (message) thread until condition holds or the
    // limit passes; returns whether it holds. A condition already true returns at once.
    template <typename Condition>
    bool dispatchMessagesUntil(Condition&& condition, juce::uint32 limitMs = messageWaitLimitMs)
    {
        const juce::uint32 start = juce::Time::getMillisecondCounter();
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() - start > limitMs)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    // Delivers every message posted before the call: the queue is first in, first out, so
    // they have all run once a message posted now has. Returns false if that took too long.
    inline bool dispatchPendingMessages()
    {
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        return dispatchMessagesUntil([&delivered] { return *delivered; });
    }
} // namespace testing_support
