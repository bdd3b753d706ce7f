#pragma once

#include "ScriptedFileDialogs.h"
#include "TestAutomatedAddon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;

// The owner that runs TestAutomatedAddon on the living program: it opens a
// photo and then, every 300 ms while nothing holds the program, runs one
// step: the next code of the script, or in the random mode one
// performRandomAction. The program is held while it has no photo, while a
// render, busy panel, modal panel, file question, waiting preset or row fade
// runs, and until the messages the last step posted have been handled (so the
// sliders that show, and thus the choice, do not depend on the moment).
// Before each step juce::Random's system generator is seeded from the run's
// seed and the step's number, so the same seed makes the same choices
// whatever else draws from it. The crop box that code 3 leaves open is closed
// at the next tick. Save questions are answered with "saved-<n>.png" in the
// save folder. After the last step it quits with 0; a program held for 60 s
// makes it quit with 3.
//
// Standard output, one line each: "step <n>: code <c>" before a script step
// ("step <n>: random" in the random mode), "status: <text>" for every text the
// addon shows, "done" at the end. With fingerprints, the step lines and the
// last line end in ", stack <fingerprint>": a hash of the stack's stored form
// (a number written "-0" counts as "0") taken before the step and at the end.
// Message thread only.
class ExerciserRun : private juce::Timer, private juce::Label::Listener
{
public:
    struct Options
    {
        juce::int64 seed = 1;
        // Opened at the start unless empty (a host's start brings its own picture).
        juce::File photo;
        juce::File saveFolder;
        // 0: the script; otherwise this many random actions.
        int randomActions = 0;
        bool fingerprints = false;
    };

    // Puts the scripted save answers in place of the program's dialogs.
    explicit ExerciserRun(const Options& options);
    // Gives the program its own dialogs back.
    ~ExerciserRun() override;

    // Opens the photo and starts the ticks.
    void start(GenericAppComponent& component);

private:
    void timerCallback() override;
    void labelTextChanged(juce::Label* label) override;

    bool isHeld() const;
    void runStep();
    void finish(int exitCode);
    juce::String stackSuffix() const;

    const Options options;
    std::shared_ptr<testing_support::ScriptedFileDialogs::Log> dialogLog;
    TestAutomatedAddon addon;
    juce::Label statusLabel;
    juce::Component::SafePointer<GenericAppComponent> component;
    juce::Array<int> script;
    juce::Random stepSeeds;
    // Cleared by a message posted after each step, once the step's own messages were handled.
    std::shared_ptr<bool> stepSettling = std::make_shared<bool>(false);
    int stepsRun = 0;
    int heldTicks = 0;
};
