/*
 * Defers the focus notification to a later message, so listeners run after the stock handling has
 * returned.
 */
#include "SxTextEditor.h"

SxTextEditor::SxTextEditor(const juce::String& componentName) : juce::TextEditor(componentName)
{
}

void SxTextEditor::focusGained(FocusChangeType cause)
{
    juce::TextEditor::focusGained(cause);
    juce::Component::SafePointer<SxTextEditor> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                self->tellFocusGained();
        });
}

void SxTextEditor::tellFocusGained()
{
    // Called for its side effect: JUCE refreshes the shared Value from the typed text here.
    getTextValue();
    juce::Component::BailOutChecker checker(this);
    focusListeners.callChecked(checker, [this](SxTextEditorFocusListener& l) { l.textEditorFocusGained(*this); });
}
