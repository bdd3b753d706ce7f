#pragma once

#include "SxCallbacks.h"
#include "SxRoundRectangleButton.h"
#include "SxSlider.h"

// Reports a click of a row's button to controlChangedCallback (when set), with
// the button as the sender.
class SxRowButtonReporter : public juce::Button::Listener
{
public:
    void buttonClicked(juce::Button* clicked) override;
    void buttonStateChanged(juce::Button*) override {}

    // Not owned; null after construction.
    SxControlChangedCallback* controlChangedCallback = nullptr;
};

// A caption at the left (80 wide, right-justified), the slider in the middle
// and a 50 x 21 round-rectangle button at the right, named the composite's
// name + "Button". A click is reported to controlChangedCallback (when set)
// with the button as the sender; moving the slider never clicks the button.
class SxLabelSliderButton : public SxSlider, public SxRowButtonReporter
{
public:
    SxLabelSliderButton(const juce::String& componentName, const juce::String& captionText,
                        const juce::String& buttonText);
    ~SxLabelSliderButton() override;

    SxLabel* label;
    SxRoundRectangleButton* button;

private:
    JUCE_DECLARE_NON_COPYABLE(SxLabelSliderButton)
};

// Three sliders side by side (component IDs "firstSlider", "secondSlider",
// "thirdSlider"), each with its caption above it; setEnabledWithLook and
// update act on all three, first to third. The extra sliders' pop-ups go into
// the popup parent as given (no fallback).
class SxLabelThreeSliders : public SxSlider
{
public:
    SxLabelThreeSliders(const juce::String& componentName, juce::Component* popupParent, const juce::String& firstText,
                        const juce::String& secondText, const juce::String& thirdText);
    ~SxLabelThreeSliders() override;

    void setEnabledWithLook(bool enabled) override;
    void update() override;

    juce::Label* firstLabel;
    juce::Label* secondLabel;
    juce::Label* thirdLabel;
    SxSliderBase* secondSlider;
    SxSliderBase* thirdSlider;

private:
    JUCE_DECLARE_NON_COPYABLE(SxLabelThreeSliders)
};

// Two sliders in the labelled slider's layout, the second below the first;
// setEnabledWithLook and update act on both, the inner one first.
class SxLabelTwoSliders : public SxLabelSlider
{
public:
    SxLabelTwoSliders(const juce::String& componentName, juce::Component* popupParent, const juce::String& labelText);
    ~SxLabelTwoSliders() override;

    void setEnabledWithLook(bool enabled) override;
    void update() override;

    SxSliderBase* secondSlider;

private:
    JUCE_DECLARE_NON_COPYABLE(SxLabelTwoSliders)
};

// The labelled slider's layout with the slider narrowed to leave a 50 x 21
// round-rectangle button (named the composite's name + "Button") at the right;
// a click is reported as SxLabelSliderButton reports it.
class SxBlackAndWhiteButtonSlider : public SxSlider, public SxRowButtonReporter
{
public:
    SxBlackAndWhiteButtonSlider(const juce::String& componentName, juce::Component* popupParent);
    ~SxBlackAndWhiteButtonSlider() override;

    SxRoundRectangleButton* button;

private:
    JUCE_DECLARE_NON_COPYABLE(SxBlackAndWhiteButtonSlider)
};

// A slider in the labelled slider's layout, with nothing added.
class SxLabelRoundSlider : public SxSlider
{
public:
    SxLabelRoundSlider(const juce::String& componentName, juce::Component* popupParent);
};

// A slider in the labelled slider's layout, with nothing added.
class SxNegativeToOneLabelSlider : public SxSlider
{
public:
    SxNegativeToOneLabelSlider(const juce::String& componentName, juce::Component* popupParent);
};
