// Tests may pump the message loop.
void pumpForTest()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}
