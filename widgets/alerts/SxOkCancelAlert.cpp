/*
 * Builds a modal question with a message and two buttons, then reports the choice once. Clicks and
 * accepted keys both go through buttonClicked, which stores the choice, ends the modal state and
 * starts two timers. The first timer leads to answer, which runs the callback, and the second is
 * for deletion.
 */
#include "SxOkCancelAlert.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxKeys.h"

SxOkCancelAlert::SxOkCancelAlert(const juce::String& title, const juce::String& message,
                                 std::function<void(bool)> answeredCallback, Keys keys)
    : SxAlertPanel("okCancelAlert", nullptr), answered(std::move(answeredCallback))
{
    // A question that takes keys takes the keyboard as it becomes modal.
    setWantsKeyboardFocus(keys == Keys::returnAndEscape);
    addFrameIconAndTitle(title, "20, 55, left + 120, top + 120",
                         "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23", juce::Justification::centred);

    auto* messageView = new SxAlertPaintComponent();
    messageView->text = message;
    addAndMakeVisible(messageView);
    sx::setBounds(*messageView, "150, 55, left + parent.width - 150 - 15, top + 90");

    cancelButton = addButton("okCancelAlertCancelButton", "butn_blk-dialog-r", "cancelLabel", "Cancel",
                             "(parent.width / 2) - 97 - 10, parent.height - 31 - 20, left + 97, top + 31");
    okButton = addButton("okCancelAlertOkButton", "butn_blu-dialog-r", "doneLabel", "OK",
                         "(parent.width / 2) + 10, parent.height - 31 - 20, left + 97, top + 31");
    slideIn();
}

void SxOkCancelAlert::buttonClicked(juce::Button* button)
{
    // When slideOut returns false the click is dropped: the stored choice stays and no timer is
    // started again.
    if (!slideOut())
        return;
    okChosen = button == okButton;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
    // The answer has to come before the deletion, because the callback and the choice live in this
    // object.
    startTimer(answerTimer, slideMilliseconds);
    startTimer(deleteTimer, 2 * slideMilliseconds);
}

bool SxOkCancelAlert::keyPressed(const juce::KeyPress& key)
{
    if (!getWantsKeyboardFocus())
        return false;
    // A KeyPress made from the key code alone has no modifiers, so Shift+Return does not match.
    if (key == juce::KeyPress(juce::KeyPress::returnKey))
        buttonClicked(okButton);
    else if (sx::isPlainEscape(key))
        buttonClicked(cancelButton);
    else
        return false;
    return true;
}

void SxOkCancelAlert::answer(int timerID)
{
    // The exchange empties the member before the call, so the callback runs at most once and may
    // itself call forget.
    if (timerID == answerTimer && answered)
        std::exchange(answered, nullptr)(okChosen);
}

namespace sx
{
    SxOkCancelAlert* askOkCancel(const juce::String& title, const juce::String& message,
                                 std::function<void(bool)> answered, SxOkCancelAlert::Keys keys)
    {
        return new SxOkCancelAlert(title, message, std::move(answered), keys);
    }
} // namespace sx
