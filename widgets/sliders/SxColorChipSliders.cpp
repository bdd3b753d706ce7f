/*
 * Builds slider rows that carry colour chips, further sliders or a colour button next to the
 * inherited innerSlider. The chip rows hold pointers to colours kept elsewhere: update reads them
 * into the chips through show, and a colour picked on a chip comes back through colorChanged,
 * which chooses the pointer and lets writeAndReport store it, tell the callback and refresh the
 * row. The last two rows have no bound colour; one joins three sliders of the same range, the
 * other reports clicks on its button. In the bounds strings the third and fourth values are right
 * and bottom edges, not sizes.
 */
#include "SxColorChipSliders.h"

#include "SxColorPickerRows.h"
#include "SxComponentTree.h"

namespace
{
    SxSliderBase* addByteSlider(juce::Component& row, const juce::String& name, juce::Component* popupParent,
                                const juce::String& bounds)
    {
        auto* slider = new SxSliderBase(name);
        SxSlider::configureRowSlider(*slider, popupParent);
        slider->setRange(0.0, 255.0, 1.0);
        row.addAndMakeVisible(slider);
        sx::setBounds(*slider, bounds);
        return slider;
    }

    juce::Label* addRowCaption(juce::Component& row, const juce::String& text)
    {
        auto& caption = addCaption(row, "SxLabelSliderLabel", text, juce::Justification::centredLeft);
        caption.setBounds(0, 0, 190, 23);
        return &caption;
    }
} // namespace

SxColorChipSliderBase::SxColorChipSliderBase(const juce::String& componentName, juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
}

SxColorPicker* SxColorChipSliderBase::addChip(const juce::String& name, const juce::String& bounds)
{
    // White is only a start; show puts the bound colour in.
    auto* chip = new SxColorPicker(name, juce::Colours::white, juce::Colours::white);
    addAndMakeVisible(chip);
    sx::setBounds(*chip, bounds);
    chip->callback = this;
    return chip;
}

// Stores first, so that the callback already finds the new colour behind the pointer. With a null
// target nothing is stored, but the callback is still told.
void SxColorChipSliderBase::writeAndReport(PackedColor* target, PackedColor color, juce::Component* sender)
{
    if (target != nullptr)
        *target = color;
    // The callback may delete this row; the SafePointer then turns null and update is skipped.
    juce::Component::SafePointer<juce::Component> self(this);
    if (callback != nullptr)
        callback->controlChanged(sender);
    // update is virtual, so this runs the subclass's version, which reads its chips afresh from
    // their pointers.
    if (self != nullptr)
        update();
}

// Without a bound colour the chip keeps the one it has.
void SxColorChipSliderBase::show(SxColorPicker* chip, const PackedColor* bound)
{
    if (chip == nullptr || bound == nullptr)
        return;
    chip->setColor(*bound);
    chip->repaint();
}

SxColorChipSelectionSlider::SxColorChipSelectionSlider(const juce::String& componentName, juce::Component* popupParent,
                                                       const juce::String& labelText, PackedColor* bound)
    : SxColorChipSliderBase(componentName, popupParent), boundColor(bound)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 44");
    label = addRowCaption(*this, labelText);
    // In a 200 px row the slider ends at 150 and the chip runs from 155 to 199.
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 50, top + 34");
    chip = addChip(componentName + "Color", "parent.width - 1 - 44, 16, left + 44, top + 23");
    // Stays until an update with a bound colour replaces it.
    chip->setColor(0xFACE87FF);
}

void SxColorChipSelectionSlider::update()
{
    SxSlider::update();
    show(chip, boundColor);
}

void SxColorChipSelectionSlider::colorChanged(juce::Component*, PackedColor color)
{
    writeAndReport(boundColor, color, this);
}

SxColorChipDualSelectionSlider::SxColorChipDualSelectionSlider(const juce::String& componentName,
                                                               juce::Component* popupParent, PackedColor* bound)
    : SxColorChipSliderBase(componentName, popupParent), boundColor(bound)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 64");
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 50, top + 34");
    // A bare SxSliderBase, set up here through configureRowSlider, whereas the second slider of
    // the round rows below is a whole SxSlider.
    secondSlider = new SxSliderBase(componentName + "Second");
    configureRowSlider(*secondSlider, popupParent);
    addAndMakeVisible(secondSlider);
    // Starts at 36, inside the first slider's 10 to 44, so the two boxes share 8 px.
    sx::setBounds(*secondSlider, "5, 36, left + parent.width - 5 - 50, top + 24");
    chip = addChip(componentName + "Color", "parent.width - 1 - 44, 16, left + 44, top + 23");
}

void SxColorChipDualSelectionSlider::update()
{
    SxSlider::update();
    secondSlider->update();
    show(chip, boundColor);
}

void SxColorChipDualSelectionSlider::colorChanged(juce::Component*, PackedColor color)
{
    writeAndReport(boundColor, color, this);
}

// Passes the state on to both sliders; the chip is not touched here.
void SxColorChipDualSelectionSlider::setEnabledWithLook(bool enabled)
{
    SxSlider::setEnabledWithLook(enabled);
    secondSlider->setEnabledWithLook(enabled);
}

