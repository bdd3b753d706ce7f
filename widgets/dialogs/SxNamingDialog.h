#pragma once

#include "SxTextEntryDialog.h"

// Asks for a short name ("Save Preset"): see SxTextEntryDialog for the panel,
// its editor and keys. The editor is "presetNameBox", the buttons
// "savePresetDoneButton" ("Ok") and "cancelPresetDoneButton".
//
// Either button slides the dialog out and ends its modal state at once,
// taking the keyboard focus from every component. When the slide-out has
// ended:
// - Ok: the editor's text is read, the dialog's children are deleted and a
//   message is posted; when it is delivered (and the dialog still exists) the
//   host's main screen component takes the focus, the callback's nameEntered
//   gets the text with the dialog as sender, and the dialog is deleted. The
//   name is never judged: an empty one is handed over too.
// - Cancel: the dialog is deleted after the current message; nobody is told.
// The owner only creates the dialog; it deletes itself.
class SxNamingDialog : public SxTextEntryDialog
{
public:
    // `callback` must not be null.
    SxNamingDialog(const juce::String& componentName, SxNamingDialogCallback* callback, const juce::String& prompt);

    void buttonClicked(juce::Button* button) override;

private:
    friend class SxNameDialogPassMessage;

    void slideOutEnded() override;

    juce::Button* pressedButton = nullptr;
};

// Hands the name of an SxNamingDialog to its owner once the message queue
// delivers it, and deletes the dialog; does nothing when the dialog is gone.
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage(SxNamingDialog* dialog, const juce::String& name);

    void messageCallback() override;

private:
    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String name;
};
