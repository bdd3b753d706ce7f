#pragma once

#include "SxTextEntryDialog.h"

// A text dialog that hands its text over at once: see SxTextEntryDialog for
// the panel, its editor and keys. Its names: "SxTextEditSimpleDialogLabel",
// "SxTextEditSimpleDialogEditor", the buttons "SxTextEditSimpleDialogDoneButton"
// ("Ok") and "SxTextEditSimpleDialogCancelButton".
//
// Either button slides the dialog out and takes the keyboard focus from every
// component; the done button then calls the callback's nameEntered (when a
// callback is set) with the editor's text and the dialog, during the click.
// The modal state lasts until the slide-out has ended; then the dialog ends
// it, deletes its children and is deleted after the current message.
class SxTextEditSimpleDialog : public SxTextEntryDialog
{
public:
    // `callback` may be null.
    SxTextEditSimpleDialog(const juce::String& componentName, SxNamingDialogCallback* callback,
                           const juce::String& prompt);

    void buttonClicked(juce::Button* button) override;

private:
    void slideOutEnded() override;
};
