#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program as the crash handler starts it ("--crash-notice") after a
// crash: shows the crash text in an alert titled "Exception" and ends once
// the alert is dismissed. It takes no lock and touches no settings.
class CrashNoticeApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Zarnello Pro"; }
    const juce::String getApplicationVersion() override { return "1.0.5"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
};
