/*
 * Names a text label, measures its text and passes Return in its editor on to listeners.
 */
#include "SxLabel.h"

#include "SxComponent.h"

SxLabel::SxLabel(const juce::String& componentName, const juce::String& text)
{
    setName(componentName);
    setText(text, juce::dontSendNotification);
}

SxLabel::~SxLabel()
{
    deleteChildrenLastFirst(*this);
}

int SxLabel::getRequiredWidth()
{
    return static_cast<int>(getFont().getStringWidthFloat(getText())) + getBorderSize().getLeft();
}

void SxLabel::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // The base handler can run listeners that delete this label, so the checker is made before
    // that call.
    juce::Component::BailOutChecker checker(this);
    juce::Label::textEditorReturnKeyPressed(editor);
    if (checker.shouldBailOut())
        return;
    returnListeners.callChecked(checker, [this](SxLabelReturnListener& l) { l.labelReturnKeyPressed(this); });
}
