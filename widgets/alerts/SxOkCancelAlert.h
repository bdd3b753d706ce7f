#pragma once

#include "SxAlertComponent.h"

#include <functional>

// A question with the plain alert's look: product icon, title, message and
// the buttons "Cancel" ("okCancelAlertCancelButton") and "OK"
// ("okCancelAlertOkButton"). A click ends the modal state at once and slides
// the alert out; 300 ms later `answered` gets true for OK, false for Cancel,
// and at 600 ms the alert is deleted. The creator makes it with `new` (or
// sx::askOkCancel) and forgets it; an owner that goes away first calls
// forget, after which nothing is answered.
class SxOkCancelAlert : public SxAlertPanel
{
public:
    SxOkCancelAlert(const juce::String& title, const juce::String& message, std::function<void(bool)> answered);

    void buttonClicked(juce::Button* button) override;
    void forget() { answered = nullptr; }

    SxImageButton* getOkButton() const { return okButton; }
    SxImageButton* getCancelButton() const { return cancelButton; }

private:
    void answer(int timerID) override;

    std::function<void(bool)> answered;
    SxImageButton* okButton;
    SxImageButton* cancelButton;
    bool okChosen = false;
};

namespace sx
{
    // Shows an SxOkCancelAlert and returns it (it deletes itself).
    SxOkCancelAlert* askOkCancel(const juce::String& title, const juce::String& message,
                                 std::function<void(bool)> answered);
} // namespace sx
