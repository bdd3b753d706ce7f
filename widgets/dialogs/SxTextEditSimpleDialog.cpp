/*
 * Reports the text during the click itself and leaves only the cleanup for the end of the
 * slide-out. A click that slideOut refuses reports nothing, so the callback hears of the name at
 * most once.
 */
#include "SxTextEditSimpleDialog.h"

#include "SxAppHost.h"

namespace
{
    const juce::String doneButtonName = "SxTextEditSimpleDialogDoneButton";
} // namespace

SxTextEditSimpleDialog::SxTextEditSimpleDialog(const juce::String& componentName,
                                               SxNamingDialogCallback* dialogCallback, const juce::String& prompt)
    : SxTextEntryDialog(componentName, dialogCallback, prompt,
                        { "SxTextEditSimpleDialogLabel", "SxTextEditSimpleDialogEditor", doneButtonName,
                          "SxTextEditSimpleDialogCancelButton" })
{
}

void SxTextEditSimpleDialog::buttonClicked(juce::Button* button)
{
    if (!slideOut())
        return;
    juce::Component::unfocusAllComponents();
    if (callback != nullptr && button->getName() == doneButtonName)
        callback->nameEntered(nameEditor->getText(), this);
}

void SxTextEditSimpleDialog::slideOutEnded()
{
    // The modal state is ended while the dialog is still whole, before its children and then the
    // dialog itself are deleted.
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
    deleteContents();
    deleteSoon();
}
