#include "SxMainLookAndFeel.h"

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
} // namespace

// Runner for tests that need a display (Xvfb in CI).
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    // As in the program: menus, tooltips and call-out boxes draw with the main
    // look-and-feel, and a blocked click beeps only as the host allows.
    SxMainLookAndFeelScope mainLookAndFeel;
    return RUN_ALL_TESTS();
}
