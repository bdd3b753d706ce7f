#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Runner for tests without a display. JUCE's message manager is still set up
// (without a window system) so that code which posts messages can be tested.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