SxTwoColorChipSelectionSlider::SxTwoColorChipSelectionSlider(const juce::String& componentName,
                                                             juce::Component* popupParent, PackedColor* first,
                                                             PackedColor* second)
    : SxColorChipSliderBase(componentName, popupParent), firstColor(first), secondColor(second)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 44");
    // In a 300 px row the slider ends at 200 and the chips take 210 to 254 and 255 to 299.
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 100, top + 34");
    firstChip = addChip(componentName + "Color", "parent.width - 2 - 88, 16, left + 44, top + 23");
    secondChip = addChip(componentName + "Color2", "parent.width - 1 - 44, 16, left + 44, top + 23");
}

void SxTwoColorChipSelectionSlider::update()
{
    SxSlider::update();
    show(firstChip, firstColor);
    show(secondChip, secondColor);
}

void SxTwoColorChipSelectionSlider::colorChanged(juce::Component* sender, PackedColor color)
{
    // Tells the chips apart by pointer; another sender gives null, so nothing is stored. The
    // callback gets the row, not the chip.
    PackedColor* target = sender == firstChip ? firstColor : sender == secondChip ? secondColor : nullptr;
    writeAndReport(target, color, this);
}

SxLabelSliderColorPickerRoundSlider::SxLabelSliderColorPickerRoundSlider(const juce::String& componentName,
                                                                         juce::Component* popupParent,
                                                                         const juce::String& labelText,
                                                                         PackedColor* bound)
    : SxColorChipSliderBase(componentName, popupParent), boundColor(bound)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 68");
    addRowCaption(*this, labelText);
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 50, top + 34");
    secondSlider = new SxSlider(componentName + "Second", popupParent);
    addAndMakeVisible(secondSlider);
    sx::setBounds(*secondSlider, "0, 40, left + parent.width - 50, top + 24");
    chip = addChip(componentName + "Color", "parent.width - 1 - 44, 16, left + 44, top + 23");
}

void SxLabelSliderColorPickerRoundSlider::update()
{
    SxSlider::update();
    show(chip, boundColor);
    secondSlider->update();
}

void SxLabelSliderColorPickerRoundSlider::colorChanged(juce::Component*, PackedColor color)
{
    writeAndReport(boundColor, color, this);
}

SxLabelSliderDualColorPickerRoundSlider::SxLabelSliderDualColorPickerRoundSlider(const juce::String& componentName,
                                                                                 juce::Component* popupParent,
                                                                                 const juce::String& labelText,
                                                                                 PackedColor* first,
                                                                                 PackedColor* second)
    : SxColorChipSliderBase(componentName, popupParent), firstColor(first), secondColor(second)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 68");
    addRowCaption(*this, labelText);
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5 - 100, top + 34");
    secondSlider = new SxSlider(componentName + "Second", popupParent);
    addAndMakeVisible(secondSlider);
    sx::setBounds(*secondSlider, "0, 40, left + parent.width - 100, top + 24");
    // These names matter: colorChanged looks for "color" and "color2" in them, with this
    // lower-case c.
    firstChip = addChip(componentName + "color", "parent.width - 2 - 88, 16, left + 44, top + 23");
    secondChip = addChip(componentName + "color2", "parent.width - 1 - 44, 16, left + 44, top + 23");
}

void SxLabelSliderDualColorPickerRoundSlider::update()
{
    SxSlider::update();
    show(firstChip, firstColor);
    show(secondChip, secondColor);
    secondSlider->update();
}

void SxLabelSliderDualColorPickerRoundSlider::colorChanged(juce::Component* sender, PackedColor color)
{
    const auto name = sender != nullptr ? sender->getName() : juce::String();
    // "color2" is tried first because it contains "color" as well. The search covers the whole
    // name, so a componentName with "color2" in it would send both chips to secondColor.
    PackedColor* target = name.contains("color2") ? secondColor : name.contains("color") ? firstColor : nullptr;
    // Unlike in the other chip rows, the callback gets the chip that was used, so it can tell
    // which colour changed.
    writeAndReport(target, color, sender);
}

SxRGBSlider::SxRGBSlider(const juce::String& componentName, juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 66");
    // The inherited slider serves as the first of the three, so it needs the same range as the two
    // from addByteSlider.
    innerSlider->setRange(0.0, 255.0, 1.0);
    greenSlider =
        addByteSlider(*this, componentName + "Green", popupParent, "0, 22, left + parent.width - 5, top + 20");
    blueSlider = addByteSlider(*this, componentName + "Blue", popupParent, "0, 44, left + parent.width - 5, top + 20");
}

void SxRGBSlider::update()
{
    SxSlider::update();
    greenSlider->update();
    blueSlider->update();
}

SxHueSelectionSlider::SxHueSelectionSlider(const juce::String& componentName, juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
    // In a 200 px row the slider ends at 165 and the button runs from 176 to 199.
    sx::setBounds(*innerSlider, "0, 0, left + parent.width - 5 - 30, top + 20");
    auto* button = new SxColorButton(componentName + "Button", juce::Colours::red, juce::Colours::white, true);
    addAndMakeVisible(button);
    sx::setBounds(*button, "parent.width - 1 - 23, 0, left + 23, top + 20");
    button->addListener(this);
    hueButton = button;
}

// Changes no value itself; the button goes along as the sender, so the callback can tell which
// control was used.
void SxHueSelectionSlider::buttonClicked(juce::Button* button)
{
    if (callback != nullptr)
        callback->controlChanged(button);
}
