/*
 * Switches a number between a label and a text editor stacked on the same area. A click on the
 * label reaches mouseUp, which copies the label's text into the editor and shows it; Return or a
 * loss of focus ends in finishEditing, which copies the text back, hides the editor and reports to
 * the callback. The label shows the text as typed, while the limits apply only to the reported
 * number.
 */
#include "EditableNumber.h"

#include "FloatToInt.h"
#include "SxComponentTree.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    const juce::String fillParent = "0, 0, left + parent.width, top + parent.height";
} // namespace

EditableNumber::EditableNumber(const juce::String& initialText, EditableNumberCallback* numberCallback)
    : SxComponent({}), callback(numberCallback), text(initialText)
{
    background = new SxColorComponent();
    background->setColor(packColor(255, 65, 65, 65));
    addAndMakeVisible(background);
    sx::setBounds(*background, fillParent);
    highlight = new SxColorComponent();
    addAndMakeVisible(highlight);
    sx::setBounds(*highlight, fillParent);
    highlight->setVisible(false);

    numberLabel = new SxLabel({}, {});
    numberLabel->setText(initialText, juce::dontSendNotification);
    sx::setBounds(*numberLabel, fillParent);
    addAndMakeVisible(numberLabel);
    numberLabel->setFont(juce::Font(12.0f));
    numberLabel->setJustificationType(juce::Justification::centredRight);
    numberLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    // The label covers the component and gets its clicks, so they are passed on to mouseUp here.
    numberLabel->addMouseListener(this, true);

    editor = new SxTextEditor("EditableNumberTextEditor");
    addAndMakeVisible(editor);
    sx::setBounds(*editor, fillParent);
    editor->setMultiLine(false);
    editor->addListener(this);
    editor->setBorder(juce::BorderSize<int>(0));
    editor->setText(initialText, true);
    editor->setVisible(false);
    editor->setFont(juce::Font(12.0f));
    // setFont applies only to text added later, and the initial text is already in.
    editor->applyFontToAllText(juce::Font(12.0f));
    editor->setSelectAllWhenFocused(true);
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(4, "0123456789+-"), true);
}

EditableNumber::~EditableNumber()
{
    deleteChildrenLastFirst(*this);
}

void EditableNumber::setLimits(double minimum, double maximum)
{
    minValue = truncateToInt(minimum);
    maxValue = truncateToInt(maximum);
}

int EditableNumber::getClampedValue()
{
    const long number = std::strtol(editor->getText().toRawUTF8(), nullptr, 10);
    // std::clamp needs its bounds in order; with limits 10 and 5 the std::max makes both 10. Under
    // the initial limits, 250 gives 100.
    return static_cast<int>(std::clamp<long>(number, minValue, std::max(minValue, maxValue)));
}

void EditableNumber::mouseUp(const juce::MouseEvent&)
{
    highlight->setVisible(true);
    editor->setText(numberLabel->getText(), false);
    editor->setVisible(true);
    // Only a showing component can take the focus, so this comes after setVisible.
    editor->grabKeyboardFocus();
}

void EditableNumber::textEditorReturnKeyPressed(juce::TextEditor&)
{
    finishEditing(true);
}

void EditableNumber::textEditorFocusLost(juce::TextEditor&)
{
    finishEditing(false);
}

void EditableNumber::finishEditing(bool returnPressed)
{
    const juce::String typed = editor->getText();
    numberLabel->setText(typed, juce::dontSendNotification);
    // Hiding the editor takes its focus away, which is why a Return brings a second pass with
    // returnPressed false.
    editor->setVisible(false);
    if (callback != nullptr)
    {
        if (returnPressed)
            callback->numberEntered(typed, getClampedValue());
        else
            callback->numberEditFinished(typed, getClampedValue());
    }
    highlight->setVisible(false);
}
