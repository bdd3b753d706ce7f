#pragma once

// A helper that pumps the loop (runDispatchLoopUntil in this comment is not a call).
inline void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
