#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What a window test waits for where the screen cannot tell it: deferred work still to come,
// a render running, panels still moving. Given only when the test asks for it through the
// environment: with ZP_TEST_STATE_REPORT naming a file, the program writes its state there
// every 20 ms, once its windows have painted what they had to, one "key: value" line each,
// aside and then renamed:
//   title:     the main window's title
//   timers:    the ids of the main component's deferred work still to fire
//   rendering: 1 while a preview render or a full-size job runs
//   animating: how many components are moving or fading
//   alerts:    how many alerts have a timed step still to come (an answer comes after the
//              alert has slid out)
//   windows:   how many of the program's windows show (the main window, tooltips, menus, dialogs)
//   tick:      the report's number, rising by one each time: a test that reads a higher
//              number than it read before a capture knows the state after that capture
// Without the variable nothing is made and the program does nothing of this. Message thread only.
class TestStateReport : private juce::Timer
{
public:
    static constexpr const char* variable = "ZP_TEST_STATE_REPORT";

    // The program's own lines: title, timers and rendering.
    using OwnState = std::function<juce::StringArray()>;

    // The report into the file the environment names; null when it names none.
    static std::unique_ptr<TestStateReport> fromEnvironment(OwnState ownState);
    ~TestStateReport() override;

private:
    TestStateReport(const juce::File& file, OwnState ownState);
    void timerCallback() override;

    const juce::File file;
    const OwnState ownState;
    juce::int64 ticks = 0;
};
