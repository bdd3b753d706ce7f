#pragma once

#include "SxComponent.h"
#include "SxLabel.h"
#include "SxSliderBase.h"

// The composite every kit slider row derives from: one SxSliderBase child
// (innerSlider, named as the composite, so a listener that receives it can
// tell the control by name) on 0..1 step 0.01 at 0.5, no value box, the value
// pop-up while dragging, and its value sent only on release: a drag writes the
// bound variable once, when the user lets go, and only if the value changed.
// The owner binds innerSlider (boundFloat / boundByte) and sets its range,
// step and tooltip after construction; update re-reads the binding.
class SxSlider : public SxComponent, public juce::Slider::Listener, public SxSliderReturnListener
{
public:
    // The value pop-up goes into popupParent, or, when that is null, into the
    // host's main component.
    SxSlider(const juce::String& componentName, juce::Component* popupParent);
    ~SxSlider() override;

    // Adds the listener to innerSlider's listeners.
    virtual void addListener(juce::Slider::Listener* listener);
    virtual void setEnabledWithLook(bool enabled);
    void update() override;

    void sliderValueChanged(juce::Slider*) override {}
    void sliderDragStarted(juce::Slider*) override {}
    void sliderDragEnded(juce::Slider*) override {}
    void sliderTextBoxReturnKeyPressed(juce::Slider*) override {}

    // Gives a kit slider the row settings above (popup parent as given, no
    // fallback).
    static void configureRowSlider(SxSliderBase& slider, juce::Component* popupParent);

    SxSliderBase* innerSlider;

protected:
    // The given value pop-up parent, or the host's main component for null.
    static juce::Component* popupParentOrMain(juce::Component* popupParent);
    // The labelled slider's layout: the row 44 high, the slider from (5, 10)
    // to the right edge, 34 high.
    void useLabelledLayout();

private:
    JUCE_DECLARE_NON_COPYABLE(SxSlider)
};

// A slider with a caption: by default the caption (190 x 23, 12 points,
// (250, 250, 250)) sits above the slider, which overlaps its lower part;
// layoutLabel puts it beside, the slider starting right after the caption's
// text.
class SxLabelSlider : public SxSlider
{
public:
    SxLabelSlider(const juce::String& componentName, juce::Component* popupParent, const juce::String& labelText);
    ~SxLabelSlider() override;

    void layoutLabel();

    SxLabel* label;
    bool labelBeside = false;

private:
    JUCE_DECLARE_NON_COPYABLE(SxLabelSlider)
};

// The kit's caption look: 12 points plain, (250, 250, 250), the given
// justification, taking no mouse clicks.
void styleCaption(juce::Label& caption, juce::Justification justification);

// A caption in that look added to `parent` as a visible child (which the
// parent owns from then on).
juce::Label& addCaption(juce::Component& parent, const juce::String& name, const juce::String& text,
                        juce::Justification justification);
