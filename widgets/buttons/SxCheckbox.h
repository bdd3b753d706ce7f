#pragma once

#include "SxCallbacks.h"
#include "SxCheckboxImageButton.h"
#include "SxComponent.h"

// The kit's check box: the square picture "check_box_square_inactive" (or,
// when checked, "check_box_square_active") at the left, as high as the box,
// with a caption starting one pixel to its right (11 points, (240, 240, 240)).
// A click flips it and then reports controlChanged (the check box) to its
// callback. setChecked changes the state silently. Owners may replace the two
// pictures and set the caption's colour and the button's tooltip.
// Created 190 x 31, unchecked.
class SxCheckbox : public SxComponent, public juce::Button::Listener
{
public:
    // The callback is not owned and may be null.
    SxCheckbox(const juce::String& componentName, const juce::String& labelText, SxControlChangedCallback* callback);
    ~SxCheckbox() override;

    void setChecked(bool shouldBeChecked);
    bool isChecked() const { return checked; }
    // Shows these pictures from now on, keeping the state.
    void setImages(const juce::Image& unchecked, const juce::Image& checkedPicture);
    void setCallback(SxControlChangedCallback* newCallback) { callback = newCallback; }

    void setLabelColour(juce::Colour colour);
    SxCheckboxImageButton& getButton() const { return *button; }
    juce::Label& getLabel() const { return *label; }

    void buttonClicked(juce::Button* clicked) override;

private:
    juce::Image uncheckedImage, checkedImage;
    SxCheckboxImageButton* button;
    SxControlChangedCallback* callback;
    juce::Label* label;
    bool checked = false;

    JUCE_DECLARE_NON_COPYABLE(SxCheckbox)
};
