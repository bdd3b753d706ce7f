#pragma once

#include "SxCallbacks.h"
#include "SxColorComponent.h"
#include "SxComponent.h"
#include "SxLabel.h"
#include "SxTextEditor.h"

// A number that the user can type: a right-justified label that turns into a
// one-line editor when clicked (white highlight behind it, text all selected).
// The editor takes only "0123456789+-", at most 4 characters; Escape does
// nothing. Return reports numberEntered, the loss of focus (which follows a
// Return as well) numberEditFinished, each with the typed text and the number
// read as strtol does (no digits: 0), clamped to the limits (-100..100 after
// construction).
class EditableNumber : public SxComponent, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    // The callback is not owned.
    EditableNumber(const juce::String& initialText, EditableNumberCallback* callback);
    ~EditableNumber() override;

    // The limits, truncated toward zero.
    virtual void setLimits(double minimum, double maximum);
    virtual void buttonHook() {}
    virtual int getClampedValue();

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& e) override;

    void buttonClicked(juce::Button*) override { buttonHook(); }
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    SxLabel* getNumberLabel() const { return numberLabel; }
    SxTextEditor* getEditor() const { return editor; }
    SxColorComponent* getBackground() const { return background; }
    SxColorComponent* getHighlight() const { return highlight; }
    int getMinimum() const { return minValue; }
    int getMaximum() const { return maxValue; }

private:
    void finishEditing(bool returnPressed);

    SxColorComponent* background;
    SxColorComponent* highlight;
    SxLabel* numberLabel;
    SxTextEditor* editor;
    EditableNumberCallback* callback;
    juce::String text;
    int minValue = -100;
    int maxValue = 100;

    JUCE_DECLARE_NON_COPYABLE(EditableNumber)
};
