#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // JUCE only installs its X error handlers (which log a failed request
    // instead of ending the process, as Xlib's default handler does) in a
    // standalone application. The test runner declares itself one; no
    // application object is ever created from this factory.
    juce::JUCEApplicationBase* noApplication()
    {
        return nullptr;
    }
}

// Runner for tests that need a display (Xvfb in CI).
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
