/*
 * Joins a picture button and a caption into a two-state box. Both states share one button:
 * setChecked swaps the button's images to match the flag, and a click passes through
 * buttonClicked, which flips the state and then tells the callback.
 */
#include "SxCheckbox.h"

#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    constexpr float labelFontHeight = 11.0f;
} // namespace

SxCheckbox::SxCheckbox(const juce::String& componentName, const juce::String& labelText,
                       SxControlChangedCallback* callbackToUse)
    : SxComponent({}), callback(callbackToUse)
{
    setName(componentName);
    setBounds(0, 0, 190, 31);

    uncheckedImage = SxKitImages::get().getUIImage("check_box_square_inactive");
    checkedImage = SxKitImages::get().getUIImage("check_box_square_active");

    button = new SxCheckboxImageButton(componentName);
    addAndMakeVisible(button);
    sx::setBounds(*button, "0,0, parent.width, parent.height");
    // Gives the button its first images; setChecked never calls the callback, so construction
    // reports nothing.
    setChecked(false);
    button->addListener(this);

    label = new juce::Label("SxPanelComponentTitleLabel", labelText);
    label->setColour(juce::Label::textColourId, juce::Colour(240, 240, 240));
    label->setFont(juce::Font(labelFontHeight));
    label->setSize(getWidth(), 23);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    // Integer halving makes 11 points into 5. In the top expression the height cancels out: at 31
    // it is (15.5 - 1) - (31 - 5) / 2 = 1.5.
    const int halfFont = static_cast<int>(labelFontHeight) / 2;
    sx::setBounds(*label, "parent.height +1, (parent.height/2-1) - (parent.height - " + juce::String(halfFont) +
                              ")/2 , parent.width - " + juce::String(uncheckedImage.getWidth()) + ", parent.height");

    button->toFront(false);
}

SxCheckbox::~SxCheckbox()
{
    // The listener goes first, while the button still exists; the next step deletes it.
    button->removeListener(this);
    deleteChildrenLastFirst(*this);
}

void SxCheckbox::setChecked(bool shouldBeChecked)
{
    checked = shouldBeChecked;
    const auto& shown = checked ? checkedImage : uncheckedImage;
    // While pressed, the box shows the opposite state's picture, which previews what the click
    // will do.
    const auto& down = checked ? uncheckedImage : checkedImage;
    sx::setButtonImages(*button, false, true, true, shown, 1.0f, {}, shown, 1.0f, {}, down, 1.0f, {});
}

void SxCheckbox::setImages(const juce::Image& unchecked, const juce::Image& checkedPicture)
{
    uncheckedImage = unchecked;
    checkedImage = checkedPicture;
    setChecked(checked);
}

void SxCheckbox::setLabelColour(juce::Colour colour)
{
    label->setColour(juce::Label::textColourId, colour);
}

void SxCheckbox::buttonClicked(juce::Button*)
{
    // The state changes before the callback runs, so the receiver reads the new value from
    // isChecked.
    setChecked(!checked);
    if (callback != nullptr)
        callback->controlChanged(this);
}
