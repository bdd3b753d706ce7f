#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Works the main screen the way a user would, one action at a time, for
// unattended exercising of the program: clicks the save, randomise, crop and
// zoom buttons, clicks a random preset thumbnail, moves a random slider of the
// current effect and steps undo and redo. Each action that does something
// writes its name into statusLabel. It reaches everything through the living
// main component (GenericAppComponent::getInstance) and does nothing without
// one. Nothing in the program makes one: an owner creates it, gives it its
// label and calls its actions on a schedule, one at a time, while no render or
// busy panel runs.
//
// Action codes: 0 "Image Save Hires" (the save command), 1 "Clicking Preset : "
// and the preset's name, 2 "Randomized Global", 3 "Crop" (sets cropRequested;
// the crop box stays open for the owner to close), 4 "Moved Slider : " and the
// slider's index, 5 "Undo", 6 "Redo", 12 "Zoom In", 13 "Zoom Out"; any other
// code is a pause. A slider move takes the selected layer, else the first
// effect layer, picks one of the sliders on its Adjust pages that a user could
// move (showing and enabled) and sets it to a random place along its track as
// a drag that ends there does, so the layer hears of it at once. A preset
// click or a slider move with nothing to choose from does nothing and shows
// nothing. Random choices of performAction come from juce::Random's system
// generator, so seeding that fixes them.
// Message thread only.
class TestAutomatedAddon
{
public:
    virtual ~TestAutomatedAddon() = default;

    // The fixed script, followed by getExtraActions.
    virtual juce::Array<int> getActionList();
    // Codes added at the end of the script; none here.
    virtual juce::Array<int> getExtraActions() { return {}; }
    // One scheduled step of the script: performAction.
    virtual void runScriptStep(int code) { performAction(code); }
    virtual void performAction(int code);
    // With probability one half the save button's click, else a slider move.
    // Its generator is made on first use, seeded from the system generator.
    virtual void performRandomAction();

    // Shows the last action's text; not owned; set by the owner.
    juce::Label* statusLabel = nullptr;
    // Set when the crop action ran; the owner clears it.
    bool cropRequested = false;

private:
    void show(const juce::String& text);
    void clickButton(const juce::String& name);
    void clickRandomPreset(juce::Random& random);
    void moveRandomSlider(juce::Random& random);

    std::unique_ptr<juce::Random> ownRandom;
};
