/*
 * Both buttons take the same way out, and what differs is decided only once the slide-out has
 * ended. The click just records which button was pressed; slideOutEnded then either schedules the
 * dialog's deletion or posts a message carrying the text.
 */
#include "SxNamingDialog.h"

#include "SxAppHost.h"

namespace
{
    const juce::String doneButtonName = "savePresetDoneButton";
} // namespace

SxNamingDialog::SxNamingDialog(const juce::String& componentName, SxNamingDialogCallback* dialogCallback,
                               const juce::String& prompt)
    : SxTextEntryDialog(componentName, dialogCallback, prompt,
                        { "savePresetLabel", "presetNameBox", doneButtonName, "cancelPresetDoneButton" })
{
}

void SxNamingDialog::buttonClicked(juce::Button* button)
{
    if (!slideOut())
        return;
    juce::Component::unfocusAllComponents();
    pressedButton = button;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
}

void SxNamingDialog::slideOutEnded()
{
    // The button is a child of the dialog, so its name has to be read before deleteContents
    // destroys it.
    if (pressedButton->getName() != doneButtonName)
    {
        deleteSoon();
        return;
    }
    // A copy of the text must be taken here, because deleteContents deletes the editor and sets
    // nameEditor to null.
    const auto name = nameEditor->getText();
    pressedButton = nullptr;
    deleteContents();
    (new SxNameDialogPassMessage(this, name))->post();
}

SxNameDialogPassMessage::SxNameDialogPassMessage(SxNamingDialog* dialogToPass, const juce::String& nameToPass)
    : dialog(dialogToPass), name(nameToPass)
{
}

void SxNameDialogPassMessage::messageCallback()
{
    if (dialog == nullptr)
        return;
    if (auto* host = SxAppHost::getInstance())
        if (auto* screen = host->getMainScreenComponent())
            screen->grabKeyboardFocus();
    if (dialog->callback != nullptr)
        dialog->callback->nameEntered(name, dialog.getComponent());
    // Should nameEntered already have deleted the dialog, the SafePointer yields null and this
    // delete does nothing.
    delete dialog.getComponent();
}
